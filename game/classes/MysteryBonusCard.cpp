/*
 * Draws a reward card face down and swaps in its face on the first touch. The constructor only
 * parses its arguments; create builds the display group together with a State that the group and
 * the card object share. The touch listener reaches that State through a weak pointer and calls
 * reveal, which picks the face by reward code. The accessors read the same State, so what they
 * return changes once the card has turned.
 */
#include "game/classes/MysteryBonusCard.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>

#include "game/libs/GUIModule.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"

namespace game {

namespace {

constexpr const eng::Color& kWhite = Palette::White;
constexpr const eng::Color& kBlack = Palette::Black;
constexpr const eng::Color& kYellow = Palette::Gold;

// A code that is no number: no face has it, so it shows the match-bonus face.
constexpr int kUnreadableCode = INT_MIN;

// The card art's gold frame encloses 166/190 of its width; texts, outline included, keep
// clear of it ("Improvement" and "+ Consistency" ran into the frame at 0.86).
constexpr double kTextWidthShare = 0.76;

// Asking for the limits of int keeps the cast below from cutting a value short. Text that cannot
// be read gives nullopt, and each caller chooses its own fallback.
std::optional<int> wholeNumber(const std::string& text) {
    auto v = ReadWholeNumber(text, INT_MIN, INT_MAX);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// Card that lives in the display tree: the group keeps the card's state, so the reveal works
// for as long as the card is on screen, whatever became of the object that made it.
class CardGroup : public eng::Group {
  public:
    // This is the owning link from the display tree to the state. The state points back only
    // weakly, so the two do not keep each other alive.
    std::shared_ptr<MysteryBonusCard::State> state;
};

}  // namespace

// Holds copies of the card's values taken in create, so changing the card's public fields after
// that has no effect on the face.
struct MysteryBonusCard::State {
    double W = 0, H = 0;
    int type = 0, quality = 0, stack = 1;
    std::string params;
    std::weak_ptr<eng::Group> group;
    std::shared_ptr<eng::Text> questionMark;
    std::shared_ptr<eng::Image> background;
    std::shared_ptr<eng::Image> trainingImage;
    std::shared_ptr<eng::Image> frontImage;
    bool revealed = false;

    // Font sizes are given for a card 166 high. One of 83 has scale 0.5, and its "?" of size 96 is
    // drawn at 48.
    double scale() const { return H / 166.0; }

    // The y is measured from the card's centre, with negative values above it. On a card 148 wide
    // the text gets about 112 units before it has to shrink.
    std::shared_ptr<eng::Text> outlined(const std::string& text, double y, double size,
                                        const eng::Color& color, const eng::Color& outline,
                                        const std::shared_ptr<eng::Group>& g) const {
        return GUIModule::DisplayEmbossedText({.text = text,
                                               .x = 0,
                                               .y = y,
                                               .fontSize = size * scale(),
                                               .color = color,
                                               .maxWidth = W * kTextWidthShare,
                                               .DisplayGroup = g,
                                               .strokeColor = outline});
    }

    // The face's own background takes the back's place; the back's touch listener goes with it.
    void replaceBackground(const std::string& path, const std::shared_ptr<eng::Group>& g) {
        if (background) background->removeSelf();
        // Made without a parent and then inserted at index 0, so that it lies beneath whatever the
        // group already contains.
        background = GUIModule::DisplayImage(path, W, H, 0, 0, nullptr);
        g->insert(0, background);
    }

    // Turns the card once. The faces for codes 0, -1 and -2 keep the back and with it the touch
    // listener, so later touches arrive here again; the revealed flag stops them from drawing the
    // texts a second time.
    void reveal() {
        auto g = group.lock();
        if (!g || revealed) return;
        revealed = true;
        // The pointer is cleared as well as the text, so a face without a main text, such as
        // instant recovery, reports null and not the removed "?".
        if (questionMark) questionMark->removeSelf();
        questionMark.reset();

        switch (type) {
            case 0: {
                // The parameter counts skills from 0 and GetSkillName from 1, so "0" asks for name
                // 1. The name also forms the icon's path. Without a name the card shows a plain "+
                // Training" and no icon.
                auto name = wholeNumber(params);
                std::optional<std::string> skill = name ? GetSkillName(*name + 1) : std::nullopt;
                if (skill) {
                    questionMark = outlined("+ " + *skill, -0.33 * H, 20, kWhite, kBlack, g);
                    trainingImage = GUIModule::DisplayImage("images/SkillIcon" + *skill + ".png", W / 2,
                                                            H / 2, 0, 0.06 * H, g);
                } else {
                    questionMark = outlined("+ Training", -0.33 * H, 20, kWhite, kBlack, g);
                }
                // The count appears only from 2 upwards; a single improvement shows none.
                if (stack > 1) outlined("x" + std::to_string(stack), 0.38 * H, 30, kYellow, kBlack, g);
                break;
            }
            case -1:
                questionMark = outlined("No Bonus", 0, 22, kWhite, kBlack, g);
                break;
            case -2:
                // One size for both lines, small enough that "Improvement" needs no shrinking.
                questionMark = outlined("No Training", -0.08 * H, 19, kWhite, kBlack, g);
                outlined("Improvement", 0.08 * H, 19, kWhite, kBlack, g);
                break;
            case 1:
                replaceBackground("images/SponsorBronze.png", g);
                frontImage = GUIModule::DisplayImage("images/Recovery.png", W / 4, 0.65 * H, 0, 0, g);
                break;
            case 4:
                replaceBackground("images/SponsorDiamond.png", g);
                questionMark = outlined("Anti Aging!", -0.16 * H, 22, kBlack, kWhite, g);
                outlined("2 Years", 0.06 * H, 22, kBlack, kWhite, g);
                outlined("Younger", 0.2 * H, 22, kBlack, kWhite, g);
                break;
            case 5:
                replaceBackground("images/SponsorGold.png", g);
                // The amount is printed just as the caller gave it, without a sign or percent, so
                // "100" reads 100 above the coin.
                questionMark = outlined(params, -0.14 * H, 44, kWhite, kBlack, g);
                GUIModule::DisplayImage("images/SimpleCoin.png", 48 * scale(), 48 * scale(), 0, 0.2 * H, g);
                break;
            case 2:
                // Quality chooses the background, and the sponsor overlay has to follow it to lie
                // on top. Only this face and the default one use quality.
                replaceBackground(GUIModule::CardQualityBackground(quality), g);
                GUIModule::DisplayImage("images/SponsorOverlay.png", W, H, 0, 0, g);
                outlined("SPONSOR", -0.28 * H, 18, kWhite, kBlack, g);
                questionMark = outlined("+" + params + "%", 0, 40, kBlack, kWhite, g);
                break;
            // Match bonuses, code 3, have no case of their own and arrive here along with codes
            // that are unknown or could not be read.
            default:
                replaceBackground(GUIModule::CardQualityBackground(quality), g);
                questionMark = outlined("+" + params + "%", 0, 40, kBlack, kWhite, g);
                break;
        }
    }
};

MysteryBonusCard::Field::Field(int v) : text(std::to_string(v)) {}
MysteryBonusCard::Field::Field(long long v) : text(std::to_string(v)) {}
// NumberText is used here because std::to_string would write 5.0 as 5.000000.
MysteryBonusCard::Field::Field(double v) : text(NumberText(v)) {}

// Numbers and texts arrive alike as text and are parsed in one way. An unreadable quality becomes
// 0. The parameter stays text because its meaning depends on the type: reveal reads it as a skill
// index for training and prints it as it is for credits, sponsorships and match bonuses.
MysteryBonusCard::MysteryBonusCard(double x, double y, double width, double height, const Field& cardType,
                                   const Field& cardQuality, const Field& cardParams,
                                   const Field& stackAmount)
    : xPosition(x),
      yPosition(y),
      Width(width),
      Height(height),
      CardType(wholeNumber(cardType.text).value_or(kUnreadableCode)),
      CardQuality(wholeNumber(cardQuality.text).value_or(0)),
      CardParams(cardParams.text),
      StackAmount(wholeNumber(stackAmount.text).value_or(1)) {}

void MysteryBonusCard::create(const std::shared_ptr<eng::Group>& parent) {
    if (state_) return;  // drawn once
    auto group = std::make_shared<CardGroup>();
    group->name = "MysteryBonusCard";
    // The group carries the position, so every layer inside it is placed relative to the card's
    // centre at 0, 0.
    group->x = float(xPosition);
    group->y = float(yPosition);
    DisplayGroup = group;

    state_ = std::make_shared<State>();
    State& s = *state_;
    s.W = Width;
    s.H = Height;
    s.type = CardType;
    s.quality = CardQuality;
    s.params = CardParams;
    s.stack = StackAmount;
    s.group = group;
    // Without this the state would end with the card object, and the listener's weak pointer would
    // find nothing to reveal.
    group->state = state_;

    s.background = GUIModule::DisplayImage("images/SponsorUnknown.png", Width, Height, 0, 0, group);
    s.questionMark = s.outlined("?", 0, 96, kWhite, kBlack, group);
    // A strong pointer here would close a circle: the state owns the background, the background
    // its listener, and the listener would own the state.
    std::weak_ptr<State> weak = state_;
    // The card turns over as the finger comes down, not when it lifts.
    s.background->addTouchListener([weak](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Began)
            if (auto st = weak.lock()) st->reveal();
        return true;
    });
    // With a null parent the card is still built, but only DisplayGroup holds it and the caller
    // has to insert it.
    if (parent) parent->insert(group);
}

// Null before create. After the reveal this is another object or null, so fetch it anew and do not
// keep an earlier result.
std::shared_ptr<eng::Text> MysteryBonusCard::QuestionMark() const {
    return state_ ? state_->questionMark : nullptr;
}
std::shared_ptr<eng::Image> MysteryBonusCard::CardBackgroundImage() const {
    return state_ ? state_->background : nullptr;
}
std::shared_ptr<eng::Image> MysteryBonusCard::TrainingImage() const {
    return state_ ? state_->trainingImage : nullptr;
}
std::shared_ptr<eng::Image> MysteryBonusCard::CardFrontImage() const {
    return state_ ? state_->frontImage : nullptr;
}
bool MysteryBonusCard::Revealed() const { return state_ && state_->revealed; }

}  // namespace game

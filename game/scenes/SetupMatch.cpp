/*
 * Shows the manager's current wrestler with his figures and lets the player put bonus cards on his
 * coming match. On creation the scene clears the two single-match choices on the wrestler's
 * record, then draws the wrestler, the three slots and the buttons. A touch on an open slot
 * gathers the candidate cards; a single one is usually applied at once, otherwise a full-screen
 * picker opens over the view. Either way the choice is written straight to the wrestler's record
 * and the slot's face is updated to match. The scene owns the picker while it is open and lets go
 * of it through the picker's close callback.
 */
#include "game/scenes/SetupMatch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "game/classes/BonusCard.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/WrestlerDetailsSkill.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {

constexpr const eng::Color& kGrey = Palette::Grey;
constexpr const eng::Color& kWhite = Palette::White;

constexpr double kSlotSpacing = 138;
// The spacing is smaller than the faces are wide, so neighbours overlap and their stacking order
// matters. The middle face reaches 133 from its centre and a small one 266 * 0.8 / 2 = 106.4,
// which overlaps by 59.4 at a distance of 180.
constexpr double kPickerSpacing = 180;
constexpr double kPickerSmall = 0.8;

std::string upper(std::string s) {
    // The cast is needed because toupper is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Frozen years are added to the age shown, while the plain age goes in brackets: age 30 with a
// count of 2 gives "32  (feels 30)". With a count of 0 or less only the age is shown.
std::string ageText(int age, int cryoCount) {
    if (cryoCount > 0) return std::to_string(age + cryoCount) + "  (feels " + std::to_string(age) + ")";
    return std::to_string(age);
}

const std::vector<Card>& ownCards(const Wrestler& w) {
    // Static, so that the reference returned for a wrestler without a card list still refers to a
    // living object after the call. Otherwise the result refers into the wrestler's own record and
    // is good only as long as that list is.
    static const std::vector<Card> none;
    return w.WrestlerCards ? *w.WrestlerCards : none;
}

const char* pickerTitle(BonusSlot slot) {
    switch (slot) {
        case BonusSlot::Sponsorship:
            return "Select a Sponsorship";
        case BonusSlot::Wrestler:
            return "Select a Wrestler Bonus";
        case BonusSlot::Manager:
            return "Select a Manager Card";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// Writes the choice on the wrestler's record, where the matchup reads it.
void chooseCard(BonusSlot slot, Wrestler& w, const Card& card) {
    switch (slot) {
        case BonusSlot::Sponsorship:
            // One field holds both kinds of sponsorship, told apart by sign: wrestler card 7 is
            // stored as 7, manager card 7 as -7. The wrestler's ID wins if a card has both, and a
            // card with neither leaves the sponsorship in force unchanged.
            if (card.WrestlerCardID)
                w.CurrentSponsorshipID = *card.WrestlerCardID;
            else if (card.ManagerCardID)
                w.CurrentSponsorshipID = -*card.ManagerCardID;
            break;
        case BonusSlot::Wrestler:
            // A card without the expected ID is stored as 0, the same value a new visit uses for
            // no bonus.
            w.WrestlerCard = card.WrestlerCardID.value_or(0);
            break;
        case BonusSlot::Manager:
            w.ManagerCard = card.ManagerCardID.value_or(0);
            break;
    }
}

// The full-screen card chooser: a swipeable carousel of large faces with SELECT and CANCEL.
// A group in the screen's view (make it with std::make_shared): its handlers lie on its own
// children and go with it.
class BonusCardPicker : public eng::Group {
  public:
    using OnSelect = std::function<void(const Card&)>;
    using OnClose = std::function<void()>;

    // Only stores its arguments. Drawing waits for create(), because shared_from_this() cannot be
    // used until a shared_ptr owns the object.
    BonusCardPicker(BonusSlot slot, std::vector<Card> cards, OnSelect onSelect, OnClose onClose)
        : slot_(slot),
          cards_(std::move(cards)),
          onSelect_(std::move(onSelect)),
          onClose_(std::move(onClose)) {}

    void create(const std::shared_ptr<eng::Group>& parent) {
        name = "BonusCardPicker";
        parent->insert(shared_from_this());
        // The same object as a Group pointer, the form the drawing helpers take as their parent.
        const auto group_ = std::static_pointer_cast<eng::Group>(shared_from_this());

        // Comes before the title, faces and buttons so that they are added after it and lie above
        // it.
        GUIModule::DrawModalBlocker(group_, 0.8);
        GUIModule::DisplayEmbossedText({.text = pickerTitle(slot_),
                                        .x = 320,
                                        .y = yMin + 130,
                                        .fontSize = 34,
                                        .maxWidth = 600,
                                        .DisplayGroup = group_});

        const double cy = yMin + 470;
        for (size_t i = 0; i < cards_.size(); ++i) {
            const Card& c = cards_[i];
            // Marks a sponsorship that would come from the manager's stock. The test matches the
            // one in chooseCard that stores a negative ID, so the mark and the stored choice
            // agree.
            const bool managerMark = slot_ == BonusSlot::Sponsorship && !c.WrestlerCardID && c.ManagerCardID;
            auto face = std::make_shared<BonusCard>(320 + double(i) * kPickerSpacing, cy, 266, 300, 28, 48,
                                                    c.CardType, c.CardQuality, c.Params, 0, managerMark);
            face->create(group_);
            if (i > 0) face->DisplayGroup->xScale = face->DisplayGroup->yScale = float(kPickerSmall);
            // faces_ is filled in the order of cards_, so one index, current_, serves both lists.
            faces_.push_back(face);
        }
        // The first card lies on top, the second just under it.
        if (faces_.size() > 1) faces_[1]->DisplayGroup->DisplayObject::toFront();
        if (!faces_.empty()) faces_[0]->DisplayGroup->DisplayObject::toFront();

        // The band takes every touch over the carousel; a swipe decides on release.
        auto band = GUIModule::DrawRectangle(320, cy, 640, 320, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 0}, group_);
        // The band is drawn with zero alpha, so hit testing is switched on explicitly for it.
        band->isHitTestable = true;
        // The listener is stored on the band itself. Capturing the shared pointer there would make
        // the band keep itself alive.
        std::weak_ptr<eng::Rect> weakBand = band;
        band->addTouchListener([this, weakBand](const eng::TouchEvent& e) {
            if (e.phase == eng::TouchPhase::Began) {
                // The release may land off the band; it still ends this swipe.
                if (auto b = weakBand.lock())
                    if (eng::App* app = eng::App::current()) app->input().setFocus(b, e.id);
            } else if (e.phase == eng::TouchPhase::Ended) {
                // Only the distance between touch down and release counts, and one swipe moves one
                // card however long it is. From x 400 to 340 the travel is -60, which brings up
                // the next card; 20 or less either way does nothing. The bounds tests keep
                // current_ within the list and stop the unsigned index from wrapping below 0.
                const double travel = double(e.x) - double(e.xStart);
                if (travel > 20 && current_ > 0) moveTo(current_ - 1);
                if (travel < -20 && current_ + 1 < faces_.size()) moveTo(current_ + 1);
            }
            return true;
        });

        GUIModule::DisplayRoundButton(group_, "Ok", "SELECT", 320, [this](const eng::TouchEvent& e) {
            if (e.phase != eng::TouchPhase::Ended) return;
            // The choice is reported before close(), which ends in the owner dropping the picker.
            // The index test also covers an empty list, where SELECT just closes.
            if (current_ < cards_.size() && onSelect_) onSelect_(cards_[current_]);
            close();
        });
        GUIModule::DisplayRoundButton(group_, "Back", "CANCEL", GUIModule::kRoundButtonRightX,
                                      [this](const eng::TouchEvent& e) {
                                          if (e.phase == eng::TouchPhase::Ended) close();
                                      });
    }

  private:
    // Slides the whole row so that face k lands in the middle. With k = 1, face 0 goes to 140,
    // face 1 to 320 and face 2 to 500, and only face 1 gets full size. The caller must pass a
    // valid index, since faces_[k] is used unchecked.
    void moveTo(size_t k) {
        current_ = k;
        for (size_t i = 0; i < faces_.size(); ++i) {
            eng::TweenProps p;
            p.time = 300;
            p.x = float(320 + (double(i) - double(k)) * kPickerSpacing);
            const float s = i == k ? 1.0f : float(kPickerSmall);
            p.xScale = s;
            p.yScale = s;
            eng::Transition::to(faces_[i]->DisplayGroup, p);
        }
        // Each call puts its face above the earlier ones, so the order here is the stacking from
        // below: next, previous, selected. The neighbours are raised as well because they overlap
        // the faces two places away.
        if (k + 1 < faces_.size()) faces_[k + 1]->DisplayGroup->DisplayObject::toFront();
        if (k > 0) faces_[k - 1]->DisplayGroup->DisplayObject::toFront();
        faces_[k]->DisplayGroup->DisplayObject::toFront();
    }

    void close() {
        // Held to the end of the handler that closes it: the owner lets go of it in onClose.
        auto keep = shared_from_this();
        // A second call finds the group already removed and does nothing, so the owner is told
        // once.
        if (isRemoved()) return;
        removeSelf();
        // The callback is moved into a local before it runs, so it does not depend on the picker's
        // member while the owner is releasing the picker. An empty callback is skipped.
        if (auto done = std::move(onClose_)) done();
    }

    BonusSlot slot_;
    std::vector<Card> cards_;
    OnSelect onSelect_;
    OnClose onClose_;
    std::vector<std::shared_ptr<BonusCard>> faces_;
    size_t current_ = 0;
};

}  // namespace

// Lists the cards a slot can offer, in the order the picker shows them; the first is the one
// selected when it opens. The result may be empty.
std::vector<Card> BonusSlotCandidates(BonusSlot slot, const Wrestler& w) {
    std::vector<Card> list;
    switch (slot) {
        case BonusSlot::Sponsorship:
            return GetSponsorships(w);
        case BonusSlot::Wrestler:
            for (const Card& c : ownCards(w))
                if (c.CardType == 3) list.push_back(c);
            return list;
        case BonusSlot::Manager:
            // Type 5 cards go to the front one by one, which reverses their order, and type 3
            // cards follow in stock order. A stock of 5a, 3b, 5c, 3d gives 5c, 5a, 3b, 3d.
            for (const Card& c : CurrentManager.ManagerCards)
                if (c.CardType == 5) list.insert(list.begin(), c);
            for (const Card& c : CurrentManager.ManagerCards)
                if (c.CardType == 3) list.push_back(c);
            return list;
    }
    return list;
}

namespace {

class SetupMatchScene : public GameScene {
  private:
    void onCreate() override {
        // The scene keeps its own pointer, so the drawing and the later touch handlers all work on
        // the wrestler who was current at creation.
        wrestler_ = CurrentManager.CurrentWrestler;
        standardFrame({.onBack = [this] { goTo(scene::GameMainMenu); }});
        if (!wrestler_) return;  // nothing to set up; BACK still leads home

        // A new visit starts with no single-match bonus; the sponsorship in force stays.
        wrestler_->WrestlerCard = 0;
        // Both fields must be cleared before drawSlots(), which reads them to fill the faces and
        // gives a slot that already shows a card no touch handler.
        wrestler_->ManagerCard = 0;

        drawWrestler();
        drawSlots();

        GUIModule::DisplayRoundButton(view(), "Next", "NEXT", GUIModule::kRoundButtonRightX,
                                      [this](const eng::TouchEvent& e) {
                                          // Nothing is handed over here: the choices are already
                                          // on the wrestler's record, and no slot has to be filled
                                          // before going on.
                                          if (e.phase == eng::TouchPhase::Ended) goTo(scene::GetMatchup);
                                      });

        GUIModule::DisplayHelpIcon(view(), "Setup Match Help",
                                   {"This screen shows the wrestler you are sending into the ring, with his "
                                    "skills and record. ~ Below "
                                    "them are the three match bonus slots. A slot that reads Touch to Select "
                                    "has a bonus you can put on "
                                    "this match.",
                                    "Sponsorships come from manager packs, and wrestlers also win them in "
                                    "their matches. Wrestler match "
                                    "bonuses are won by the wrestler himself in his matches.",
                                    "Manager bonuses come from manager packs. They belong to you, so you can "
                                    "give them to any of your "
                                    "wrestlers.",
                                    "A sponsorship stays with your wrestler until he loses a match. Wrestler "
                                    "and manager bonuses are used "
                                    "up by the one match they are put on."});
    }

    void drawWrestler() {
        // Relies on onCreate having returned early when there is no wrestler.
        const Wrestler& w = *wrestler_;
        GUIModule::DisplayEmbossedText({.text = upper(w.WrestlerName),
                                        .x = 320,
                                        .y = yMin + 92,
                                        .fontSize = 34,
                                        .maxWidth = 540,
                                        .DisplayGroup = view()});

        // Portrait on its blue panel.
        const double px = 150, py = yMin + 245;
        SlicePanel panel(264, 264, px, py, "Blue");
        panel.create(view());
        // The picture's create() is given a parent but no position, so this group places it on the
        // panel's centre.
        auto holder = eng::Group::create();
        holder->x = float(px);
        holder->y = float(py);
        view()->insert(holder);
        picture_ = std::make_unique<WrestlerPicture>(240, 240, w.Picture, false, true);
        picture_->create(holder);

        // Five rows of label and value under the portrait.
        struct Row {
            const char* label;
            std::string value;
        };
        // Fame is ten times the rating, rounded down: 12.37 becomes 123.
        const std::string fame = std::to_string(static_cast<long long>(std::floor(w.RatingPoints * 10)));
        const Row rows[] = {
            {"Age", ageText(w.Age, w.CryoCount)},
            {"Fame", fame},
            {"World Rank", "#" + std::to_string(GetRankingString(w.Ranking))},
            {"Division", GetWrestlerLeagueAsText(w)},
            {"Record", std::to_string(w.Wins) + " - " + std::to_string(w.Losses)},
        };
        double y = yMin + 402;
        for (const Row& r : rows) {
            GUIModule::DisplayText({.text = r.label,
                                    .x = 24,
                                    .y = y,
                                    .fontSize = 20,
                                    .color = kGrey,
                                    .align = eng::TextAlign::Left,
                                    .DisplayGroup = view()});
            auto value = GUIModule::DisplayText({.text = r.value,
                                                 .x = 278,
                                                 .y = y,
                                                 .fontSize = 20,
                                                 .color = kWhite,
                                                 .maxWidth = 150,
                                                 .align = eng::TextAlign::Right,
                                                 .DisplayGroup = view()});
            // The label is turned into a string so that == compares the text and not two pointers.
            if (std::string(r.label) == "Fame") {
                // The value is right-aligned at 278, so its left edge depends on its width and the
                // star can be placed only after the text exists. A text 40 wide puts the star at
                // 278 - 40 - 16 = 222.
                const double starX = 278 - value->contentBounds().width() - 16;
                GUIModule::DisplayImage("images/LittleStar.png", 22, 22, starX, y, view());
            }
            y += 29;
        }

        // Skill bars: two columns of six, hit points under them.
        for (int code = 1; code <= 12; ++code) {
            // Must stay in the order of the skill codes, since code 1 reads entry 0 and code 12
            // reads entry 11.
            static const char* const abbreviations[] = {"AER", "AGI", "CHA", "CON", "DEF", "END",
                                                        "FIN", "ILL", "POW", "REC", "WIL", "WRE"};
            // Codes 1 to 6 fill the left column and 7 to 12 the right. Code 8 gives column 1, row
            // 1, so its bar goes to x 462, y 184.
            const int column = (code - 1) / 6, row = (code - 1) % 6;
            WrestlerDetailsSkill bar(GetSkillName(code).value_or(""), abbreviations[code - 1], w.Skill(code),
                                     w.SkillOriginal(code), true, 302 + column * 160, 118 + row * 66);
            bar.create(view());
        }
        // Placed midway between the columns at 302 and 462, one row below the sixth. There is no
        // original value to compare with, hence the nullopt.
        WrestlerDetailsSkill hitPoints("Hit Points", "HP", w.HitPoints, std::nullopt, false, 382,
                                       118 + 6 * 66);
        hitPoints.create(view());
    }

    void drawSlots() {
        const Wrestler& w = *wrestler_;
        GUIModule::DisplayEmbossedText(
            {.text = "Match Bonuses", .x = 320, .y = yMin + 614, .fontSize = 26, .DisplayGroup = view()});

        struct SlotInfo {
            BonusSlot slot;
            const char* caption;
            Card card;
            int count;
        };
        // Each row pairs the card now in the slot with the number of cards on offer. The card's
        // type decides below whether the slot reacts to touch, and 0 means it is empty.
        const SlotInfo slots[] = {
            {BonusSlot::Sponsorship, "Sponsorship", GetCurrentSponsorship(w), NumberOfSponsorships(w)},
            {BonusSlot::Wrestler, "Wrestler", GetCurrentSelectedCard(w, w.WrestlerCard),
             NumberOfWrestlerBonusCards(w)},
            {BonusSlot::Manager, "Manager", GetCurrentSelectedManagerCard(w.ManagerCard),
             NumberOfManagerBonusCards()},
        };
        for (int i = 0; i < 3; ++i) {
            const SlotInfo& s = slots[i];
            // The middle slot sits at 320 and the others 138 to either side, at 182 and 458.
            const double x = 320 + (i - 1) * kSlotSpacing;
            GUIModule::DisplayText({.text = s.caption,
                                    .x = x,
                                    .y = yMin + 646,
                                    .fontSize = 18,
                                    .color = kGrey,
                                    .DisplayGroup = view()});
            auto face = std::make_shared<BonusCard>(x, yMin + 728, 118, 132, 16, 32, s.card.CardType,
                                                    s.card.CardQuality, s.card.Params, s.count);
            face->create(view());
            faces_[i] = face;
            // A slot in force (a running sponsorship) or with nothing to offer stays still.
            if (s.card.CardType != 0 || s.count <= 0) continue;
            // Copied because s refers into the local slots array, which is gone by the time a
            // touch arrives.
            const BonusSlot slot = s.slot;
            std::weak_ptr<BonusCard> weakFace = face;
            face->addEventListener("touch",
                                   eng::TouchListener([this, slot, weakFace](const eng::TouchEvent& e) {
                                       // Acts as soon as the finger goes down; the later phases
                                       // are still reported as handled. The listener is set when
                                       // the slot is drawn and is not taken off here after a
                                       // choice, so another touch can change the bonus.
                                       if (e.phase == eng::TouchPhase::Began) onSlotTouched(slot, weakFace);
                                       return true;
                                   }));
        }
    }

    void onSlotTouched(BonusSlot slot, const std::weak_ptr<BonusCard>& weakFace) {
        WrestlerPtr w = wrestler_;
        if (!w) return;
        // Gathered afresh at each touch, not taken from the count drawn on the face. If nothing is
        // found the touch has no effect.
        std::vector<Card> cards = BonusSlotCandidates(slot, *w);
        if (cards.empty()) return;
        // Holds the wrestler by value and the face weakly, so it needs nothing from the scene and
        // does not keep the face alive. The record is written first; the face is updated only if
        // it still exists.
        auto apply = [w, slot, weakFace](const Card& card) {
            chooseCard(slot, *w, card);
            if (auto face = weakFace.lock()) face->update(card.CardType, card.CardQuality, card.Params);
        };
        // One card of the wrestler's own needs no choosing; a lone manager's sponsorship is still
        // shown, so the player sees it comes out of his own stock.
        if (cards.size() == 1 && (slot != BonusSlot::Sponsorship || cards[0].WrestlerCardID)) {
            apply(cards[0]);
            return;
        }
        // Stored in picker_ before create() is called, so the picker has an owner when it inserts
        // itself into the view. The close callback clears that member again.
        picker_ =
            std::make_shared<BonusCardPicker>(slot, std::move(cards), apply, [this] { picker_.reset(); });
        picker_->create(view());
    }

    // Null when the manager had no current wrestler; the screen then has only its frame.
    WrestlerPtr wrestler_;
    std::unique_ptr<WrestlerPicture> picture_;
    std::shared_ptr<BonusCard> faces_[3];  // kept: the slot handlers reach them weakly
    // Set while the chooser is open and empty otherwise.
    std::shared_ptr<BonusCardPicker> picker_;
};

}  // namespace

// Hands the caller sole ownership of a new scene; the drawing is left to onCreate.
std::unique_ptr<eng::Scene> MakeScene_SetupMatch() { return std::make_unique<SetupMatchScene>(); }

}  // namespace game

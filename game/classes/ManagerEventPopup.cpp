/*
 * Builds one card of a news run from a server event or a client notice, then runs its fly-in and
 * its closing fly-out. For a server event, create splits Details into fields and picks a draw
 * function by the event's kind number; that function reads the fields by position, counted from 1.
 * Drawing goes through a Body that holds the card group, the fields and the portraits, and the
 * card's outer group owns that Body. Two file-level values carry the run ids: one hands out new
 * ids, the other names the run whose completion event is being dispatched.
 */
#include "game/classes/ManagerEventPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/time/Runtime.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/StaffCard.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"

namespace game {

// What a card body draws with: the card group, the Details fields and the portraits it made.
namespace {
namespace newscard {

constexpr const eng::Color& kWhite = Palette::White;
constexpr const eng::Color& kYellow = Palette::Amber;

// Declared ahead because Body::number is defined before it. Absent text stays absent, and present
// text goes through ReadNumber.
std::optional<double> NumberOf(const std::optional<std::string>& text);

// Missing fields are an expected case here: text gives "" and number gives none, so a short
// Details string leaves gaps on the card instead of reading past the vector.
struct Body {
    std::shared_ptr<eng::Group> card;
    // Filled for server events only; a client notice leaves it empty.
    std::vector<std::string> fields;
    // Kept for the card's life: the portraits' layers and closed eyes belong to them.
    std::vector<std::unique_ptr<WrestlerPicture>> pictures;
    // The holder of the latest portrait. Each call of portrait overwrites it, so drawColumn reads
    // it before the next column is drawn.
    std::shared_ptr<eng::Group> lastPortraitGroup;

    // Field n counted from 1; absent past the last field.
    std::optional<std::string> field(int n) const;
    std::string text(int n) const;              // "" when absent
    std::optional<double> number(int n) const;  // none when absent or not a number

    GUIModule::TextPtr headline(const std::string& s, double x, double y, const eng::Color& c = kWhite,
                                double maxWidth = 500);
    GUIModule::TextPtr detail(const std::string& s, double x, double y, const eng::Color& c = kWhite,
                              double maxWidth = 500, eng::TextAlign align = eng::TextAlign::Center,
                              double size = 22);
    // A large amount starting at the centre line with the coin just left of it.
    void amountWithCoin(const std::string& amount, double y);
    void fameStartingAt(std::optional<double> ratingPoints, double x, double y);
    void fameEndingAt(std::optional<double> ratingPoints, double x, double y);
    // A 160 x 160 portrait of a Details picture field ("_" for ","), not blinking.
    WrestlerPicture* portrait(const std::optional<std::string>& picture, double x, double y);
};

// Declared here because drawServerKind calls it before its definition. The reopened unnamed
// namespaces are one and the same within this source file, so the two match.
void DrawMatchResult(Body& b, int kind);

}  // namespace newscard
}  // namespace

namespace {

constexpr const char* kDoneEvent = event::AllManagerEvents_Completed;
constexpr double kFlyTime = 350;

// Starts at 1, which leaves 0 to the cards made without a run id.
long long gNextRunId = 1;
// Neither NewRunId nor the default run 0 yields -1, so a listener that compares its id outside a
// dispatch finds no match.
long long gClosingRunId = -1;

// The outer group keeps the card's state (portraits, the closing flag) for as long as the card
// is in the tree; callbacks reach it through weak references only.
class NewsCardGroup : public eng::Group {
  public:
    // The Body in turn holds the card group, which contains the NEXT button. A strong reference to
    // this outer group in the button's callback would close a cycle and keep the card alive after
    // its removal.
    std::shared_ptr<newscard::Body> body;
    // Set by the first accepted NEXT and not cleared again, so a card flies out once.
    bool closing = false;
    // Kept so that NEXT can cancel a fly-in still under way; otherwise both transitions would
    // write the card's scale.
    eng::TransitionHandle flyIn;
};

const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Compares directly, so it takes any char value; std::isdigit is undefined for negative ones.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An unknown kind draws no body, but the card still gets its panel, its counter and NEXT.
void drawClientKind(newscard::Body& b, const std::string& kind) {
    if (kind == "Incentive_Rate") {
        b.headline("You have earned some credits!", 0, -120);
        b.amountWithCoin("500", -10);
    } else if (kind == "CreateManagerDisabled") {
        b.detail("We are upgrading our servers to meet demand!", 0, -50, newscard::kWhite, 500);
        b.detail("Please try to create your account later", 0, -18, newscard::kWhite, 500);
    }
}

// Kinds 5 and 6: the phrase of each skill code, gained and lost.
struct SkillPhrase {
    // All three phrases begin with a space because they are joined straight onto a name or an
    // amount, as in "+10" and " Power Skill".
    const char* label;
    const char* gained;
    const char* lost;
};
// The order is the rule: skill code c reads entry c - 1, so code 3 gives the Charisma entry. The
// loop in drawSkillChange stops at 12, the length of this table, and both have to change together.
const SkillPhrase kSkillPhrases[] = {
    {" Aerial Skill", " got his pilots license", " is afraid of heights"},
    {" Agility Skill", " became a ninja warrior", " lost a toe in a freak accident"},
    {" Charisma Skill", " got a makeover", " has broken out in zits"},
    {" Consistency Skill", " became a zen master", " has become bi-polar"},
    {" Defence Skill", " learned to float like a butterfly", " enjoys a bit of pain"},
    {" Endurance Skill", " trained for a marathon", " has asthma"},
    {" Finishing Skill", " trained with the KGB", " developed too much empathy"},
    {" Illegal Skill", " joined the Dark Side", " has found religion"},
    {" Power Skill", " is hitting the gym hard", " injured himself at the gym"},
    {" Recovery Skill", " bought a really comfy mattress", " has sleep apnea"},
    {" Will Power Skill", " stared at a cookie without eating it", " has become addicted"},
    {" Wrestling Skill", " trained with the olympic team", " lost his lucky singlet"},
};

// Fields: 1 name, 2 age, 3 rating points, 4 wins, 5 losses, 6 picture. Without a readable rating
// the fame line is left out.
void drawRetired(newscard::Body& b) {
    b.headline(b.text(1) + " has retired", 0, -175, newscard::kWhite, 500);
    b.portrait(b.field(6), 0, -70);
    b.detail("Age " + b.text(2), 0, 30);
    b.detail(b.text(4) + " Wins " + b.text(5) + " Losses", 0, 60);
    b.fameStartingAt(b.number(3), 0, 92);
}

// The event supplies the role and the quality only. The expiry comes from CurrentManager, so it is
// the value held when the card is drawn.
void drawStaffExpired(newscard::Body& b) {
    const std::string role = b.text(1);
    int staffRole = 0;
    std::string expiry;
    if (role == "Trainer") {
        staffRole = 1;
        expiry = CurrentManager.TrainerExpiry;
    } else if (role == "Recruiter") {
        staffRole = 2;
        expiry = CurrentManager.RecruiterExpiry;
    } else if (role == "Scout") {
        staffRole = 3;
        expiry = CurrentManager.ScoutExpiry;
    } else {
        // An unknown role leaves before the headline, so the card shows its frame alone.
        return;
    }
    b.headline("Your " + role + " has Expired", 0, -165);
    // A missing quality becomes 0 and a fraction is cut off, so 3.7 is passed on as 3.
    const auto quality = b.number(2);
    auto holder = eng::Group::create();
    holder->y = -20;
    holder->xScale = holder->yScale = 0.7f;
    b.card->insert(holder);
    // This object ends with the function; what stays on the card is what create puts into the
    // holder. The reduced scale and the offset sit on the holder, so the staff card itself is
    // placed at 0, 0.
    StaffCard face(0, 0, role, quality ? int(*quality) : 0, expiry, ManagerStaffCards(staffRole));
    face.create(holder);
}

// Fields: 1 name, 2 age, 3 drop, 7 picture.
void drawAged(newscard::Body& b) {
    b.headline(b.text(1) + " is getting old...", 0, -175, newscard::kWhite, 500);
    b.portrait(b.field(7), 0, -70);
    b.detail("Age " + b.text(2), 0, 30);
    // The size of the drop picks the wording: "5" reads "Skill Drops: 5", while "2", and 3 itself,
    // read as a percentage, "- 2% on all skills". A drop that is not a number draws no line.
    if (const auto drop = b.number(3)) {
        const std::string line =
            *drop > 3 ? "Skill Drops: " + b.text(3) : "- " + b.text(3) + "% on all skills";
        b.detail(line, 0, 62);
    }
}

// Fields: 1 name, 2 skill code, 3 picture, 4 amount. The portrait comes first, so a card with an
// unknown code still shows the wrestler, without any text.
void drawSkillChange(newscard::Body& b, bool gained) {
    b.portrait(b.field(3), 0, 0);
    const std::string code = b.text(2);
    int index = 0;
    // The code is compared as text, so "3" matches but "03" does not. An index of 0 means that
    // nothing matched.
    for (int c = 1; c <= 12; ++c)
        if (code == std::to_string(c)) index = c;
    if (index == 0) return;
    const SkillPhrase& p = kSkillPhrases[index - 1];
    // A card without an amount is the standard change of ten points.
    const std::string amount = b.text(4).empty() ? (gained ? "10" : "-10") : b.text(4);
    b.headline(b.text(1) + (gained ? p.gained : p.lost), 0, -175, newscard::kWhite, 480);
    // A gain gets its plus sign here, so "5" becomes "+5". A loss is printed as it stands, so its
    // minus sign has to be in the field, as it is in the default "-10".
    b.detail((gained ? "+" + amount : amount) + p.label, 0, -130, newscard::kYellow);
}

void drawLoginBonus(newscard::Body& b) {
    b.headline("Daily Login Bonus", 0, -120);
    b.amountWithCoin("50", -10);
}

// Field 1 is the credits, which also decide the trophy, and field 2 is the world ranking, which
// alone decides the bonus. Either part is left out when its field is not a number.
void drawWeeklyResults(newscard::Body& b) {
    const auto credits = b.number(1);
    const char* trophy = nullptr;
    const char* trophyName = nullptr;
    // Tested from the highest tier down, so the first match wins: 5000 gives gold, 4999 silver,
    // and anything under 1000 no trophy.
    if (credits) {
        if (*credits >= 10000)
            trophy = "images/TrophyDiamond.png", trophyName = "DIAMOND TROPHY";
        else if (*credits >= 5000)
            trophy = "images/TrophyGold.png", trophyName = "GOLD TROPHY";
        else if (*credits >= 2500)
            trophy = "images/TrophySilver.png", trophyName = "SILVER TROPHY";
        else if (*credits >= 1000)
            trophy = "images/TrophyBronze.png", trophyName = "BRONZE TROPHY";
    }
    // Drawn before the texts so that it lies behind them, and faded so that they stay readable
    // over it.
    if (trophy) GUIModule::DisplayImage(trophy, 240, 300, 0, -45, b.card)->alpha = 0.4f;

    b.headline("Weekly Results", 0, -170);
    b.amountWithCoin(b.text(1), -100);
    b.detail("World Ranking: #" + b.text(2), 0, -35);

    const char* bonus = nullptr;
    // Ranks 1 to 5 have a bonus each and the later ones share bands: rank 7 gets 500, rank 50 gets
    // 250 and rank 51 gets 100. Past 250 the pointer stays null and no line is drawn.
    if (const auto rank = b.number(2)) {
        const double r = *rank;
        if (r == 1)
            bonus = "Bonus: 10,000";
        else if (r == 2)
            bonus = "Bonus: 5,000";
        else if (r == 3)
            bonus = "Bonus: 3,000";
        else if (r == 4)
            bonus = "Bonus: 2,000";
        else if (r == 5)
            bonus = "Bonus: 1,000";
        else if (r >= 6 && r <= 10)
            bonus = "Bonus: 500";
        else if (r >= 11 && r <= 50)
            bonus = "Bonus: 250";
        else if (r >= 51 && r <= 250)
            bonus = "Bonus: 100";
    }
    if (bonus) {
        auto line = b.detail(bonus, -14, 5);
        // The line is centred at -14, so its right end depends on the drawn width and can be
        // worked out only after the text exists. A width of 200 at scale 1 ends at 86, which puts
        // the coin's centre at 106 and leaves 6 units between them.
        const double right = -14 + line->width * line->xScale / 2;
        GUIModule::DisplayImage("images/SimpleCoin.png", 28, 28, right + 20, 5, b.card);
    }
    // Set together with the trophy image, so the name and the picture appear together or not at
    // all.
    if (trophyName) b.detail(trophyName, 0, 80, newscard::kYellow);
}

// Kinds 9 and 11 share the rookie's block; top is where the portrait's row starts.
void drawRookie(newscard::Body& b, double rowY) {
    // Fields: 1 name, 2 age, 3 skill average, 4 picture. The portrait reaches from -210 to -50, so
    // the left-aligned lines starting at -30 clear it by 20. With rowY at -40 they lie at -80, -38
    // and -4.
    b.portrait(b.field(4), -130, rowY);
    b.detail(b.text(1), -30, rowY - 40, newscard::kWhite, 270, eng::TextAlign::Left, 28);
    b.detail("Age " + b.text(2), -30, rowY + 2, Palette::Grey, 270, eng::TextAlign::Left);
    b.detail("Skill Avg " + b.text(3), -30, rowY + 36, Palette::Grey, 270, eng::TextAlign::Left);
}

// The texts come from the event itself: field 1 is the headline and 2 to 4 are the lines below it.
// A missing line leaves its row empty, and the others keep their places.
void drawGameMessage(newscard::Body& b) {
    b.headline(b.text(1), 0, -165, newscard::kWhite, 500);
    b.detail(b.text(2), 0, -90, newscard::kWhite, 500);
    b.detail(b.text(3), 0, -50, newscard::kWhite, 500);
    b.detail(b.text(4), 0, -10, newscard::kWhite, 500);
}

// Each kind has its own field layout, so the same field number means different things from one
// case to the next.
void drawServerKind(newscard::Body& b, int kind) {
    switch (kind) {
        case 1:
            drawRetired(b);
            break;
        case 3:
            drawStaffExpired(b);
            break;
        case 4:
            drawAged(b);
            break;
        case 5:
            drawSkillChange(b, true);
            break;
        case 6:
            drawSkillChange(b, false);
            break;
        case 7:
            drawLoginBonus(b);
            break;
        case 8:
            drawWeeklyResults(b);
            break;
        case 9:
            b.headline("An EPIC ROOKIE has signed with you!", 0, -170, newscard::kWhite, 500);
            drawRookie(b, -40);
            b.detail("He is now available in your Hire Recruit list", 0, 85, newscard::kWhite, 480,
                     eng::TextAlign::Center, 18);
            break;
        case 10:
            drawGameMessage(b);
            break;
        case 11:
            // The second headline names the manager in field 5. It takes an extra row, which is
            // why the rookie's block starts at -10 here and at -40 for kind 9.
            b.headline("An EPIC ROOKIE has signed with", 0, -180, newscard::kWhite, 500);
            b.headline(b.text(5), 0, -140, newscard::kWhite, 500);
            drawRookie(b, -10);
            break;
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
            newscard::DrawMatchResult(b, kind);
            break;
        default:
            break;  // kind 2 and unknown kinds: the frame alone
    }
}

}  // namespace

namespace {
namespace newscard {

// Tests n < 1 before the cast to size_t, which would turn a negative n into a huge one. With three
// fields, field(3) is the last and field(4) is absent.
std::optional<std::string> Body::field(int n) const {
    if (n < 1 || size_t(n) > fields.size()) return std::nullopt;
    return fields[size_t(n - 1)];
}

// An absent field and an empty one look the same here; callers that must tell them apart use
// field.
std::string Body::text(int n) const { return field(n).value_or(""); }

std::optional<double> Body::number(int n) const { return NumberOf(field(n)); }

GUIModule::TextPtr Body::headline(const std::string& s, double x, double y, const eng::Color& c,
                                  double maxWidth) {
    return detail(s, x, y, c, maxWidth, eng::TextAlign::Center, 30);
}

GUIModule::TextPtr Body::detail(const std::string& s, double x, double y, const eng::Color& c,
                                double maxWidth, eng::TextAlign align, double size) {
    return GUIModule::EmbossedLine(card, s, x, y, size, c, align, maxWidth);
}

// The 48-wide coin centred at -24 ends on the centre line, and the amount starts 8 units past it,
// so the amount's length does not move the coin.
void Body::amountWithCoin(const std::string& amount, double y) {
    detail(amount, 8, y, kWhite, 250, eng::TextAlign::Left, 40);
    GUIModule::DisplayImage("images/SimpleCoin.png", 48, 48, -24, y, card);
}

// The star's centre lies 14 left of x and the text starts 2 right of it. With x at 0 the 24-wide
// star covers -26 to -2. An absent rating draws neither.
void Body::fameStartingAt(std::optional<double> ratingPoints, double x, double y) {
    if (!ratingPoints) return;
    detail(FameText(*ratingPoints), x + 2, y, kWhite, 200, eng::TextAlign::Left);
    GUIModule::DisplayImage("images/LittleStar.png", 24, 24, x - 14, y, card);
}

// The mirror of fameStartingAt: the text ends 2 left of x and the star follows on the right, so a
// longer text grows to the left.
void Body::fameEndingAt(std::optional<double> ratingPoints, double x, double y) {
    if (!ratingPoints) return;
    detail(FameText(*ratingPoints), x - 2, y, kWhite, 200, eng::TextAlign::Right);
    GUIModule::DisplayImage("images/LittleStar.png", 24, 24, x + 14, y, card);
}

// The picture gets a holder of its own, so a caller can animate the whole portrait around its
// centre through lastPortraitGroup. The returned pointer is owned by pictures and holds as long as
// this Body does.
WrestlerPicture* Body::portrait(const std::optional<std::string>& picture, double x, double y) {
    auto holder = eng::Group::create();
    holder->x = float(x);
    holder->y = float(y);
    card->insert(holder);
    std::string pic = picture.value_or("");
    // Details is split at commas, so a picture string, which needs commas itself, travels with "_"
    // in their place; "1_4_2" becomes "1,4,2" again here.
    for (char& ch : pic)
        if (ch == '_') ch = ',';
    auto portrait = std::make_unique<WrestlerPicture>(160, 160, pic, false, false);
    portrait->create(holder);
    lastPortraitGroup = holder;
    // The vector owns the pointers, not the portraits directly, so its growth leaves the portraits
    // where they are and pointers returned earlier stay valid.
    pictures.push_back(std::move(portrait));
    return pictures.back().get();
}

std::optional<double> NumberOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return ReadNumber(*text);
}

}  // namespace newscard
}  // namespace

// ---- Match results: tournament rounds, the tournament's end and superstar matches ----------

namespace {

// Filled by position in DrawMatchResult. Several neighbours are plain strings, so a swapped pair
// such as wins and losses would still compile.
struct Column {
    std::optional<std::string> picture;
    std::string name;
    std::optional<std::string> manager;  // none: no manager line
    std::string wins, losses;
    std::optional<double> rating;
    std::optional<std::string> ranking;  // superstar matches only
    // Drives the portrait only: a winner's pulses without end, a loser's has its eyes closed.
    bool won = false;
};

// Lines are stacked from y 62 down, and a missing manager closes the gap. With a manager the
// record is at 116, the fame at 144 and the ranking at 172; without one they move up to 90, 118
// and 146. A missing rating still keeps its row.
void drawColumn(newscard::Body& b, double x, const Column& c) {
    WrestlerPicture* pic = b.portrait(c.picture, x, -45);
    if (c.won)
        GUIModule::growAndShrinkForever(b.lastPortraitGroup, 1.2, 1.0, 600, true);
    else
        pic->closeEyes(0);
    double y = 62;
    b.detail(c.name, x, y, newscard::kWhite, 200);
    y += 28;
    if (c.manager) {
        b.detail(*c.manager, x, y, Palette::Grey, 200, eng::TextAlign::Center, 18);
        y += 26;
    }
    b.detail(c.wins + " - " + c.losses, x, y, newscard::kWhite, 200, eng::TextAlign::Center, 20);
    y += 28;
    b.fameEndingAt(c.rating, x, y);
    y += 28;
    if (c.ranking) b.detail("#" + *c.ranking, x, y, newscard::kWhite, 200, eng::TextAlign::Center, 20);
}

// Field 1 is the round played and field 2 the final round. With a final round of 6, round 5 is the
// semi final, round 4 the quarter final, and round 3 reads "Round 3". Fields that are not numbers
// also end in the plain round text.
std::string roundLine(const newscard::Body& b) {
    const auto played = b.number(1), final = b.number(2);
    if (played && final) {
        const double left = *final - *played;
        if (left == 1) return "his Quorvania Semi Final match";
        if (left == 2) return "his Quorvania Quater Final match";
    }
    return "his Quorvania Round " + b.text(1) + " match";
}

// Uses the space between the two portraits, which are centred at -160 and 160 and leave -80 to 80
// free. A prize that is missing, zero or negative draws nothing, not even the label.
void drawPrize(newscard::Body& b, int field) {
    const auto prize = b.number(field);
    if (!prize || *prize <= 0) return;
    b.detail("Prize", 0, -60, newscard::kYellow, 140, eng::TextAlign::Center, 26);
    b.detail(NumberText(*prize), 6, -20, newscard::kWhite, 110, eng::TextAlign::Left, 30);
    GUIModule::DisplayImage("images/SimpleCoin.png", 36, 36, -16, -20, b.card);
}

void headlines(newscard::Body& b, const std::string& first, const std::string& second) {
    b.headline(first, 0, -190, newscard::kWhite, 500);
    b.detail(second, 0, -158, newscard::kWhite, 500);
}

}  // namespace

namespace {
namespace newscard {

// The own wrestler stands on the left at -160 and the opponent on the right at 160. Kinds 13 to 16
// carry a prize in field 3, so their later fields lie one place further on than in kind 12: the
// own name is field 4, not 3, and the opponent's is 10, not 9. Kind 17 has a layout of its own.
// Any other kind draws nothing.
void DrawMatchResult(Body& b, int kind) {
    const std::string ownManager = CurrentManager.ManagerName;
    if (kind == 12) {
        // A bye is marked in the opponent's name field, so it is tested before the normal win,
        // which would draw an opponent called BYE. The lone wrestler counts as the winner.
        if (b.text(9) == "BYE") {
            headlines(b, b.text(3) + " has a bye", "in his Quorvania Round " + b.text(1) + " match");
            drawColumn(
                b, -160,
                {b.field(8), b.text(3), std::nullopt, b.text(4), b.text(5), b.number(6), std::nullopt, true});
            return;
        }
        headlines(b, b.text(3) + " has won", roundLine(b));
        drawColumn(
            b, -160,
            {b.field(8), b.text(3), ownManager, b.text(4), b.text(5), b.number(6), std::nullopt, true});
        drawColumn(
            b, 160,
            {b.field(14), b.text(9), b.text(15), b.text(10), b.text(11), b.number(12), std::nullopt, false});
        return;
    }
    if (kind == 13) {
        headlines(b, b.text(4) + " has lost", roundLine(b));
        drawColumn(
            b, -160,
            {b.field(9), b.text(4), ownManager, b.text(5), b.text(6), b.number(7), std::nullopt, false});
        drawColumn(
            b, 160,
            {b.field(15), b.text(10), b.text(16), b.text(11), b.text(12), b.number(13), std::nullopt, true});
        drawPrize(b, 3);
        return;
    }
    if (kind >= 14 && kind <= 16) {
        // Kind 15 is the lost final; 14 and 16 both draw as a win. The two columns get opposite
        // flags, so exactly one portrait pulses.
        const bool won = kind != 15;
        headlines(b, b.text(4) + (won ? " has won" : " has lost"),
                  won ? "QUORVANIA!!!!!!" : "in the Quorvania FINALS");
        drawColumn(
            b, -160,
            {b.field(9), b.text(4), std::nullopt, b.text(5), b.text(6), b.number(7), std::nullopt, won});
        drawColumn(b, 160,
                   {b.field(15), b.text(10), std::nullopt, b.text(11), b.text(12), b.number(13), std::nullopt,
                    !won});
        drawPrize(b, 3);
        return;
    }
    if (kind == 17) {
        // Only "1" counts as a win; any other value, or a missing field, draws the own wrestler as
        // the loser.
        const bool won = b.text(16) == "1";
        headlines(b, b.text(1) + (won ? " has won" : " has lost"), "his Superstar Match");
        drawColumn(b, -160,
                   {b.field(7), b.text(1), ownManager, b.text(2), b.text(3), b.number(4), b.text(5), won});
        drawColumn(
            b, 160,
            {b.field(14), b.text(8), b.text(15), b.text(9), b.text(10), b.number(11), b.text(12), !won});
    }
}

}  // namespace newscard
}  // namespace

std::string NewsCardDate(const std::string& eventDate) {
    // "YYYY-MM-DD...": the month at characters 6-7 and the day at 9-10, counted from 1.
    if (eventDate.size() < 10) return "";
    // These are the same characters counted from 0. The separators between them are not looked at.
    const char m1 = eventDate[5], m2 = eventDate[6], d1 = eventDate[8], d2 = eventDate[9];
    if (!isDigit(m1) || !isDigit(m2) || !isDigit(d1) || !isDigit(d2)) return "";
    const int month = (m1 - '0') * 10 + (m2 - '0');
    // Keeps month - 1 inside kMonths: "00" and "13" give an empty date, "12" reads the last entry.
    if (month < 1 || month > 12) return "";
    // The day's two characters are copied as they are, so a leading zero stays.
    return std::string(kMonths[month - 1]) + " " + d1 + d2;
}

ManagerEventPopup::ManagerEventPopup(ManagerEvent event, int numberOfEvents, int currentIndex,
                                     long long runId)
    : EventRecord(std::move(event)),
      NumberOfEvents(numberOfEvents),
      CurrentIndex(currentIndex),
      RunId(runId) {}

ManagerEventPopup::ManagerEventPopup(std::string clientKind, int numberOfEvents, int currentIndex,
                                     long long runId)
    : EventRecord(std::move(clientKind)),
      NumberOfEvents(numberOfEvents),
      CurrentIndex(currentIndex),
      RunId(runId) {}

long long ManagerEventPopup::NewRunId() { return gNextRunId++; }

long long ManagerEventPopup::ClosingRunId() { return gClosingRunId; }

// The mark only moves forward: at 40, a call with 35 leaves it at 40 and reports 40. It changes at
// once, while the delayed call works on its own copy, so a later change of the mark does not alter
// what this call sends.
void ManagerEventPopup::MarkNewsRead(long long highestShown) {
    MaxManagerEventID = std::max(MaxManagerEventID, highestShown);
    const long long lastRead = MaxManagerEventID;
    eng::performWithDelay(50, [lastRead] { ServiceClearManagerEvents(lastRead); });
}

// The card is drawn in full inside its own group, at a twentieth of its size, before it joins the
// outer group and the parent. Callbacks take copies of the values they need and not this object,
// which may be gone when NEXT is pressed.
void ManagerEventPopup::create(const std::shared_ptr<eng::Group>& parent) {
    auto outer = std::make_shared<NewsCardGroup>();
    outer->name = "ManagerEventPopup";
    DisplayGroup = outer;

    auto card = eng::Group::create();
    card->x = float(_W / 2);
    card->y = float(_H / 2);
    card->xScale = card->yScale = 0.05f;

    SlicePanel panel(540, 540, 0, 0, "Blue");
    panel.create(card);
    GUIModule::DrawRectangle(0, -230, 500, 40, 10, Palette::PanelFill, 2, Palette::LightGrey, card);

    outer->body = std::make_shared<newscard::Body>();
    newscard::Body& body = *outer->body;
    body.card = card;

    const std::string* clientKind = std::get_if<std::string>(&EventRecord);
    const ManagerEvent* event = std::get_if<ManagerEvent>(&EventRecord);
    if (clientKind) {
        drawClientKind(body, *clientKind);
    } else if (event) {
        // Only server events have fields. A comma always separates two of them, so no field can
        // contain one.
        body.fields = split(event->Details, ",");
        // EventID is used as the kind of the event, not as the identity of a single one.
        drawServerKind(body, event->EventID);
        const std::string date = NewsCardDate(event->EventDate);
        if (!date.empty()) body.detail(date, -240, -230, Palette::Grey, 200, eng::TextAlign::Left, 18);
    }
    body.detail(NumberText(CurrentIndex) + "/" + NumberText(NumberOfEvents), 240, -230, Palette::Grey, 200,
                eng::TextAlign::Right, 18);

    // Without NEXT there is no fly-out, so this kind never dispatches the completion event either.
    const bool closable = !(clientKind && *clientKind == "CreateManagerDisabled");
    if (closable) {
        std::weak_ptr<NewsCardGroup> weakOuter = outer;
        std::weak_ptr<eng::Group> weakCard = card;
        // Only the card whose place equals the run's length reports the end. Card 1 lies on top,
        // so in a run of three the player closes 1 and 2 first, and 3 dispatches.
        const bool dispatches = CurrentIndex == NumberOfEvents;
        const long long run = RunId;
        GUIModule::DisplayButtonWidget(
            "images/ButtonCircleNext.png", "images/ButtonCircleNextDown.png", 120, 120, 0, 180, card,
            [weakOuter, weakCard, dispatches, run](const eng::TouchEvent& e) {
                if (e.phase != eng::TouchPhase::Ended) return;
                auto self = weakOuter.lock();
                auto cardGroup = weakCard.lock();
                // The button can still be touched while the card flies out; without the flag a
                // second tap would start another fly-out and dispatch the completion event twice.
                if (!self || !cardGroup || self->closing) return;
                self->closing = true;
                self->flyIn.cancel();
                eng::TweenProps out;
                out.time = kFlyTime;
                out.xScale = out.yScale = 0.1f;
                out.x = 1000;
                out.alpha = 0;
                eng::Transition::to(cardGroup, out, nullptr, [weakOuter, dispatches, run] {
                    if (dispatches) {
                        // The earlier value is put back instead of -1, because a listener may
                        // cause another dispatch. If run 4 ends inside a listener of run 3,
                        // ClosingRunId reads 3 again for the remaining listeners.
                        const long long previous = gClosingRunId;
                        gClosingRunId = run;
                        broadcaster.dispatchEvent(kDoneEvent, {EventValue(double(run))});
                        gClosingRunId = previous;
                    }
                    // A listener may already have taken the whole screen away.
                    if (auto s = weakOuter.lock(); s && !s->isRemoved()) s->removeSelf();
                });
            });
    }

    outer->insert(card);
    eng::TweenProps in;
    in.time = kFlyTime;
    in.xScale = in.yScale = 1;
    outer->flyIn = eng::Transition::to(card, in);
    // With a null parent the card is built but not shown, and DisplayGroup holds the outer group.
    if (parent) parent->insert(outer);
}

}  // namespace game

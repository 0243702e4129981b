/*
 * Draws the popup's main view from one shared wrestler record and runs its opening and closing.
 * Open constructs the popup and calls create, which has drawMainView fill DetailGroup from back to
 * front and then grows that group into place. Buttons, the back arrow and screen changes ask Shown
 * first, and close makes that false before it does anything else. openView and busy stack their
 * layers inside DetailGroup by default, so these move and vanish with the panel. Places are
 * counted on a canvas centred at (320, 480), while stacked views take their height from the real
 * screen.
 */
#include "game/classes/WrestlerDetailPopup.h"

#include <cmath>

#include "engine/time/Runtime.h"
#include "engine/widgets/Switch.h"
#include "game/classes/HelpPanel.h"
#include "game/classes/SlicePanel.h"
#include "game/classes/TraitPopup.h"
#include "game/classes/WrestlerDetailPopupParts.h"
#include "game/classes/WrestlerDetailsSkill.h"
#include "game/classes/WrestlerPicture.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Platform.h"
#include "game/libs/RecruitFunctions.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"

namespace game {

using namespace detail_popup;

namespace {

const std::vector<std::string> kDetailsHelp = {
    "Skills decide how a wrestler performs in the ring. The higher a skill, the better he uses it.",
    "Most moves are Agility, Power or Wrestling moves. Whether one lands, and how much it hurts, "
    "follows from the difference to the opponent's same skill and from his Defense.",
    "Defense lowers the chance of being hit and the damage taken when a move lands.",
    "Aerial moves are high risk and high reward: they hurt a lot when they land and cost the "
    "attacker when they miss. ~ The Illegal skill is the chance of getting away with a chair "
    "attack, and how much damage it does.",
    "The checkbox beside Illegal stops your wrestler using illegal moves, so that he cannot lose "
    "by disqualification. ~ Be warned: illegal moves are a big advantage in a match.",
    "Charisma is not used in the match itself. It raises the chance of bonuses after a win.",
    "Consistency keeps a wrestler at his best. A wrestler who falls short of it suffers a "
    "consistency penalty, shown in the match by a target icon.",
    "Endurance keeps a wrestler going in longer matches. ~ When he tires he suffers endurance "
    "penalties, shown in the match by a heart icon.",
    "Finishing moves are the most damaging moves, and each is always followed by a pin attempt. "
    "~ The Finishing skill decides how often a wrestler lands his finishing move.",
    "Recovery heals a wrestler while he rests in the match, and raises the chance of an Instant "
    "Recovery after a match.",
    "Will Power is what lets a wrestler kick out of a pin attempt.",
    "The Training value, together with the level of your Trainer, decides how likely the wrestler "
    "is to improve after a match.",
};

// Indexed by skill code less one, so the order must match the codes given to GetSkillName. ILL is
// code 8, and the place of the illegal-moves switch depends on that.
const char* const kAbbreviations[12] = {"AER", "AGI", "CHA", "CON", "DEF", "END",
                                        "FIN", "ILL", "POW", "REC", "WIL", "WRE"};

// A manager name with a special meaning: for a wrestler who carries it, drawBottomRow leaves out
// the whole strip, HISTORY included.
constexpr const char* kUndecided = "Undecided...";

// Layout, in canvas units: the panel is 600 x 900 around the screen's centre.
constexpr double kTitleY = kPanelTop + 30;
constexpr double kSubLineY = kPanelTop + 70;
constexpr double kTraitY = kPanelTop + 104;
constexpr double kPortraitX = 145, kPortraitY = kPanelTop + 250;
constexpr double kStatsLabelX = 140, kStatsTopY = kPanelTop + 380, kStatsStep = 28;
constexpr double kSkillLeftX = 262, kSkillRightX = 417, kSkillTopY = kPanelTop + 132, kSkillStep = 66;
constexpr double kSwitchX = 592;

}  // namespace

// A null wrestler is replaced by a blank record, so the other methods read through Wrestler
// without a check. The group starts at a twentieth of its size, and create grows it from there.
WrestlerDetailPopup::WrestlerDetailPopup(WrestlerPtr wrestler, bool showCurrentManagerButtons,
                                         std::weak_ptr<OpeningCard> parent)
    : Wrestler(wrestler ? std::move(wrestler) : std::make_shared<game::Wrestler>()),
      DetailGroup(eng::Group::create()),
      ShowCurrentManagerButtons(showCurrentManagerButtons),
      Parent(std::move(parent)) {
    DetailGroup->x = 320;
    DetailGroup->y = 480;
    DetailGroup->xScale = DetailGroup->yScale = 0.05f;
}

WrestlerDetailPopup::~WrestlerDetailPopup() = default;

std::shared_ptr<WrestlerDetailPopup> WrestlerDetailPopup::Open(WrestlerPtr wrestler,
                                                               bool showCurrentManagerButtons,
                                                               std::weak_ptr<OpeningCard> parent,
                                                               const GUIModule::GroupPtr& group) {
    // Construction and drawing are two steps because create calls shared_from_this, which works
    // only once a shared_ptr owns the popup.
    auto popup = std::make_shared<WrestlerDetailPopup>(std::move(wrestler), showCurrentManagerButtons,
                                                       std::move(parent));
    popup->create(group);
    return popup;
}

bool WrestlerDetailPopup::IsOwner() const { return Wrestler->ManagerName == CurrentManager.ManagerName; }

bool WrestlerDetailPopup::ShowsOwnerActions() const { return ShowCurrentManagerButtons && IsOwner(); }

// closing_ is asked as well as live() because a closing popup stays in place for about a second
// while its panel flies off.
bool WrestlerDetailPopup::Shown() const { return live() && !closing_; }

// ---- Shared helpers ---------------------------------------------------------------------

std::string WrestlerDetailPopup::AgeText(const game::Wrestler& w) {
    // Age already holds the lowered figure, and the count adds the years back: Age 30 with a
    // CryoCount of 3 reads "33   (30)".
    if (w.CryoCount > 0) return std::to_string(w.Age + w.CryoCount) + "   (" + std::to_string(w.Age) + ")";
    return std::to_string(w.Age);
}

std::optional<std::string> WrestlerDetailPopup::RowDateText(const std::string& stamp) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The last piece read is five characters from position 11, so 16 is the shortest text that
    // holds everything the fixed positions below reach for.
    if (stamp.size() < 16) return std::nullopt;
    const char m1 = stamp[5], m2 = stamp[6];
    // The digits are checked here and the range after the sum, since "00" and "19" pass this test
    // but are no months. Day and time are copied unchecked.
    if (m1 < '0' || m1 > '1' || m2 < '0' || m2 > '9') return std::nullopt;
    const int month = (m1 - '0') * 10 + (m2 - '0');
    if (month < 1 || month > 12) return std::nullopt;
    return std::string(kMonths[month - 1]) + " " + stamp.substr(8, 2) + " " + stamp.substr(11, 5);
}

bool WrestlerDetailPopup::RenameAllowed(const game::Wrestler& w, const std::string& serverDateTime) {
    // drawStats shows ten times RatingPoints, so 10 here is a fame of 100. The negated form also
    // turns down a value that is not a number.
    if (!(w.RatingPoints >= 10)) return false;
    const auto now = makeTimeStamp(serverDateTime);
    const auto last = makeTimeStamp(w.LastNameChange);
    if (!now || !last) return true;
    return *now - *last >= 604800;
}

std::string WrestlerDetailPopup::CutToBytes(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The text is longer than maxBytes here, so text[end] is a valid byte, the first one to be
    // dropped. Cutting the three bytes of "aé" to two finds the second half of é there, steps back
    // once and returns "a".
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that straddles the cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

long long WrestlerDetailPopup::LowerAgePrice(const game::Wrestler& w) {
    // The price rises by 25000 for each year already taken off: 25000 at first, 75000 at a
    // CryoCount of 2. The cast comes first so that the product is worked out in the wider type.
    return 25000 + (long long)w.CryoCount * 25000;
}

namespace detail_popup {

std::string Upper(std::string s) {
    // Bytes of accented letters in UTF-8 pass through unchanged, and the text keeps its length.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::shared_ptr<eng::ScrollView> ViewList(const GUIModule::GroupPtr& view) {
    eng::ScrollView::Options options;
    options.width = float(kPanelWidth);
    // The view's panel is 50 units shorter than the screen, and the list gives up 150 more: 125
    // above it for title and strip, 25 below. On a screen 960 high the panel runs from 25 to 935
    // and the list from 150 to 910.
    options.height = float((yMax - yMin) - 200);
    options.vertical = true;
    options.horizontal = false;
    options.hasBackground = false;
    auto list = eng::ScrollView::create(options);
    list->x = float(kPanelLeft);
    list->y = float(480 - ((yMax - yMin) - 50) / 2 + 125);
    view->insert(list);
    return list;
}

GUIModule::RoundButton RoundButtonAt(const GUIModule::GroupPtr& g, const std::string& name,
                                     const std::string& caption, double x, double y,
                                     GUIModule::ButtonHandler onEvent) {
    GUIModule::RoundButton rb;
    rb.button = GUIModule::DisplayButtonWidget("images/ButtonCircle" + name + ".png",
                                               "images/ButtonCircle" + name + "Down.png", 120, 120, x, y, g,
                                               std::move(onEvent));
    // Button and caption are separate objects in g, so a caller that dims one has to dim the other
    // too, as drawBottomRow does.
    rb.caption = GUIModule::EmbossedLine(g, caption, x, y + 72, 18);
    return rb;
}

}  // namespace detail_popup

// ---- Timers, answers, screen changes ------------------------------------------------------

void WrestlerDetailPopup::leaveFor(const char* scene) {
    if (!Shown()) return;
    OpenScene(scene, eng::SceneEffect::SlideLeft, 300);
}

GUIModule::GroupPtr WrestlerDetailPopup::busy(const std::string& caption, double blockerAlpha,
                                              const GUIModule::GroupPtr& into) {
    return GUIModule::ShowBusyOverlay(into ? into : DetailGroup, caption, blockerAlpha);
}

// ---- The main view --------------------------------------------------------------------------

void WrestlerDetailPopup::create(const GUIModule::GroupPtr& group) {
    if (ShowsOwnerActions()) CurrentManager.CurrentWrestler = Wrestler;
    drawMainView();
    // The dimming stands whole over the screen from the first frame while the panel grows, so
    // the screen beneath is kept as one picture instead of drawn again in every frame of it.
    blocker_ = GUIModule::DrawModalBlocker(std::static_pointer_cast<eng::Group>(shared_from_this()), 0.7);
    insert(DetailGroup);
    if (group) group->insert(shared_from_this());
    // With its origin at 0 and a scale of 1, the group shows everything at the canvas place it was
    // drawn for. At the start the canvas centre falls on (336, 504), which is 320 + 0.05 x 320 and
    // 480 + 0.05 x 480, so the panel grows from near the middle.
    eng::TweenProps open;
    open.time = 200;
    open.x = 0;
    open.y = 0;
    open.xScale = 1;
    open.yScale = 1;
    eng::Transition::to(DetailGroup, open);
}

void WrestlerDetailPopup::drawMainView() {
    const auto& g = DetailGroup;
    const game::Wrestler& w = *Wrestler;
    SlicePanel(kPanelWidth, kPanelHeight, 320, 480, "Grey").create(g);
    drawTitle(g, kTitleY);
    // openView draws a title too and points titleName_ at it, while WrestlerName stays with the
    // main view's label.
    WrestlerName = titleName_;

    // Owner, or nobody's: the training line. Another manager's: whose he is.
    if (IsOwner() || w.ManagerName.empty()) {
        // An owner's record may come without its ID, so the first of the manager's wrestlers with
        // the same name supplies it. It is written into the shared record, where the illegal-moves
        // switch reads it for its request. With no match it stays unset.
        if (IsOwner() && !w.WrestlerID) {
            for (const auto& own : CurrentManager.Wrestlers) {
                if (own && own->WrestlerName == w.WrestlerName) {
                    Wrestler->WrestlerID = own->WrestlerID;
                    break;
                }
            }
        }
        if (w.Training)
            GUIModule::PlainLine(g, "Training: " + NumberText(*w.Training), 470, kSubLineY, 20,
                                 Palette::Yellow);
    } else {
        GUIModule::PlainLine(g, "Manager: " + w.ManagerName, 320, kSubLineY, 18, Palette::LightGrey,
                             eng::TextAlign::Center, 540);
    }

    GUIModule::DisplayImage("images/X.png", 40, 40, kPanelRight - 22, kPanelTop + 22, g,
                            eng::TapListener([this](const eng::TapEvent&) {
                                close();
                                return true;
                            }));
    GUIModule::DisplayHelpIcon(g, "Wrestler Details Help", kDetailsHelp, kPanelLeft + 25, kPanelTop + 25, g);

    auto portrait = eng::Group::create();
    portrait->x = float(kPortraitX);
    portrait->y = float(kPortraitY);
    g->insert(portrait);
    WrestlerPicture(220, 220, w.Picture, false, false).create(portrait);

    drawStats();
    drawSkills();
    // The switch stands level with ILL, the second row of the right column. That row starts at 162
    // + 66 = 228, and 31 more is about half the widget's height of 63, which puts the centre at
    // 259.
    if (ShowsOwnerActions() && w.IsRetired == false) drawIllegalSwitch(kSkillTopY + kSkillStep + 31);
    drawBottomRow();
    if (ShowsOwnerActions()) drawTrainingBlock();
    drawTraits();
}

void WrestlerDetailPopup::drawTitle(const GUIModule::GroupPtr& g, double y) {
    GUIModule::DrawRectangle(320, y, 560, 40, 10, {0, 0, 0, 1}, 2, Palette::LightGrey, g);
    titleName_ = GUIModule::EmbossedLine(g, Upper(Wrestler->WrestlerName), 320, y, 32, Palette::White,
                                         eng::TextAlign::Center, 540);
}

void WrestlerDetailPopup::drawStats() {
    const auto& g = DetailGroup;
    const game::Wrestler& w = *Wrestler;
    const char* const labels[] = {"Age", "Fame", "World Rank", "Division", "Record"};
    for (int i = 0; i < 5; ++i)
        GUIModule::PlainLine(g, labels[i], kStatsLabelX, kStatsTopY + kStatsStep * i, 20, Palette::Grey,
                             eng::TextAlign::Right);
    const double x = kStatsLabelX + 12;
    ageText_ =
        GUIModule::PlainLine(g, AgeText(w), x, kStatsTopY, 18, Palette::White, eng::TextAlign::Left, 110);
    GUIModule::DisplayImage("images/LittleStar.png", 24, 24, x + 10, kStatsTopY + kStatsStep, g);
    // Rounded down, so a rating of 12.34 reads 123. The text starts at 26 to clear the star, which
    // reaches to 22.
    GUIModule::PlainLine(g, NumberText(std::floor(w.RatingPoints * 10)), x + 26, kStatsTopY + kStatsStep, 18,
                         Palette::White, eng::TextAlign::Left, 90);
    GUIModule::PlainLine(g, "#" + std::to_string(w.Ranking), x, kStatsTopY + 2 * kStatsStep, 18,
                         Palette::White, eng::TextAlign::Left, 110);
    GUIModule::PlainLine(g, GetWrestlerLeagueAsText(w), x, kStatsTopY + 3 * kStatsStep, 18, Palette::White,
                         eng::TextAlign::Left, 110);
    GUIModule::PlainLine(g, std::to_string(w.Wins) + " - " + std::to_string(w.Losses), x,
                         kStatsTopY + 4 * kStatsStep, 18, Palette::White, eng::TextAlign::Left, 110);
}

void WrestlerDetailPopup::drawSkills() {
    const game::Wrestler& w = *Wrestler;
    // The factor left after aging: at 0.75 a skill of 80 is shown as 60. SkillOriginal is passed
    // on without it, for the faint second bar.
    const double f = 1 - w.AgingPenalty / 100;
    for (int code = 1; code <= 12; ++code) {
        const int column = (code - 1) / 6, row = (code - 1) % 6;
        const double x = column == 0 ? kSkillLeftX : kSkillRightX;
        const double y = kSkillTopY + kSkillStep * row;
        // The bar corrects its position by the screen's corners; the popup counts from the canvas.
        WrestlerDetailsSkill(GetSkillName(code).value_or(""), kAbbreviations[code - 1], w.Skill(code) * f,
                             w.SkillOriginal(code), true, x + xMin, y - yMin)
            .create(DetailGroup);
    }
    // Hit points take a seventh row, midway between the two columns. The same factor lowers them,
    // but no second bar shows the loss.
    WrestlerDetailsSkill("Hit Points", "HP", w.HitPoints * f, w.HitPoints, false,
                         (kSkillLeftX + kSkillRightX) / 2 + xMin, kSkillTopY + kSkillStep * 6 - yMin)
        .create(DetailGroup);
}

void WrestlerDetailPopup::drawTraits() {
    const game::Wrestler& w = *Wrestler;
    if (!w.Traits) return;
    double x = kPanelLeft + 40;
    // The listener belongs to a square inside this group, so a shared pointer in it would form a
    // ring that keeps both alive.
    std::weak_ptr<eng::Group> group = DetailGroup;
    // Only the ten known traits have an icon; anything else in the text takes no place.
    for (int id : DrawableTraitIds(*w.Traits, ",")) {
        auto square =
            GUIModule::DrawRectangle(x, kTraitY, 50, 50, 8, Palette::White, 2, {0, 0, 0, 1}, DetailGroup);
        square->addTapListener([group](const eng::TapEvent&) {
            // The legend covers the popup: it goes into the group that holds the popup.
            auto g = group.lock();
            if (!g) return true;
            // The parent of DetailGroup is the popup itself, so the legend lands beside the
            // panel's group and does not share its scaling. Without a parent the panel's group
            // serves.
            auto holder =
                g->parent() ? std::static_pointer_cast<eng::Group>(g->parent()->shared_from_this()) : g;
            TraitPopup().create(holder);
            return true;
        });
        GUIModule::DisplayImage(TraitImage(id), 46, 46, x, kTraitY, DetailGroup);
        x += 54;
    }
}

void WrestlerDetailPopup::drawIllegalSwitch(double y) {
    eng::Switch::Options o;
    o.sheetFile = "images/widgetcheckbox.png";
    o.width = 50;
    o.height = 50;
    o.on = Wrestler->IllegalEnabled == true;
    o.onChange = [this](eng::Switch& sw, bool on) {
        // The widget already shows its new state when this runs, so a tap that comes too late is
        // turned back.
        if (!Shown()) {
            sw.setState(!on);
            return;
        }
        auto overlay = busy("Update Wrestler Tactics...");
        const std::string managerID = CurrentManager.ManagerID.value_or("");
        const long long wrestlerID = Wrestler->WrestlerID.value_or(0);
        // The new value is the opposite of the record's, not what the widget reports: anything
        // other than true asks for true.
        const bool wanted = Wrestler->IllegalEnabled != true;
        std::weak_ptr<eng::Switch> weakSwitch = std::static_pointer_cast<eng::Switch>(sw.shared_from_this());
        // The first function works on copies and never touches the popup. The second uses this,
        // and relies on the scope to drop the answer once the popup is closed or gone.
        scope().request(
            [managerID, wrestlerID, wanted] { return ServiceUpdateIllegal(managerID, wrestlerID, wanted); },
            [this, overlay, wanted](const Outcome& o) {
                if (o.failed) return leaveFor(scene::ServerError);
                // Only an accepted change goes into the record.
                Wrestler->IllegalEnabled = wanted;
                overlay->removeSelf();
            },
            1000);
        (void)weakSwitch;
    };
    illegalSwitch_ = eng::Switch::create(std::move(o));
    illegalSwitch_->x = float(kSwitchX);
    illegalSwitch_->y = float(y);
    DetailGroup->insert(illegalSwitch_);
}

void WrestlerDetailPopup::drawBottomRow() {
    const auto& g = DetailGroup;
    const game::Wrestler& w = *Wrestler;
    if (w.ManagerName == kUndecided) return;
    GUIModule::DrawRectangle(320, kStripY, 580, 160, 0, {0, 0, 0, 1}, 0, {0, 0, 0, 1}, g);
    // The returned handler holds its own copies, so it can outlive onRelease. It acts when the
    // finger lifts and asks Shown at that moment, because the popup may have begun to close since
    // the press.
    auto onRelease = [this](void (WrestlerDetailPopup::*action)()) {
        return [this, action](const eng::TouchEvent& e) {
            if (e.phase != eng::TouchPhase::Ended) return;
            if (Shown()) (this->*action)();
        };
    };
    if (ShowsOwnerActions() && w.IsRetired == false) {
        // 120 wins and 80 losses read RETIRE, 120 and 79 read FIRE. Only the caption changes, so
        // openFire is the way into both cases.
        RoundButtonAt(g, "Fire", w.Wins + w.Losses >= 200 ? "RETIRE" : "FIRE", kButtonX[0], kButtonY,
                      onRelease(&WrestlerDetailPopup::openFire));
        const bool renameOn = RenameAllowed(w, CurrentManager.ServerDateTime);
        // When a rename is not allowed the button stays visible but its handler does nothing.
        // Naming ButtonHandler gives both arms of the choice one type.
        renameButton_ = RoundButtonAt(g, "Edit", "RENAME", kButtonX[1], kButtonY,
                                      renameOn ? onRelease(&WrestlerDetailPopup::openRename)
                                               : GUIModule::ButtonHandler([](const eng::TouchEvent&) {}));
        if (!renameOn) {
            renameButton_.button->alpha = 0.5f;
            renameButton_.caption->alpha = 0.5f;
        }
        RoundButtonAt(g, "Matches", "MATCHES", kButtonX[2], kButtonY,
                      onRelease(&WrestlerDetailPopup::openMatches));
    }
    RoundButtonAt(g, "History", "HISTORY", kButtonX[3], kButtonY,
                  onRelease(&WrestlerDetailPopup::openHistory));
}

void WrestlerDetailPopup::close() {
    // The X of the main view and those of stacked views all end here, and a second tap must not
    // start another exit.
    if (closing_) return;
    // From here Shown is false and the buttons do nothing; closing the scope then stops pending
    // timers and answers. Nothing sets the flag back.
    closing_ = true;
    scope().close();
    eng::TweenProps out;
    out.time = 500;
    out.x = -50;
    out.y = 300;
    out.xScale = 0.25f;
    out.yScale = 0.25f;
    out.rotation = 180;
    // The dimming goes away with the panel, shrinking and turning with it.
    if (blocker_) DetailGroup->insert(0, blocker_);
    // The X can be tapped during the 200 ms of opening, and two transitions would then pull the
    // same group to different places.
    eng::Transition::cancel(DetailGroup);
    eng::Transition::to(DetailGroup, out);
    // Owned by the popup but outside its scope, which has just closed: the removal happens even
    // once the screen begins to leave, and not at all once the popup is gone.
    eng::performWithDelay(
        1000, [this] { removeSelf(); }, 1, this);
}

GUIModule::GroupPtr WrestlerDetailPopup::openView(const std::string& stripTitle) {
    auto view = eng::Group::create();
    // Inside DetailGroup the view leaves with the panel when the popup closes, and needs no
    // clearing up of its own.
    DetailGroup->insert(view);
    GUIModule::DrawModalBlocker(view, 0.7);
    const double height = (yMax - yMin) - 50;
    SlicePanel(kPanelWidth, height, 320, 480, "Grey").create(view);
    const double top = 480 - height / 2;
    drawTitle(view, top + 30);
    if (!IsOwner() && !Wrestler->ManagerName.empty())
        GUIModule::PlainLine(view, "Manager: " + Wrestler->ManagerName, 320, top + 70, 18, Palette::LightGrey,
                             eng::TextAlign::Center, 540);
    GUIModule::DrawRectangle(320, top + 104, 580, 34, 6, {0.35f, 0.42f, 0.5f, 1}, 0, {0, 0, 0, 1}, view);
    GUIModule::PlainLine(view, stripTitle, 320, top + 104, 18, Palette::White);
    // The back arrow is a child of the view, so a shared pointer in its listener would make the
    // view hold itself and outlast its removal.
    std::weak_ptr<eng::Group> weakView = view;
    GUIModule::DisplayImage("images/Back.png", 40, 40, kPanelLeft + 25, top + 25, view,
                            eng::TapListener([weakView, this](const eng::TapEvent&) {
                                if (!Shown()) return true;
                                if (auto v = weakView.lock()) v->removeSelf();
                                return true;
                            }));
    GUIModule::DisplayImage("images/X.png", 40, 40, kPanelRight - 22, top + 22, view,
                            eng::TapListener([this](const eng::TapEvent&) {
                                close();
                                return true;
                            }));
    return view;
}

}  // namespace game

/*
 * Draws the hub in two steps: creation lays out the fixed parts and an empty carousel group, and
 * the first showing fills that group with roster tiles and starts the prompts. Nearly everything
 * is read from the shared CurrentManager, which is also how a chosen wrestler or a WRESTLE ALL
 * list reaches the next screen, so those fields are written before the change of scene is asked
 * for. Leaving drops the tiles and stops the prompts while the drawn view slides away. The free
 * functions install hooks for other screens too, word the tournament status and load pictures
 * early.
 */
#include "game/scenes/GameMainMenu.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/display/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"
#include "game/classes/MainMenuOpenSpot.h"
#include "game/classes/MainMenuWrestler.h"
#include "game/classes/SwipeCarousel.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Names.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/HubPrompts.h"

namespace game {

namespace {

// The carousel gets this many slots whatever the roster size; a wrestler past the eighth has no
// tile and so cannot be picked up by WRESTLE ALL.
constexpr int kSlots = 8;
constexpr double kSlideMs = 300;
constexpr const eng::Color& kYellow = Palette::Yellow;

// The round buttons along the bottom: picture name, caption, screen.
struct Nav {
    // The middle part of a file name: "Staff" stands for images/ButtonCircleStaff.png and
    // images/ButtonCircleStaffDown.png in PreloadHubPictures.
    const char* image;
    const char* label;
    const char* scene;
};
// The order fixes the positions. drawNavigation puts the staff warning beside entry 0 and
// drawCounters stands the sums above entry 4, so moving an entry means changing those indexes too,
// and a sixth needs a new loop bound and spacing.
constexpr Nav kNavs[] = {{"Staff", "STAFF", scene::Staff},
                         {"Settings", "SETTINGS", scene::Settings},
                         {"Trophy", "HISTORY", scene::Trophies},
                         {"World", "WORLD", scene::WorldRankingsMenu},
                         {"Store", "STORE", scene::StoreChoice}};

// One string per help page. Neighbouring literals join into one, so a comma left out between two
// pages would silently merge them.
const std::vector<std::string> kHubHelp = {
    "The top of the screen shows your World Ranking among all managers, and the credits you have "
    "earned this week.",
    "Prizes are paid every week by final place: ~ 1st 10,000 ~ 2nd 5,000 ~ 3rd 3,000 ~ 4th 2,000 ~ "
    "5th 1,000 ~ 6th to 10th 500 ~ 11th to 50th 250 ~ 51st to 250th 100",
    "The five best managers of the week may be joined by the week's Epic Rookie, who picks one of "
    "them to sign with.",
    "Once you have friends set up, your ranking among them shows at the top. Tap it to see the "
    "standings.",
    "The middle of the screen shows your wrestlers. Swipe left or right to change the current one.",
    "The credits you have to spend stand just above the Store button.",
};

// The limit of 8192 is also tested in TournamentBannerStatus; the two must change together.
const std::vector<std::string> kTournamentHelp = {
    "Quorvania is open to all wrestlers and runs once a week, which is a little over two years of "
    "game time.",
    "Tap the tournament line of a wrestler who has not entered to pay the 200 credit entry fee and "
    "enter him.",
    "All entry credits go back out as prizes. 1st place receives 10% of the whole prize pool, and "
    "the prize pool normally begins at round 4.",
    "At most 8192 wrestlers can enter. It is a single knock-out: the matches run by themselves over "
    "two days, and the results appear as they happen.",
    "Tournament matches are wrestler against wrestler, without sponsorships, match bonuses or "
    "scouting bonuses. A wrestler who loses keeps his sponsorship.",
    "Past matches can be replayed from the wrestler's details, under matches, where tournament "
    "matches are outlined in gold.",
    "Tournament matches use no match energy.",
    "The gold event button leads to the tournament's details.",
};

std::string Num(long long v) { return std::to_string(v); }

// A transparent area that answers taps.
GUIModule::RectPtr TapArea(const GUIModule::GroupPtr& g, double x, double y, double w, double h,
                           eng::TapListener onTap) {
    auto area = GUIModule::DrawRectangle(x, y, w, h, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 1}, g);
    // The fill and the outline show nothing, so the flag is set for the area to take taps all the
    // same.
    area->isHitTestable = true;
    area->addTapListener(std::move(onTap));
    return area;
}

}  // namespace

void InstallHubHooks(Scope& scope, const std::shared_ptr<eng::Group>& view) {
    // These two hooks call OpenScene directly, having only a scope and no screen at hand. The
    // wrestler is stored first because the next screen is opened without any argument naming him.
    scope.install(SetupMatch, [](const WrestlerPtr& wrestler) {
        CurrentManager.CurrentWrestler = wrestler;
        OpenScene(scene::SetupMatch, eng::SceneEffect::SlideLeft, kSlideMs);
    });
    scope.install(ShowAvailableRecruits, [](const eng::TapEvent&) {
        OpenScene(scene::ShowAvailableRecruits, eng::SceneEffect::SlideLeft, kSlideMs);
    });
    InstallLoadWrestlerDetails(scope, view);
}

void InstallLoadWrestlerDetails(Scope& scope, const std::shared_ptr<eng::Group>& screenView) {
    // The hook holds the view weakly, so that an installed hook does not keep a closed screen's
    // view alive; once the view is gone the call does nothing.
    std::weak_ptr<eng::Group> screen = screenView;
    scope.install(LoadWrestlerDetails,
                  [screen](const WrestlerPtr& wrestler, const std::shared_ptr<OpeningCard>& card) {
                      auto view = screen.lock();
                      if (!wrestler || !view) return;
                      // The popup offers the owner's actions only on the signed-in manager's own wrestlers.
                      wrestler->ManagerName = CurrentManager.ManagerName;
                      CurrentManager.CurrentWrestler = wrestler;
                      WrestlerDetailPopup::Open(wrestler, true, card, view);
                  });
}

namespace {

class GameMainMenuScene : public GameScene {
  private:
    void onCreate() override {
        InstallHubHooks(scope(), view());
        // Runs before anything that reads the roster is drawn, so the carousel later sees only the
        // wrestlers that were kept.
        dropRetired();

        GUIModule::SetupBackground(view());
        drawEnergyShortcut();
        if (CurrentManager.ActiveTournament) drawTournamentBanner();
        drawWrestleAll();
        drawNavigation();
        drawCounters();
        drawHeader();
        GUIModule::DisplayHelpIcon(view(), "Home View Help", kHubHelp);
        // Show fills it. The tiles open their popups beside their slots, so it lies above the
        // rest of the hub for those to cover the screen.
        carouselGroup_ = eng::Group::create();
        view()->insert(carouselGroup_);
    }

    // Acts on the first phase only, so the tiles are there before the slide-in ends. built_ keeps
    // a repeated showing from adding another eight slots.
    void onShow(eng::ScenePhase phase) override {
        if (phase != eng::ScenePhase::Will || built_) return;
        built_ = true;
        buildCarousel();
        prompts_.start(view());
    }

    // The tiles' clocks and listeners stop as the slide-out begins; the view still shows.
    void onLeave() override { teardown(); }
    // Also covers a screen destroyed without having been hidden. After an ordinary leave teardown
    // runs a second time, with tiles_ already empty.
    void onDestroy() override { teardown(); }

    void teardown() {
        tiles_.clear();
        prompts_.stop();
    }

    // Keeps a wrestler only when his retired flag is present and false; null entries and those
    // without the flag go as well. If anyone was dropped, the current wrestler is cleared, since
    // he may be among them: three wrestlers with one retired leave two, and the carousel then
    // starts on slot 1.
    static void dropRetired() {
        auto& list = CurrentManager.Wrestlers;
        WrestlerList kept;
        for (const auto& w : list)
            if (w && w->IsRetired.has_value() && !*w->IsRetired) kept.push_back(w);
        if (kept.size() != list.size()) CurrentManager.CurrentWrestler = nullptr;
        list = std::move(kept);
    }

    void drawEnergyShortcut() {
        if (CurrentManager.QuorvaneEnergy <= 0) return;
        const double x = GUIModule::kRoundButtonLeftX - 16;
        auto icon = GUIModule::DisplayImage("images/QuorvaneRecovery.png", 70, 70, x, yMax - 255, view(),
                                            eng::TapListener([this](const eng::TapEvent& e) {
                                                // Only the first tap of a series counts, so a double
                                                // tap asks for the screen once.
                                                if (e.numTaps == 1)
                                                    goTo(scene::AttachQuorvaneEnergy,
                                                         eng::SceneEffect::SlideLeft, kSlideMs);
                                                return true;
                                            }));
        GUIModule::growAndShrinkForever(icon, 1.1, 0.9, 600, true);
        GUIModule::EmbossedLine(view(), "TAP", x, yMax - 205, 18, kYellow);
        GUIModule::EmbossedLine(view(), "to choose", x, yMax - 185, 18, kYellow);
    }

    // Needs ActiveTournament to be set, which onCreate checks. The banner sits midway between 700
    // and the top of the bottom area: with yMax at 1136 that is (700 + 976) / 2 = 838. Its
    // children are placed relative to the banner's own centre, so they pulse with it.
    void drawTournamentBanner() {
        const ActiveTournament& t = *CurrentManager.ActiveTournament;
        auto banner = eng::Group::create();
        banner->x = 320;
        banner->y = float((700 + (yMax - 160)) / 2);
        view()->insert(banner);

        GUIModule::DisplayImage("images/QuorvaniaBanner.png", 340, 96, 0, 0, banner);
        GUIModule::EmbossedLine(banner, "QUORVANIA Event", 0, -16, 26, {1, 0.85f, 0.2f, 1},
                                eng::TextAlign::Center, 280);
        // The text is worked out once, when the banner is drawn; it does not count down while the
        // hub stays up.
        GUIModule::EmbossedLine(banner, TournamentBannerStatus(t, CurrentManager.ActiveTournamentDetails), 0,
                                16, 20, {1, 1, 1, 1}, eng::TextAlign::Center, 280);
        TapArea(banner, 0, 0, 240, 70, [this](const eng::TapEvent& e) {
            if (e.numTaps == 1) goTo(scene::Tournament, eng::SceneEffect::SlideLeft, kSlideMs);
            return true;
        });
        GUIModule::DisplayHelpIcon(banner, "Home View Help", kTournamentHelp, 158, -36, view());
        GUIModule::growAndShrinkForever(banner, 1, 0.9, 1000, false);
    }

    void drawWrestleAll() {
        wrestleAll_ = eng::Group::create();
        view()->insert(wrestleAll_);
        GUIModule::DisplayButtonWidget("images/Button.png", "images/Button.png", 200, 40, 320, yMin + 160,
                                       wrestleAll_, [this](const eng::TouchEvent& e) {
                                           if (e.phase == eng::TouchPhase::Ended) startWrestleAll();
                                       });
        GUIModule::EmbossedLine(wrestleAll_, "WRESTLE   ALL", 320, yMin + 160, 22);
        // A first setting from the loaded record; buildCarousel reads the flag again once the
        // tiles exist.
        wrestleAll_->isVisible = CurrentManager.CanWrestleAll;
    }

    // Collects the wrestlers in slot order from the tiles that report themselves ready. The list
    // has to be complete before goTo, because leaving runs teardown, which empties tiles_.
    void startWrestleAll() {
        WrestlerList chosen;
        for (const auto& tile : tiles_)
            if (tile->CanWrestleAll) chosen.push_back(tile->Wrestler);
        CurrentManager.WrestleAllList = std::move(chosen);
        goTo(scene::WrestleAll, eng::SceneEffect::SlideLeft, kSlideMs);
    }

    void drawNavigation() {
        for (int i = 0; i < 5; ++i) {
            // Points to a constant string, so the button's handler can keep the bare pointer after
            // the loop has moved on.
            const char* target = kNavs[i].scene;
            GUIModule::DisplayRoundButton(view(), kNavs[i].image, kNavs[i].label, NavX(i),
                                          [this, target](const eng::TouchEvent& e) {
                                              if (e.phase == eng::TouchPhase::Ended)
                                                  goTo(target, eng::SceneEffect::SlideLeft, kSlideMs);
                                          });
        }
        const Manager& m = CurrentManager;
        const bool staffMissing = m.TrainerLevel == 0 || m.RecruiterLevel == 0 || m.ScoutLevel == 0;
        // The mark appears when at least one of the three staff levels is 0 and the best or the
        // current week is above 5000; exactly 5000 is not enough.
        if (staffMissing && (m.BestWeek > 5000 || m.WeeklyCredits > 5000))
            GUIModule::DisplayImage("images/ExclamationMark.png", 40, 40, NavX(0) + 42, yMax - 142, view());
    }

    // Centres of five columns 128 wide, the first at 64: 64, 192, 320, 448 and 576.
    static double NavX(int i) { return 64 + 128.0 * i; }

    void drawCounters() {
        const double x = NavX(4);
        // Big sums shrink rather than run off the right edge of the screen.
        const double room = xMax - 8 - (x - 16);
        GUIModule::DisplayImage("images/Bucks.png", 40, 26, x - 42, yMax - 222, view());
        bucksText_ = GUIModule::EmbossedLine(view(), Num(CurrentManager.Bucks), x - 16, yMax - 222, 24,
                                             {1, 1, 1, 1}, eng::TextAlign::Left, room);
        GUIModule::DisplayImage("images/SimpleCoin.png", 30, 30, x - 42, yMax - 186, view());
        creditsText_ = GUIModule::EmbossedLine(view(), Num(CurrentManager.Credits), x - 16, yMax - 186, 24,
                                               {1, 1, 1, 1}, eng::TextAlign::Left, room);

        // Credits change while the hub is up (the rate reward, a tournament entry).
        std::weak_ptr<eng::Text> bucks = bucksText_, credits = creditsText_;
        // Repeats every 250 ms until the screen leaves (0 iterations means forever). The weak
        // pointers let the texts go with the view instead of being held by the timer.
        after(
            250,
            [bucks, credits] {
                if (auto b = bucks.lock()) b->setText(Num(CurrentManager.Bucks));
                if (auto c = credits.lock()) c->setText(Num(CurrentManager.Credits));
            },
            0);
    }

    void drawHeader() {
        const Manager& m = CurrentManager;
        const double y1 = yMin + 84, y2 = yMin + 116;
        GUIModule::EmbossedLine(view(), "Credits Earned", 24, y1, 22, Palette::White, eng::TextAlign::Left);
        GUIModule::DisplayImage("images/SimpleCoin.png", 24, 24, 222, y1, view());
        GUIModule::EmbossedLine(view(), Num(m.WeeklyCredits), 240, y1, 22, kYellow, eng::TextAlign::Left,
                                150);
        GUIModule::EmbossedLine(view(), "World Ranking", 24, y2, 22, Palette::White, eng::TextAlign::Left);
        GUIModule::EmbossedLine(view(), "#" + Num(m.Ranking), 240, y2, 22, kYellow, eng::TextAlign::Left,
                                150);
        // -99 marks a manager without a ranking among friends: the friend line is left out, and
        // with it the tap area, so the header then leads nowhere.
        if (m.FriendsListRanking == -99) return;

        GUIModule::DisplayImage("images/Friend.png", 30, 30, 420, y2, view());
        GUIModule::EmbossedLine(
            view(), "#" + Num(m.FriendsListRanking) + "/" + Num((long long)m.AllManagerFriends.size()), 442,
            y2, 22, kYellow, eng::TextAlign::Left, 150);
        TapArea(view(), 320, (y1 + y2) / 2, VisibleWidth(), 64, [this](const eng::TapEvent&) {
            // Tested before LastScene is written, so that a late tap on a leaving hub cannot
            // change where BACK leads.
            if (leaving()) return true;
            LastScene = scene::GameMainMenu;
            goTo(scene::Friends, eng::SceneEffect::SlideLeft, kSlideMs);
            return true;
        });
    }

    // Opens on the current wrestler, found by name rather than by pointer, so a different object
    // for the same wrestler still matches. Slots count from 1: index 2 in the roster gives slot 3.
    // With no current wrestler, or no match, slot 1 is used.
    void buildCarousel() {
        const Manager& m = CurrentManager;
        int centre = 1;
        if (m.CurrentWrestler) {
            for (size_t i = 0; i < m.Wrestlers.size(); ++i) {
                if (m.Wrestlers[i] && m.Wrestlers[i]->WrestlerName == m.CurrentWrestler->WrestlerName) {
                    // A wrestler beyond the eighth has no slot; stay on the first.
                    if (i < size_t(kSlots)) centre = int(i) + 1;
                    break;
                }
            }
        }

        const int n = int(m.Wrestlers.size());
        carousel_ = std::make_unique<SwipeCarousel>(carouselGroup_, SwipeCarousel::Options{});
        // With 3 wrestlers and MaxWrestlers at 5, slots 1 to 3 become tiles, 4 and 5 open spots of
        // kind 1, and 6 to 8 open spots of kind 2.
        for (int i = 1; i <= kSlots; ++i) {
            auto slot = carousel_->addItem();
            if (i <= n) {
                auto tile = std::make_shared<MainMenuWrestler>(m.Wrestlers[size_t(i - 1)], false);
                tile->create(slot);
                tiles_.push_back(tile);
            } else {
                MainMenuOpenSpot(i <= m.MaxWrestlers ? 1 : 2).create(slot);
            }
        }
        // Comes after all slots are added, since the centre names one of them.
        carousel_->start(centre);

        wrestleAll_->isVisible = CurrentManager.CanWrestleAll;
    }

    std::shared_ptr<eng::Group> carouselGroup_, wrestleAll_;
    // Left alone by teardown, so the slots stay in place while the view slides out.
    std::unique_ptr<SwipeCarousel> carousel_;
    // Holds roster tiles only, not open spots; empty before the first showing and after leaving.
    std::vector<std::shared_ptr<MainMenuWrestler>> tiles_;
    GUIModule::TextPtr bucksText_, creditsText_;
    HubPrompts prompts_;
    bool built_ = false;
};

}  // namespace

// Whole units, rounded down, with both limits exclusive: 10801 gives "in 3 hours", 10800 still
// gives "in 180 minutes", 301 gives "in 5 minutes" and 300 counts as soon.
std::string TournamentTimeText(double seconds) {
    if (seconds > 10800) return "in " + Num((long long)std::floor(seconds / 3600)) + " hours";
    if (seconds > 300) return "in " + Num((long long)std::floor(seconds / 60)) + " minutes";
    return " soon!";
}

// HasStarted decides between the progress texts and the countdown texts. Despite their names,
// StartInMinutes and EntryCutoffInMinutes are handed on unconverted as seconds: 7200 reads "in 120
// minutes".
std::string TournamentBannerStatus(const ActiveTournament& t, const TourneyState& d) {
    if (d.HasStarted) {
        // An absent flag does not end it; only the server's false does.
        if (t.StillActive == false) return "Quorvania has finished";
        if (t.CurrentRound > 1) {
            // The named rounds are counted back from the last: with WinsForFirst at 13, round 13
            // is the final, 12 the semifinals and 11 the quarterfinals. They are tested before the
            // numbered text, which would otherwise take them.
            if (t.CurrentRound == t.WinsForFirst) return "Final Round";
            if (t.CurrentRound + 1 == t.WinsForFirst) return "Semifinals";
            if (t.CurrentRound + 2 == t.WinsForFirst) return "Quarterfinals";
            return "Round " + Num(t.CurrentRound - 1) + " of " + Num(t.WinsForFirst);
        }
        return "Creating Brackets...";
    }
    // A passed cutoff is tested before a full field, so a full tournament reads "Full" only while
    // entry would still be open.
    if (d.EntryCutoffInMinutes <= 0) return "Tourney starts " + TournamentTimeText(d.StartInMinutes);
    if (t.Entries >= 8192) return "Full - starts " + TournamentTimeText(d.StartInMinutes);
    return "Entry cutoff " + TournamentTimeText(d.EntryCutoffInMinutes);
}

void PreloadHubPictures() {
    // The tiles' and open spots' panels and buttons, the banner, then the round buttons.
    for (const char* path :
         {"images/LargeBorderedPanelBlue2.png", "images/LargeBorderedPanel.png", "images/QuorvaniaBanner.png",
          "images/ButtonCircleHire.png", "images/ButtonCircleLock.png"})
        eng::preloadImage(path);
    // Reads the same table as the buttons, so a changed entry is preloaded without an edit here;
    // each has a normal and a pressed picture.
    for (const Nav& nav : kNavs) {
        eng::preloadImage(std::string("images/ButtonCircle") + nav.image + ".png");
        eng::preloadImage(std::string("images/ButtonCircle") + nav.image + "Down.png");
    }
}

std::unique_ptr<eng::Scene> MakeScene_GameMainMenu() { return std::make_unique<GameMainMenuScene>(); }

}  // namespace game

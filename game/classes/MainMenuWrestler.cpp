/*
 * Runs one wrestler's tile, either on the hub or, with AttachEnergy set, as a reduced tile with an
 * ATTACH button. create draws the face, portrait and buttons; after that tick, on a one-second
 * timer, works out from the server's times whether the wrestler may wrestle and switches between
 * WRESTLE, a recovery mark and a countdown. A tap on the tournament banner leads through
 * enterTournament and a server request to entryAnswered, which updates the manager's record and
 * the banner. Timers, the request and the event listener go through scope(), and popups go into
 * screenGroup() instead of the tile.
 */
#include "game/classes/MainMenuWrestler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/time/Runtime.h"
#include "game/classes/HelpPanel.h"
#include "game/classes/ResultsGraphic.h"
#include "game/classes/TraitPopup.h"
#include "game/classes/WrestlerPicture.h"
#include "game/classes/WrestlerTileFace.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Numbers.h"
#include "game/libs/Palette.h"
#include "game/libs/Platform.h"
#include "game/libs/SceneNames.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"

namespace game {

namespace {

constexpr const char* kAntiAgeEvent = "AntiAgeWrestlernetworkListener_Completed";

constexpr const eng::Color& kWhite = Palette::White;
constexpr const eng::Color& kBlack = Palette::Black;
constexpr const eng::Color& kLightBlue = Palette::LightBlue;

// Tile layout, in tile units about its centre (the panel is 400 x 600).
constexpr double kButtonY = 228;
// Only the centred tile's ATTACH reaches out below the attach screen's swipe band.
constexpr double kAttachY = 200;
// With buttons 180 wide, centres at -95 and 95 leave a gap of 10 between WRESTLE and DETAILS.
constexpr double kWrestleX = -95;
constexpr double kDetailsX = 95;
constexpr double kEnergyY = 270;
constexpr double kBannerY = 184;
constexpr double kMarkX = -172, kMarkY = 100;

// The portrait holder gives the shared cached portrait back before the screen tears it down,
// so the next visit can show the same portrait, still blinking.
class PortraitHolder : public eng::Group {
  public:
    // Shared with the WrestlerPictures cache, so it must outlive this holder.
    std::shared_ptr<eng::DisplayObject> kept;
    std::unique_ptr<WrestlerPicture> own;  // when the cache has none

    // The parent test matters because the portrait is shared: if another group has taken it since,
    // its position there must not be touched. An own portrait never sets kept and is left alone.
    void release() {
        if (kept && kept->parent() == this) {
            remove(kept.get());
            kept->x = -300;
            kept->y = -300;
        }
        kept.reset();
    }

  protected:
    void tearDown() override {
        release();
        eng::Group::tearDown();
    }
};

// Null for a wrestler without an ID or without an entry. The pointer leads into
// CurrentManager.TournamentResults, so do not hold it across a push_back such as the one in
// entryAnswered.
const TournamentResult* entryOf(const Wrestler& w) {
    if (!w.WrestlerID) return nullptr;
    for (const TournamentResult& r : CurrentManager.TournamentResults)
        if (r.WrestlerID == *w.WrestlerID) return &r;
    return nullptr;
}

// Needs CurrentManager.ActiveTournament to be set; drawTournamentLine checks that first. The order
// of the tests counts, because an earlier line hides the later ones: a wrestler still active with
// no wins reads "Waiting to Start" whatever the current round is.
std::string tournamentLineText(const Wrestler& w) {
    const std::string& state = CurrentManager.ActiveTournamentDetails.State;
    const ActiveTournament& t = *CurrentManager.ActiveTournament;
    const TournamentResult* e = entryOf(w);
    if (!e) return state == "Registration" ? "Has not entered" : "Did not enter";
    if (state == "Started" || state == "Completed") {
        // Wins are the rounds survived, so two wins and then a defeat read "Lost in Round 3".
        if (!e->StillActive) return "Lost in Round " + NumberText(e->Wins + 1);
        if (e->Wins == 0) return "Waiting to Start";
        // Before the draw an entry's WinsForFirst is still 0; only a set final counts.
        if (e->WinsForFirst > 0 && e->Wins == e->WinsForFirst) return "CHAMPION!!!";
        // Counts back from the final: with WinsForFirst 5, round 5 is the championship match,
        // round 4 the semifinals and round 3 the quarterfinals.
        if (t.CurrentRound == t.WinsForFirst) return "Championship Match";
        if (t.CurrentRound + 1 == t.WinsForFirst) return "Semifinals";
        if (t.CurrentRound + 2 == t.WinsForFirst) return "Quarterfinals";
        return "Won Round " + NumberText(e->Wins);
    }
    return "Joined Quorvania";
}

int recoveryCardCount(const Wrestler& w) {
    if (!w.WrestlerCards) return 0;
    return int(std::count_if(w.WrestlerCards->begin(), w.WrestlerCards->end(),
                             [](const Card& c) { return c.CardType == 1; }));
}

}  // namespace

MainMenuWrestler::MainMenuWrestler(WrestlerPtr wrestler, bool attachEnergy)
    : Wrestler(std::move(wrestler)), AttachEnergy(attachEnergy), EnergyDisplayGroup(eng::Group::create()) {}

MainMenuWrestler::~MainMenuWrestler() = default;

std::shared_ptr<eng::Group> MainMenuWrestler::screenGroup() const {
    // Popups cover the screen at full size, so they go beside the (scaled) slot, not into it.
    auto slot = DisplayGroup.lock();
    if (slot && slot->parent())
        return std::static_pointer_cast<eng::Group>(slot->parent()->shared_from_this());
    // A slot that has no parent serves as its own screen group; one that is already gone gives
    // null.
    return slot;
}

// drawTile has to come before tick, which uses the button, labels and recovery mark without null
// checks. An attach tile never gets those parts, which is why it must not start the timer.
void MainMenuWrestler::create(const std::shared_ptr<eng::Group>& group) {
    DisplayGroup = group;
    // An empty record stands in for null, so the drawing code can dereference Wrestler freely.
    if (!Wrestler) Wrestler = std::make_shared<game::Wrestler>();
    drawTile();
    if (group) group->insert(shared_from_this());

    scope().listen(kAntiAgeEvent, Listener([this] { checkAge(); }));
    if (!AttachEnergy) {
        // Called once directly, so the tile is right at once and not only after the first second.
        tick();
        countDownTimer = scope().after(
            1000, [this] { tick(); }, 0);
    }
}

// The shared face drawing gets two callbacks, one opening the trait legend and one placing the
// portrait, and returns the labels this tile changes later.
void MainMenuWrestler::drawTile() {
    const auto g = self();
    const game::Wrestler& w = *Wrestler;
    // A ranking of 100000 or more reads "unranked".
    const std::string rank =
        w.Ranking < 100000 ? "#" + NumberText(GetRankingString(w.Ranking)) : std::string("unranked");
    WrestlerTileFace face = DrawWrestlerTileFace(
        g, w, rank,
        [this] {
            TraitPopup legend;
            legend.create(screenGroup());
        },
        [&w](const std::shared_ptr<eng::Group>& at) {
            // Portrait: the one the manager load keeps for this wrestler.
            auto holder = std::make_shared<PortraitHolder>();
            holder->y = kTilePortraitY;
            if (w.WrestlerID) {
                // find, not the index operator, so a missing portrait does not add an empty cache
                // entry.
                auto it = WrestlerPictures.find(*w.WrestlerID);
                if (it != WrestlerPictures.end() && it->second) holder->kept = it->second;
            }
            if (holder->kept) {
                holder->insert(holder->kept);
                // release parks the portrait at -300, so its place must be set again on each
                // reuse.
                holder->kept->x = 0;
                holder->kept->y = 0;
            } else {
                holder->own = std::make_unique<WrestlerPicture>(280, 280, w.Picture, false, true);
                holder->own->create(holder);
            }
            at->insert(holder);
        });
    WrestlerName = face.name;
    // checkAge rewrites this label when the age changes.
    feltAge_ = face.feltAge;

    // An attach tile ends here, without banner, WRESTLE, DETAILS or energy row.
    if (AttachEnergy) {
        GUIModule::DisplayImage("images/Button.png", 140, 40, 0, kAttachY, g, [](const eng::TouchEvent& e) {
            AttachPrompt(e);
            return true;
        });
        GUIModule::EmbossedLine(g, "ATTACH", 0, kAttachY, 22, kLightBlue);
        return;
    }

    drawTournamentLine();

    // The button stays in place when dimmed, so the tap itself asks CanWrestle, which tick keeps
    // up to date. The numTaps test keeps a double tap from setting up the match twice.
    wrestleButton_ = GUIModule::DisplayImage("images/Button.png", 180, 40, kWrestleX, kButtonY, g,
                                             [this](const eng::TapEvent& e) {
                                                 if (e.numTaps != 1 || !CanWrestle) return true;
                                                 SetupMatch(Wrestler);
                                                 return true;
                                             });
    wrestleLabel_ = GUIModule::EmbossedLine(g, "WRESTLE", kWrestleX, kButtonY, 22,
                                            Wrestler->IgnoreEnergy ? kLightBlue : kWhite);
    GUIModule::DisplayImage(
        "images/Button.png", 180, 40, kDetailsX, kButtonY, g, [this](const eng::TapEvent& e) {
            if (e.numTaps != 1) return true;
            LoadWrestlerDetails(Wrestler, std::static_pointer_cast<MainMenuWrestler>(shared_from_this()));
            return true;
        });
    GUIModule::EmbossedLine(g, "DETAILS", kDetailsX, kButtonY, 22);
    drawEnergy();
}

void MainMenuWrestler::drawEnergy() {
    const auto g = self();
    const game::Wrestler& w = *Wrestler;
    if (w.IgnoreEnergy) {
        GUIModule::DisplayImage("images/QuorvaneRecovery.png", 16, 40, -162, kEnergyY, g);
        // With 70 EnergyMatches the line reads "+Age in 5".
        GUIModule::EmbossedLine(g, "+Age in " + NumberText(75 - w.EnergyMatches), -146, kEnergyY - 11, 17,
                                kLightBlue, eng::TextAlign::Left);
        GUIModule::EmbossedLine(g, "matches", -146, kEnergyY + 11, 17, kLightBlue, eng::TextAlign::Left);
    } else {
        // Five squares are the most the row shows: they start at x = -162 and step by 34, so the
        // fifth sits at -26.
        const int points = std::clamp(w.TimeEnergy, 0, 5);
        for (int i = 0; i < points; ++i) addEnergySquare(i);
    }
    g->insert(EnergyDisplayGroup);

    // Shares its position with the WRESTLE label; tick shows one and hides the other.
    TimerText = GUIModule::DisplayText({.text = "",
                                        .x = kWrestleX,
                                        .y = kButtonY,
                                        .font = "Lato-Bold",
                                        .fontSize = 22,
                                        .color = kBlack,
                                        .DisplayGroup = g});
    TimerText->isVisible = false;

    managerRecoveryMark_ = eng::Group::create();
    GUIModule::DisplayImage("images/RecoveryManager.png", 24, 66, kMarkX, kMarkY, managerRecoveryMark_);
    ManagerRecoveryText =
        GUIModule::EmbossedLine(managerRecoveryMark_, "x" + NumberText(CurrentManager.InstantRecoveries),
                                kMarkX + 18, kMarkY - 14, 20, kWhite, eng::TextAlign::Left);
    ManagerRecoveryTimerText = GUIModule::EmbossedLine(managerRecoveryMark_, "", kMarkX + 18, kMarkY + 14, 18,
                                                       kWhite, eng::TextAlign::Left);
    managerRecoveryMark_->isVisible = false;
    g->insert(managerRecoveryMark_);
}

// index counts from 0. The squares go into EnergyDisplayGroup, so tick can add one after the row
// has been drawn.
void MainMenuWrestler::addEnergySquare(int index) {
    const double x = -162 + index * 34;
    GUIModule::DrawRectangle(x, kEnergyY, 28, 28, 5, Palette::EnergyGreen, 1, {0.05f, 0.35f, 0.1f, 1},
                             EnergyDisplayGroup);
    GUIModule::DisplayImage("images/Lightning.png", 20, 20, x, kEnergyY, EnergyDisplayGroup);
}

void MainMenuWrestler::tick() {
    game::Wrestler& w = *Wrestler;
    // Time since the record was loaded, so the server's clock and ours need not agree.
    const double now = std::floor(eng::wallClockNow());
    // A stamp that cannot be read counts as 0. For a wrestler with no last match this makes the
    // gap to the server's time huge, so the wait below comes out as long over.
    const double grabbed = double(makeTimeStamp(LastGrabTime).value_or(0));
    const double server = double(makeTimeStamp(CurrentManager.ServerDateTime).value_or(0));
    const double lastMatch = double(makeTimeStamp(w.LastMatchDateTime).value_or(0));
    const double elapsed = now - grabbed;
    // Seconds left of the one-hour wait. A match 600 seconds before the server's time, on a record
    // loaded 60 seconds ago, leaves 3600 - 600 - 60 = 2940.
    secs_ = 3600 - (server - lastMatch) - elapsed;

    const bool hasCard =
        w.WrestlerCards && !w.WrestlerCards->empty() && w.WrestlerCards->front().CardType == 1;
    const bool hasManagerRecovery = CurrentManager.InstantRecoveries > 0;
    bool hasEnergy = w.TimeEnergy > 0;
    if (secs_ < 0) {
        hasEnergy = true;
        // Writes the regained point into the shared record, which also makes this run once: the
        // next tick finds TimeEnergy at 1 and adds no second square.
        if (w.TimeEnergy == 0) {
            w.TimeEnergy = 1;
            // A Quorvane tile shows its mark in place of squares.
            if (!w.IgnoreEnergy) addEnergySquare(0);
        }
    }

    CanWrestle = hasEnergy || hasCard || hasManagerRecovery || w.IgnoreEnergy;
    // Same test without the manager's recoveries: they open this tile's own button but do not
    // count towards CanWrestleAll.
    CanWrestleAll = hasEnergy || hasCard || w.IgnoreEnergy;
    // Only ever set here, not cleared, so a tile that cannot wrestle does not undo what another
    // tile has found.
    if (CanWrestleAll) CurrentManager.CanWrestleAll = true;

    if (CanWrestle) {
        wrestleButton_->alpha = 1;
        wrestleLabel_->isVisible = true;
        TimerText->isVisible = false;
        managerRecoveryMark_->isVisible = false;
        // A mark appears only when energy is lacking, and the wrestler's own card comes before the
        // manager's recoveries: with a card and two manager recoveries, the card's mark is shown.
        if (!w.IgnoreEnergy && !hasEnergy && hasCard) {
            // Built the first time it is needed and reused by later ticks.
            if (!recoveryCardMark_) {
                recoveryCardMark_ = eng::Group::create();
                GUIModule::DisplayImage("images/Recovery.png", 24, 66, kMarkX, kMarkY, recoveryCardMark_);
                recoveryCardCount_ = GUIModule::EmbossedLine(recoveryCardMark_, "", kMarkX + 18, kMarkY - 14,
                                                             20, kWhite, eng::TextAlign::Left);
                this->insert(recoveryCardMark_);
            }
            const int count = recoveryCardCount(w);
            // A single card shows the mark without a number; three show "x3".
            recoveryCardCount_->setText(count > 1 ? "x" + NumberText(count) : "");
            recoveryCardCount_->isVisible = count > 1;
        } else if (!w.IgnoreEnergy && !hasEnergy && hasManagerRecovery) {
            managerRecoveryMark_->isVisible = true;
            ManagerRecoveryText->setText("x" + NumberText(CurrentManager.InstantRecoveries));
            // The wait runs on beside the recovery offer. secs_ cannot be negative here or in the
            // countdown below, since a negative value would have set hasEnergy.
            ManagerRecoveryTimerText->setText(sec2Min(secs_));
        }
    } else {
        wrestleButton_->alpha = 0.3f;
        wrestleLabel_->isVisible = false;
        TimerText->setText(sec2Min(secs_));
        TimerText->alpha = 0.7f;
        TimerText->isVisible = true;
    }
}

void MainMenuWrestler::drawTournamentLine() {
    // Without a tournament there is no banner and tourneyText_ stays null, hence the check in
    // entryAnswered.
    if (!CurrentManager.ActiveTournament) return;
    GUIModule::DisplayImage("images/QuorvaniaWrestlerBanner.png", 360, 40, 0, kBannerY, self());
    const std::string line = tournamentLineText(*Wrestler);
    // Compares with the wording from tournamentLineText; change the text in both places or the
    // banner stops taking entries.
    tourneyTappable_ = line == "Has not entered";
    tourneyText_ = GUIModule::DisplayText({.text = line,
                                           .x = 0,
                                           .y = kBannerY,
                                           .font = "Lato-Bold",
                                           .fontSize = 24,
                                           .color = kBlack,
                                           .maxWidth = 340,
                                           .DisplayGroup = self()});
    // The banner's tap area: only a line that offers the entry answers.
    auto area = GUIModule::DrawRectangle(0, kBannerY, 360, 40, 0, {0, 0, 0, 0}, 0, {0, 0, 0, 1}, self());
    area->isHitTestable = true;
    area->addTapListener([this](const eng::TapEvent& e) {
        // Returning false reports the tap as not handled. While a request is under way the tap is
        // taken but starts nothing, so a wrestler is not entered twice.
        if (!tourneyTappable_) return false;
        if (e.numTaps == 1 && !entering_) enterTournament();
        return true;
    });
}

// OnClose has to be set before create, which copies it. The local panel may go at the end of the
// function, as the popup runs on without it.
void MainMenuWrestler::showNotice(const std::string& text, std::function<void()> onClose) {
    HelpPanel panel("Quorvania", {text});
    panel.OnClose = std::move(onClose);
    panel.create(screenGroup());
}

// Checks the fee and asks the server, but takes no credits yet; that waits for a successful
// answer. Credits equal to the fee are enough.
void MainMenuWrestler::enterTournament() {
    const long long fee = CurrentManager.ActiveTournament ? CurrentManager.ActiveTournament->EntryFee : 0;
    if (CurrentManager.Credits < fee) {
        showNotice("Sorry but the Entry Fee to Quorvania is " + NumberText(double(fee)) + " credits.");
        return;
    }
    if (!Wrestler->WrestlerID) return;
    // Set before the request goes out and cleared first thing in entryAnswered, whatever the
    // outcome.
    entering_ = true;
    busyOverlay_ = GUIModule::ShowBusyOverlay(
        screenGroup(), "Joining Tournament for " + NumberText(double(fee)) + " credits", 0.8);

    const long long id = *Wrestler->WrestlerID;
    scope().request([id] { return ServiceEnterQuorvania(id); },
                    [this](const Outcome& o) { entryAnswered(o); }, 1000);
}

// The busy overlay goes first, so that the notices below are not shown along with it.
void MainMenuWrestler::entryAnswered(const Outcome& o) {
    entering_ = false;
    if (busyOverlay_) busyOverlay_->removeSelf();
    busyOverlay_.reset();

    if (o.failed) {
        // With no reply the server may have entered the wrestler all the same: once the notice
        // is read, reload what it holds rather than leave the line open on a guess.
        std::function<void()> reload;
        // Only a lost reply gets the reload; for other failures the callback stays empty and
        // closing the notice does nothing more.
        if (o.lost)
            reload = scope().guard(
                [] { OpenScene(scene::InitializeManagerFromServer, eng::SceneEffect::SlideLeft, 300); });
        showNotice("Sorry but there was a server error ~ Please try again", std::move(reload));
        return;
    }
    const auto& answer = CurrentManager.LastWebRequest;
    if (!answer || answer->empty()) return;
    // The first number decides: 0 books the entry, -1 shows a notice.
    const double code = answer->front();
    if (code == 0) {
        // The tournament is looked up again because the answer comes later; if it is gone, fee and
        // TournamentID count as 0.
        const ActiveTournament* t =
            CurrentManager.ActiveTournament ? &*CurrentManager.ActiveTournament : nullptr;
        CurrentManager.Credits -= t ? t->EntryFee : 0;
        TournamentResult entry;
        entry.TournamentID = t ? t->TournamentID : 0;
        entry.WrestlerID = Wrestler->WrestlerID.value_or(0);
        entry.ManagerID = CurrentManager.ManagerID.value_or("");
        entry.StillActive = true;
        // Mirrors the entry in the local record, so a tile drawn later finds it through entryOf
        // without a reload.
        CurrentManager.TournamentResults.push_back(entry);
        // Closes the banner to further taps, so the fee cannot be paid twice from this tile.
        tourneyTappable_ = false;
        if (tourneyText_) tourneyText_->setText("Joined Quorvania");
    } else if (code == -1) {
        showNotice("Sorry but something odd happened ~ Please try again");
    }
}

void MainMenuWrestler::checkAge() {
    // The details popup lowers the age in the shared record in the same dispatch, after us.
    scope().after(500, [this] {
        // Tested inside the delayed call, because the state that counts is the one half a second
        // later.
        if (!Wrestler || !Wrestler->WrestlerID || !feltAge_) return;
        // Looks the wrestler up by ID, so the age comes from the manager's list even if that holds
        // a different record object than this tile.
        for (const WrestlerPtr& w : CurrentManager.Wrestlers) {
            if (w && w->WrestlerID == Wrestler->WrestlerID) {
                feltAge_->setText("(" + NumberText(w->Age) + ")");
                feltAge_->isVisible = true;
                return;
            }
        }
    });
}

}  // namespace game

/*
 * Shows the current tournament: countdown, prize payouts and a block for each entered wrestler who
 * is still on the roster. The free functions turn tournament data into phases, payouts and texts
 * without touching the screen. The scene copies the tournament, draws the head of a scrolling list
 * at once, then asks the server for the next opponents behind a spinner. When the last answer is
 * in, showEntries() removes the spinner and adds the blocks below the head. Entries, roster and
 * opponents are read from CurrentManager.
 */
#include "game/scenes/Tournament.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "game/classes/SlicePanel.h"
#include "game/libs/GUIModule.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Names.h"
#include "game/libs/UtilityFunctions.h"
#include "game/scenes/CompeteScene.h"

namespace game {

// The second number is how many places the band adds and the last is the share of the pool for
// each of them. The counts add up to 1024 and count times share adds up to 1, so a full bracket
// pays out the whole pool; a changed share needs another to balance it. The first four rows are
// also used by position in drawHead().
const PayoutBand kPayoutBands[11] = {
    {"1st", 1, 0.1},
    {"2nd", 1, 0.05},
    {"Top 4", 2, 0.025},
    {"Top 8", 4, 0.0125},
    {"Top 16", 8, 0.00625},
    {"Top 32", 16, 0.003125},
    {"Top 64", 32, 0.001875},
    {"Top 128", 64, 0.0015625},
    {"Top 256", 128, 0.001015625},
    {"Top 512", 256, 0.000625},
    {"Top 1024", 512, 0.000390625},
};

// Rounds down to whole credits, so the payouts cannot add up to more than their shares: a pool of
// 1000 at 0.003125 gives 3.125, paid as 3.
long long BandPayout(long long pool, double share) { return (long long)std::floor(double(pool) * share); }

// Round 0 means not started, whatever StillActive says. From round 1 on, StillActive separates
// Running from Finished.
TournamentPhase TournamentPhaseOf(const ActiveTournament& t) {
    // A tournament whose end the server did not state is not over, as on the hub.
    const bool active = t.StillActive.value_or(true);
    if (t.CurrentRound > 0) return active ? TournamentPhase::Running : TournamentPhase::Finished;
    return TournamentPhase::NotStarted;
}

// An entry still in is described mainly by the tournament's round, one that is out by its own
// number of wins.
std::string EntryStatusText(const TournamentResult& e, const ActiveTournament& t) {
    if (e.StillActive) {
        if (t.CurrentRound == 0) return "Waiting for Bracket Draw";
        // Tested before the round names, because a champion is still active and would otherwise be
        // given a matchup.
        if (e.Wins == e.WinsForFirst) return "CHAMPION!!!";
        if (e.Wins > 0) {
            // With 10 wins needed for first, round 10 is the championship, 9 the semifinal and 8
            // the quarterfinal. Earlier rounds use the entry's wins: 3 wins give "Round 4
            // Matchup".
            if (t.CurrentRound == t.WinsForFirst) return "Championship Matchup";
            if (t.CurrentRound + 1 == t.WinsForFirst) return "Semifinal Matchup";
            if (t.CurrentRound + 2 == t.WinsForFirst) return "Quarterfinal Matchup";
            return "Round " + std::to_string(e.Wins + 1) + " Matchup";
        }
        return "Waiting to Start";
    }
    if (e.Wins == e.WinsForFirst) return "CHAMPION!!!";
    // A wrestler who is out lost the round after his last win. With 10 wins needed, 9 wins lost
    // the championship, 8 the semifinal and 7 the quarterfinal, while 2 wins give "Lost in Round
    // 3".
    if (e.Wins + 1 == t.WinsForFirst) return "Lost Championship";
    if (e.Wins + 2 == t.WinsForFirst) return "Lost Semifinal";
    if (e.Wins + 3 == t.WinsForFirst) return "Lost Quarterfinal";
    return "Lost in Round " + std::to_string(e.Wins + 1);
}

// Counts down 21600 seconds, six hours, from the reference time. An hour passed at loading and 90
// seconds since leave 17910 seconds, which is 298 whole minutes. A reference one day ahead makes
// the elapsed time negative and lengthens the wait to 1800 minutes.
long long TournamentMinutesLeft(const std::string& serverDateTime, const std::string& reference,
                                const std::string& lastGrabTime, const std::string& deviceNow) {
    // An unreadable date counts as no time passed.
    auto diff = [](const std::string& a, const std::string& b) -> double {
        auto sa = makeTimeStamp(a), sb = makeTimeStamp(b);
        return sa && sb ? double(*sa - *sb) : 0.0;
    };
    // The server's time is the one received at loading, so the time since then is measured
    // separately with the device's clock. A device clock that is wrong by a constant amount
    // cancels out in that difference.
    const double elapsed = diff(serverDateTime, reference);
    const double sinceLoad = diff(deviceNow, lastGrabTime);
    return (long long)std::floor((21600 - elapsed - sinceLoad) / 60);
}

// Hours are cut to whole ones: 999 stays "999 Minutes", while 1000 becomes "16 Hours".
std::string TournamentCountdownText(long long minutes) {
    if (minutes >= 1000) return std::to_string(minutes / 60) + " Hours";
    return std::to_string(minutes) + " Minutes";
}

namespace {

constexpr double kPanelTop = 60;      // below the title bar
constexpr double kPanelBottom = 170;  // above the button row
constexpr double kListWidth = 600;
// Room for drawHead(), whose last heading is centred at 410 and 40 high. The entry blocks start at
// this height, so anything added to the head must fit within it or raise it.
constexpr double kHeadHeight = 440;
// One entry's share of the list; the portraits in drawBlock() reach down to 270.
constexpr double kBlockHeight = 280;

class TournamentScene : public CompeteScene {
  private:
    void onCreate() override {
        // The hub opens this screen only while a tournament is on; without one there is nothing
        // to show but the frame.
        tournament_ = CurrentManager.ActiveTournament.value_or(ActiveTournament{});
        phase_ = TournamentPhaseOf(tournament_);
        // Widened before multiplying, so a large field is not limited to the range of int. It must
        // be set before standardFrame(), because helpPages() already works out the payouts from
        // it.
        pool_ = (long long)tournament_.Entries * tournament_.EntryFee;

        standardFrame({.helpTitle = "Quorvania Tournament Help",
                       .helpPages = helpPages(),
                       .onBack = [this] { goTo(scene::GameMainMenu); },
                       .backX = GUIModule::kRoundButtonRightX});

        const double top = yMin + kPanelTop, bottom = yMax - kPanelBottom;
        SlicePanel(620, bottom - top, 320, (top + bottom) / 2, "Grey").create(view());
        list_ = GUIModule::ScrollArea(320 - kListWidth / 2, top + 10, kListWidth, bottom - top - 20);
        view()->insert(list_);
        drawHead();
        // The head can be scrolled while the opponents load; showEntries() sets the final height.
        list_->setContentSize(float(kListWidth), float(kHeadHeight));

        overlay_ = spinnerOverlay("Loading Tournament Info...", 0.8);
        after(500, [this] { startLookup(); });
    }

    // Joins the bands with " ~ " between them and none in front. With 300 entries at 50 credits
    // the pool is 15000, and the "Top 4" band reads 375 credits.
    std::vector<std::string> helpPages() const {
        std::string bands;
        for (const PayoutBand& b : kPayoutBands) {
            if (!bands.empty()) bands += " ~ ";
            bands += std::string(b.label) + " :   " + Num(BandPayout(pool_, b.share)) + " credits";
        }
        return {
            "This screen shows the current Quorvania tournament: whether it has started, the time until "
            "the next round and the prize pool.",
            "The top 8 payouts are shown; they depend on the number of entries. ~ " + bands,
            "Each wrestler you entered is listed with his status and, once the tournament has started, his "
            "next opponent.",
            "Tap a wrestler's picture to see his details.",
        };
    }

    // Positions are relative to the list's content, not the screen, so the middle is 300 and the
    // drawing scrolls with the list.
    void drawHead() {
        auto c = list_->content();
        const double cx = kListWidth / 2;
        const bool running = phase_ == TournamentPhase::Running;
        const bool finished = phase_ == TournamentPhase::Finished;

        headingBar(c,
                   finished  ? "Next Quorvania Coming Soon"
                   : running ? "Time Until Next Round"
                             : "Time Until First Round Matches",
                   cx, 25, 560, 40);
        if (finished) {
            GUIModule::DisplayImage("images/QuorvaniaWrestlerBanner.png", 320, 50, cx, 78, c,
                                    eng::TapListener([this](const eng::TapEvent& e) {
                                        if (e.numTaps == 1) openWinners(1);
                                        return true;
                                    }));
            GUIModule::PlainLine(c, "Tap For Final Results", cx, 78, 22, Palette::Yellow,
                                 eng::TextAlign::Center, 290);
        } else {
            // While running, the wait counts from the last round; before the start it counts from
            // the start date. A finished tournament has no next round, so it gets the link to the
            // results instead.
            const long long minutes = TournamentMinutesLeft(
                CurrentManager.ServerDateTime, running ? tournament_.LastRoundTime : tournament_.StartDate,
                LastGrabTime, utcNowText());
            GUIModule::PlainLine(c, TournamentCountdownText(minutes), cx, 78, 30);
        }

        headingBar(
            c, phase_ == TournamentPhase::NotStarted ? "Tourney Payouts (* as of now)" : "Tourney Payouts",
            cx, 130, 560, 40);
        // Each label belongs to the payout band with the same index: losing a semifinal is "Top
        // 4", losing a quarterfinal "Top 8".
        const char* rows[] = {"1st", "2nd", "Semi Final Loss", "Quarter Final Loss"};
        for (int i = 0; i < 4; ++i) {
            const double y = 168 + 28 * i;
            GUIModule::PlainLine(c, rows[i], cx - 20, y, 20, Palette::LightGrey, eng::TextAlign::Right);
            GUIModule::DisplayImage("images/SimpleCoin.png", 22, 22, cx + 10, y, c);
            GUIModule::PlainLine(c, Num(BandPayout(pool_, kPayoutBands[i].share)), cx + 30, y, 20,
                                 Palette::White, eng::TextAlign::Left);
        }

        headingBar(c, "Remaining Wrestlers", cx, 300, 560, 40);
        // With 10 wins needed, the button appears from round 5 on. Four rounds have then halved a
        // field of 1024 to 64, which matches the text shown before that.
        if (running && tournament_.WinsForFirst - tournament_.CurrentRound <= 5) {
            GUIModule::DisplayImage("images/Button.png", 160, 44, cx, 350, c,
                                    eng::TapListener([this](const eng::TapEvent& e) {
                                        if (e.numTaps == 1) openWinners(2);
                                        return true;
                                    }));
            GUIModule::PlainLine(c, "VIEW", cx, 350, 20);
        } else {
            GUIModule::PlainLine(c, finished ? "Not Available" : "Not Available until Final 64", cx, 350, 22,
                                 Palette::LightGrey);
        }

        headingBar(c,
                   phase_ == TournamentPhase::NotStarted ? "Entered Tournament" : "Your Tournament Results",
                   cx, 410, 560, 40);
    }

    // Ignored while the scene is closing or the spinner is up. The view number, 1 for final
    // results and 2 for remaining wrestlers, is stored before goTo() so that the next scene can
    // find it.
    void openWinners(int view) {
        if (leaving() || overlay_) return;
        CurrentManager.TournamentWinnerView = view;
        goTo(scene::TournamentWinners);
    }

    // Returns null for a wrestler no longer on the roster. Both startLookup() and showEntries()
    // use that to skip his entry.
    static WrestlerPtr rosterWrestler(long long id) {
        for (const WrestlerPtr& w : CurrentManager.Wrestlers)
            if (w && w->WrestlerID && *w->WrestlerID == id) return w;
        return nullptr;
    }

    // Asks for opponents only once the tournament has started, and only for entries still in whose
    // wrestler is on the roster. With nobody to ask for, the entries are shown straight away.
    void startLookup() {
        std::vector<TournamentResult> asking;
        if (tournament_.CurrentRound > 0)
            for (const TournamentResult& e : CurrentManager.TournamentResults)
                if (e.StillActive && rosterWrestler(e.WrestlerID)) asking.push_back(e);
        // Given the number of lookups, zero included, before the first request goes out.
        BeginTourneyOpponents(int(asking.size()));
        if (asking.empty()) return showEntries();
        const long long tournamentID = tournament_.TournamentID;
        const int round = tournament_.CurrentRound;
        // The entries show once each of this lookup's own requests has its answer.
        auto left = std::make_shared<size_t>(asking.size());
        for (const TournamentResult& e : asking)
            request(
                [e, tournamentID, round] {
                    return ServiceGetTourneyOpponent(e.BracketNumber, e.WrestlerID, tournamentID, round);
                },
                [this, left](const Outcome&) {
                    if (--*left == 0) showEntries();
                },
                200);
    }

    void showEntries() {
        if (overlay_) overlay_->removeSelf();
        // Clearing the pointer as well as the display matters, because openWinners() refuses to
        // work while it is set.
        overlay_.reset();
        auto c = list_->content();
        const auto& entries = CurrentManager.TournamentResults;
        // The invitation to enter fits only before the first round. Later, a manager without
        // entries sees the head alone.
        if (entries.empty() && tournament_.CurrentRound == 0) {
            drawNotice(c);
            list_->setContentSize(float(kListWidth), float(kHeadHeight + kBlockHeight));
            return;
        }
        // Counts drawn blocks, not entries, so a skipped entry leaves no gap: the first two drawn
        // stand at 440 and 720 whatever lies between them.
        int shown = 0;
        for (const TournamentResult& e : entries) {
            WrestlerPtr own = rosterWrestler(e.WrestlerID);
            if (!own) continue;
            // Written to the roster's own wrestler through the pointer, not to a copy.
            own->ManagerName = CurrentManager.ManagerName;
            auto block = eng::Group::create();
            block->y = float(kHeadHeight + kBlockHeight * shown);
            c->insert(block);
            drawBlock(block, e, own);
            ++shown;
        }
        list_->setContentSize(float(kListWidth), float(kHeadHeight + kBlockHeight * shown));
    }

    void drawNotice(const GUIModule::GroupPtr& c) {
        const double cx = kListWidth / 2, y = kHeadHeight;
        GUIModule::PlainLine(c, "You have not entered anyone into Quorvania", cx, y + 30, 22, Palette::White,
                             eng::TextAlign::Center, 560);
        GUIModule::PlainLine(c, "Go back to the Main Screen and tap", cx, y + 65, 22);
        GUIModule::PlainLine(c, "on the button that looks like:", cx, y + 100, 22);
        GUIModule::DisplayImage("images/QuorvaniaWrestlerBanner.png", 260, 50, cx, y + 150, c);
        GUIModule::PlainLine(c, "Has not entered", cx, y + 150, 20, Palette::Yellow);
        GUIModule::PlainLine(c, "to enter your wrestlers for " + Num(tournament_.EntryFee) + " credits", cx,
                             y + 200, 22, Palette::White, eng::TextAlign::Center, 560);
    }

    // The opponent's WrestlerID is compared with the entry's BracketNumber, not with the id of the
    // player's own wrestler. Null means that no opponent is known.
    static WrestlerPtr opponentFor(long long bracket) {
        for (const WrestlerPtr& o : CurrentManager.TourneyOpponents)
            if (o && o->WrestlerID && *o->WrestlerID == bracket) return o;
        return nullptr;
    }

    void drawBlock(const GUIModule::GroupPtr& b, const TournamentResult& e, const WrestlerPtr& own) {
        const double cx = kListWidth / 2;
        WrestlerPtr opponent = opponentFor(e.BracketNumber);
        // An opponent without a name stands for a bye. That leaves three cases: a bye adds a note
        // to the name line, a real opponent fills the right half, and no opponent leaves the
        // wrestler alone.
        const bool bye = opponent && opponent->WrestlerName.empty();
        const bool versus = opponent && !bye;

        std::string nameLine = own->WrestlerName;
        if (bye) nameLine += " received a Bye";
        if (versus) nameLine += " vs " + opponent->WrestlerName;
        GUIModule::PlainLine(b, nameLine, cx, 22, 24, Palette::White, eng::TextAlign::Center, 570);
        if (versus) {
            GUIModule::PlainLine(b, CurrentManager.ManagerName, 15, 50, 18, Palette::LightGrey,
                                 eng::TextAlign::Left, 260);
            GUIModule::PlainLine(b, opponent->ManagerName, kListWidth - 15, 50, 18, Palette::LightGrey,
                                 eng::TextAlign::Right, 260);
        }
        GUIModule::DisplayImage("images/QuorvaniaWrestlerBanner.png", 260, 40, cx, 82, b);
        GUIModule::PlainLine(b, EntryStatusText(e, tournament_), cx, 82, 18, Palette::Yellow,
                             eng::TextAlign::Center, 230);
        if (e.CreditsWon > 0) {
            GUIModule::DisplayImage("images/SimpleCoin.png", 22, 22, cx - 30, 116, b);
            GUIModule::PlainLine(b, Num(e.CreditsWon), cx - 12, 116, 20, Palette::White,
                                 eng::TextAlign::Left);
        }

        portrait(b, own, 90, 195, 150);
        const char* labels[] = {"Age", "W-L", "Fame"};
        for (int i = 0; i < 3; ++i)
            GUIModule::PlainLine(b, labels[i], cx, 160 + 35 * i, 20, Palette::LightGrey);
        // The figures end 45 left of the labels and the opponent's begin 45 right of them, so
        // longer numbers grow outwards and not into the labels.
        sideFigures(b, *own, cx - 45, eng::TextAlign::Right);
        if (versus) {
            sideFigures(b, *opponent, cx + 45, eng::TextAlign::Left);
            portrait(b, opponent, kListWidth - 90, 195, 150, false);
        }
    }

    // The rows at 160, 195 and 230 must match the Age, W-L and Fame labels, which drawBlock()
    // places at 160 + 35 * i.
    static void sideFigures(const GUIModule::GroupPtr& b, const Wrestler& w, double x, eng::TextAlign align) {
        GUIModule::PlainLine(b, Num(w.Age), x, 160, 20, Palette::White, align);
        GUIModule::PlainLine(b, Num(w.Wins) + "-" + Num(w.Losses), x, 195, 20, Palette::White, align);
        auto fame = GUIModule::PlainLine(b, FameText(w.RatingPoints), x, 230, 20, Palette::White, align);
        // The scale is included because the star has to follow the width as drawn, not the
        // unscaled one.
        const double width = fame->width * fame->xScale;
        // The star goes on the outer side of the number. It is 22 wide, so a centre 14 away leaves
        // a gap of 3.
        const double starX = align == eng::TextAlign::Right ? x - width - 14 : x + width + 14;
        GUIModule::DisplayImage("images/LittleStar.png", 22, 22, starX, 230, b);
    }

    ActiveTournament tournament_;
    TournamentPhase phase_ = TournamentPhase::NotStarted;
    long long pool_ = 0;
    std::shared_ptr<eng::ScrollView> list_;
    // Set from onCreate() until showEntries(), and so also the sign that the lookup is still going
    // on.
    std::shared_ptr<eng::Group> overlay_;
};

}  // namespace

std::unique_ptr<eng::Scene> MakeScene_Tournament() { return std::make_unique<TournamentScene>(); }

}  // namespace game

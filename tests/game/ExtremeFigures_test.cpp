// Replies with figures at the edge of what a record holds, and past it, opened on the screens
// that add, subtract and multiply them (real age, matches played, the prize pool, rank moves,
// streak lengths). The sanitizer build turns any overflow here into a failure.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game/classes/WrestlerDetailPopup.h"
#include "game/libs/GameState.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/CompeteTestSupport.h"
#include "tests/game/support/GameTester.h"

using game::CurrentManager;
using game::testing::GameTester;

namespace {

// The figures are text because they go into the JSON as written, so a row can hold any number
// regardless of what a C++ type would take.
struct Extremes {
    const char* name;
    std::string age, cryo, wins, losses, streak, ranking, previous, entries, fee, entryWins;
};

// Sets each figure of the sample wrestlers' records.
std::string WithFigures(std::string json, const Extremes& e) {
    // The quotes around the key keep "Wins" from matching "WinsForFirst" and "Ranking" from
    // matching "PreviousRanking". A key that the record lacks is added before its closing brace.
    auto set = [&json](const char* key, const std::string& v) {
        const std::regex field(std::string("\"") + key + "\": -?[0-9.e+]+");
        if (std::regex_search(json, field))
            json = std::regex_replace(json, field, std::string("\"") + key + "\": " + v);
        else
            json.insert(json.size() - 1, std::string(", \"") + key + "\": " + v);
    };
    set("Age", e.age);
    set("CryoCount", e.cryo);
    set("Wins", e.wins);
    set("Losses", e.losses);
    set("Streak", e.streak);
    set("Ranking", e.ranking);
    set("PreviousRanking", e.previous);
    return json;
}

// In the first row entries times fee is 10^18, which still fits 64 bits; in the second it does
// not. In the third the ranks lie 4294967295 apart, more than an int can hold.
const Extremes kCases[] = {
    {"at the edge", "999", "999", "1000000", "1000000", "-1000000", "1000000", "-1000000", "1000000",
     "1000000000000", "1000000"},
    {"past int", "2147483647", "2147483647", "2147483647", "2147483647", "-2147483648", "-2147483648",
     "2147483647", "2147483647", "9223372036854775807", "2147483647"},
    {"negative", "-2147483648", "-1", "-2147483648", "-1", "2147483647", "2147483647", "-2147483648", "-1",
     "-9223372036854775807", "-2147483648"},
};

TEST(ExtremeFigures, ScreensThatCombineFiguresShowThemWithoutOverflow) {
    for (const Extremes& e : kCases) {
        SCOPED_TRACE(e.name);
        GameTester t;
        // Marks the hub's first message as already shown, so that it does not open over the
        // screens under test.
        t.prefs().set("FirstTimeMessage_MainMenu", "1");
        game::testing::SampleOptions o;
        o.activeTournament =
            R"({"TournamentID": 77, "Entries": )" + e.entries + R"(, "EntryFee": )" + e.fee +
            R"(, "CurrentRound": 2, "WinsForFirst": 13, "StillActive": true,)"
            R"( "StartDate": "2026-12-27T10:00:00", "EntryCutoffDate": "2026-12-27T09:00:00",)"
            R"( "LastRoundTime": "2026-12-27T11:00:00"})";
        std::string entries;
        // Two results for the same tournament, one wrestler still active and one out, so that both
        // states are drawn with the extreme figures.
        for (int i = 0; i < 2; ++i)
            entries += std::string(i ? "," : "") +
                       R"({"TournamentResultID": 1, "TournamentID": 77, "WrestlerID": )" +
                       std::to_string(100 + i) + R"(, "ManagerID": "x", "Wins": )" + e.entryWins +
                       R"(, "WinsForFirst": 13, "CreditsWon": 0, "StillActive": )" + (i ? "false" : "true") +
                       R"(, "BracketNumber": 3})";
        o.tournamentResults = "[" + entries + "]";
        std::string reply = game::testing::SampleManagerReply(o);
        for (int i = 0; i < o.wrestlers; ++i) {
            // Built with the same options as the reply, because the record is found by its exact
            // text. If it did not occur, replace would throw and end the test.
            const std::string w = game::testing::SampleWrestlerJson(i, o);
            reply.replace(reply.find(w), w.size(), WithFigures(w, e));
        }
        t.loadToHub(reply);
        ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
        t.pump(500);

        // Each popup is opened, given 300 ms to draw its figures and removed before the next. No
        // text is compared; running through is the check.
        for (const game::WrestlerPtr& w : CurrentManager.Wrestlers) {
            auto popup =
                game::WrestlerDetailPopup::Open(w, true, {}, t.app().scenes().currentScene()->view());
            t.pump(300);
            popup->removeSelf();
            t.pump(0);
        }

        game::OpenScene(game::scene::Tournament, eng::SceneEffect::None, 0);
        t.pump(1000);

        // Chooses the list of top wrestlers, so it must be set before the screen opens.
        game::WorldOption = "Top";
        game::OpenScene(game::scene::WorldRankingsWrestlers, eng::SceneEffect::None, 0);
        t.pump(200);
        std::string rows;
        // The reply for this screen is made separately, so its records need the extreme figures
        // put in again.
        for (int i = 0; i < 2; ++i)
            rows += (i ? "," : "") + WithFigures(game::testing::SampleWrestlerJson(i, o), e);
        t.reply("GetWorldLeaders_TopWrestlers", "[" + rows + "]");
        t.pump(500);
        // These choices are global and outlive the tester, so they are reset before the next row
        // starts.
        game::WorldOption.reset();
        game::EpicRookie.reset();
    }
}

}  // namespace

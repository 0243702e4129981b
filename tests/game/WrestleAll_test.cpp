// Wrestle All: the list, the bulk request, at most four completion asks, the reload and the
// ways the wait ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/libs/GameState.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using namespace game;
using game::testing::GameTester;

namespace {

// These paths are the keys by which the tests count, answer and fail requests, so they must match
// what the game sends.
const char* kBulk = "/Wrestler/lookingForBulkMatch";
const char* kCompletion = "/Wrestler/lookingForCompletedBulkMatch";
const char* kLoad = "/api/manager?";

// The separator goes before each element except the first, so empty elements keep their place:
// {"a", "", ""} joined by "," gives "a,,". An empty list gives an empty string.
std::string join(const std::vector<std::string>& f, const std::string& sep) {
    std::string s;
    for (size_t i = 0; i < f.size(); ++i) s += (i ? sep : "") + f[i];
    return s;
}

// Builds one comma-separated line of 25 fields: ten leading ones, twelve times "50" and three at
// the end. The ninth field uses dashes and tildes inside, so it adds no comma that would shift the
// fields after it.
std::string wrestlerLine(const std::string& name) {
    std::vector<std::string> f = {
        name, "10", "4", "2", "28", "7", "100", "m", "3-2-1-{0.5~0~0~1}-{1~1~1~1}-1-22-2-61-1", "12.5"};
    for (int i = 0; i < 12; ++i) f.push_back("50");
    f.insert(f.end(), {"57", "WLWWL", "Someone"});
    return join(f, ",");
}

// A finished match as one entry of the completion answer (JSON).
std::string matchResultJson(const std::string& own) {
    // Eleven parts, empty ones included, since position tells them apart. The doubled backslashes
    // put the characters \r\n into the JSON as escapes, which become real line breaks when it is
    // parsed; raw line breaks are not allowed inside a JSON string.
    const std::string text = join({wrestlerLine(own), wrestlerLine("The Wall"), "", "", "0", "0",
                                   "0,a,10,b,5", "END", "0,0.5,-0.25", "", ""},
                                  "\\r\\n");
    // The text goes between the quotes unescaped, which works because neither the fixed parts nor
    // the names passed here contain a quote.
    return R"({"MatchDetails": ")" + text + R"(", "WrestlerID": 100, "WrestlerRanking": 60})";
}

// Brings the game to the screen with the first `wrestlers` of the sample's wrestlers listed. The
// number must not exceed the size of Wrestlers, or the end iterator runs past the list. A failed
// ASSERT in this void helper leaves the helper but not the calling test.
void open(GameTester& t, size_t wrestlers = 2) {
    t.loadToHub(game::testing::SampleManagerReply());
    ASSERT_EQ(t.scene(), "scenes.GameMainMenu");
    // The list is filled before the scene opens, so the scene finds it when it builds its rows.
    CurrentManager.WrestleAllList.assign(CurrentManager.Wrestlers.begin(),
                                         CurrentManager.Wrestlers.begin() + long(wrestlers));
    OpenScene("scenes.WrestleAll", eng::SceneEffect::SlideLeft, 300);
    // 400 ms outlasts the 300 ms slide, so the new scene is in place when it is checked.
    t.pump(400);
    ASSERT_EQ(t.scene(), "scenes.WrestleAll");
}

// WRESTLE, and the bulk request 100 ms later answered with the ids 12 and 13.
void wrestle(GameTester& t) {
    // The two pumps straddle the 100 ms delay: no request at 90 ms, exactly one at 110 ms.
    ASSERT_TRUE(t.tapImage("images/ButtonCircleMatches.png"));
    t.pump(90);
    EXPECT_EQ(t.requestCount(kBulk), 0u);
    t.pump(20);
    ASSERT_EQ(t.requestCount(kBulk), 1u);
    // The body is a JSON string, quotes included, holding the ids with a comma after each one.
    ASSERT_TRUE(t.reply(kBulk, R"("12,13,")"));
}

// Waits out the pause before the next ask and checks that it goes out on time, not before.
void expectAskAfter(GameTester& t, double waitMs, size_t asksSoFar) {
    // For a wait of 2600 ms nothing may have gone out at 2580 ms and one more ask must be out at
    // 2620 ms. The call uses up waitMs + 20 ms of game time and leaves the new ask unanswered for
    // the caller.
    t.pump(waitMs - 20);
    EXPECT_EQ(t.requestCount(kCompletion), asksSoFar);
    t.pump(40);
    ASSERT_EQ(t.requestCount(kCompletion), asksSoFar + 1);
}

}  // namespace

TEST(WrestleAllScreen, ListsTheWrestlersWithEnergyInYellowUnderTheExplanation) {
    GameTester t;
    open(t, 2);
    EXPECT_TRUE(t.findText("Wrestlers with Energy"));
    auto first = t.findText(CurrentManager.WrestleAllList[0]->WrestlerName);
    auto second = t.findText(CurrentManager.WrestleAllList[1]->WrestlerName);
    ASSERT_TRUE(first && second);
    // A smaller y is higher on the screen, so the rows keep the order of the list.
    EXPECT_LT(first->y, second->y);
    // High green with low blue tells yellow from white, whose blue would be high as well.
    EXPECT_GT(first->fill.g, 0.5f);
    EXPECT_LT(first->fill.b, 0.5f);
    // The third wrestler belongs to the manager but not to WrestleAllList, so a screen that listed
    // all of Wrestlers would fail here.
    EXPECT_FALSE(t.findText(CurrentManager.Wrestlers[2]->WrestlerName));
    EXPECT_TRUE(t.findText("BACK"));
    t.tester().screenshot("/tmp/matchC/wrestle-all.png");

    // BACK before WRESTLE: home, and nothing sent.
    ASSERT_TRUE(t.tapImage("images/ButtonCircleBack.png"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    EXPECT_EQ(t.requestCount(kBulk), 0u);
}

TEST(WrestleAllScreen, ThreeEmptyAnswersThenMatchesReachTheSummaryAfterTheReload) {
    GameTester t;
    open(t, 0);
    EXPECT_TRUE(t.findText("Wrestlers with Energy"));  // an empty list still shows the heading
    wrestle(t);
    EXPECT_FALSE(t.findText("Wrestlers with Energy"));
    EXPECT_TRUE(t.findText("Wrestling..."));
    t.tester().screenshot("/tmp/matchC/wrestle-all-waiting.png");

    expectAskAfter(t, 2600, 0);
    // The comma between the ids travels encoded as %2C. The URL is part of the failure message to
    // show what was sent instead.
    EXPECT_NE(t.lastUrl(kCompletion).find("IDList=12%2C13"), std::string::npos) << t.lastUrl(kCompletion);
    // `ask` equals the number of asks already sent when each pass begins. An empty list makes the
    // next ask due 3100 ms later, so after three passes four asks are out and the fourth is still
    // unanswered.
    for (size_t ask = 1; ask <= 3; ++ask) {
        ASSERT_TRUE(t.reply(kCompletion, "[]"));
        expectAskAfter(t, 3100, ask);
    }
    EXPECT_TRUE(t.logContains("Not Ready"));

    // A baseline taken now keeps loads made earlier, on the way to the hub, out of the check
    // below.
    const size_t loads = t.requestCount(kLoad);
    ASSERT_TRUE(t.reply(kCompletion, "[" + matchResultJson("Rex Thunder") + "]"));
    // The reload follows the matches after 100 ms: not yet at 90 ms, sent at 110 ms.
    t.pump(90);
    EXPECT_EQ(t.requestCount(kLoad), loads);
    t.pump(20);
    ASSERT_EQ(t.requestCount(kLoad), loads + 1);
    ASSERT_TRUE(t.reply(kLoad, game::testing::SampleManagerReply()));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.WrestleAllSummary");
    // Twenty seconds would hold several pauses of 3100 ms, so an ask still scheduled after the
    // summary opened would show in the count.
    t.pump(20000);
    EXPECT_EQ(t.requestCount(kCompletion), 4u);
}

TEST(WrestleAllScreen, FourEmptyAnswersEndOnTheConnectionErrorScreenWithNoFifthAsk) {
    GameTester t;
    open(t);
    wrestle(t);
    expectAskAfter(t, 2600, 0);
    for (size_t ask = 1; ask <= 3; ++ask) {
        ASSERT_TRUE(t.reply(kCompletion, "[]"));
        expectAskAfter(t, 3100, ask);
    }
    // The fourth empty answer ends the wait at once: the error screen is up within 400 ms, where
    // the earlier ones began another pause of 3100 ms.
    ASSERT_TRUE(t.reply(kCompletion, "[]"));
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.ServerError");
    // Ten seconds is more than three pauses, enough for a leftover timer to send a fifth ask.
    t.pump(10000);
    EXPECT_EQ(t.requestCount(kCompletion), 4u);
}

TEST(WrestleAllScreen, AnyFailedOrUnreadableAnswerEndsOnTheConnectionErrorScreen) {
    struct Case {
        const char* name;
        std::string bulk;        // "" : the transfer fails
        std::string completion;  // "-": not reached; "": the transfer fails
        std::string load = "-";  // "": the transfer fails
    };
    // Each row fails at one step and lets the steps before it succeed. The bulk answers 12 and
    // null are valid JSON but not strings; the completion answer null is valid JSON but not a
    // list.
    const std::vector<Case> cases = {
        {"bulk transfer", "", "-"},
        {"bulk answer that is no text", "12", "-"},
        {"bulk answer null", "null", "-"},
        {"completion transfer", R"("12,")", ""},
        {"completion answer that is no list", R"("12,")", "null"},
        {"completion answer that is not JSON", R"("12,")", "<html>busy</html>"},
        {"reload transfer", R"("12,")", "[" + matchResultJson("Rex Thunder") + "]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTester t;  // a fresh game per case
        open(t);
        ASSERT_TRUE(t.tapImage("images/ButtonCircleMatches.png"));
        // 110 ms takes the game past the 100 ms delay, so the bulk request is out and can be
        // answered or failed.
        t.pump(110);
        if (c.bulk.empty())
            ASSERT_TRUE(t.failRequest(kBulk));
        else
            ASSERT_TRUE(t.reply(kBulk, c.bulk));
        // The first ask is due 2600 ms after the bulk answer, so at 2700 ms it is out, or shown
        // not to be coming.
        t.pump(2700);
        if (c.completion == "-") {
            EXPECT_EQ(t.requestCount(kCompletion), 0u);
        } else if (c.completion.empty()) {
            ASSERT_TRUE(t.failRequest(kCompletion));
        } else {
            ASSERT_TRUE(t.reply(kCompletion, c.completion));
        }
        // Past the 100 ms before the reload, which goes out in the last case, the one whose
        // completion answer holds a match.
        t.pump(110);
        if (c.load != "-") {
            ASSERT_TRUE(t.failRequest(kLoad));
        }
        t.pump(400);
        EXPECT_EQ(t.scene(), "scenes.ServerError");
        t.pump(10000);
        // At most one covers both groups: no ask where the bulk request failed, one where the
        // failure came later, and no retry in either.
        EXPECT_LE(t.requestCount(kCompletion), 1u);
    }
}

TEST(WrestleAllScreen, TheOverlayBlocksTheScreenAndTheBackKeyStopsEveryLaterAsk) {
    GameTester t;
    open(t);
    wrestle(t);
    // BACK lies under the overlay now.
    t.tapImage("images/ButtonCircleBack.png");
    // The tap's result is left unchecked, since it is meant to hit the overlay. 400 ms would be
    // enough to reach the hub, as it is in the first test, so staying on this scene shows that
    // BACK did not get the touch.
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.WrestleAll");
    // The 400 ms just spent count towards the 2600 ms wait, so they are taken off.
    expectAskAfter(t, 2600 - 400, 0);
    ASSERT_TRUE(t.reply(kCompletion, "[]"));
    // The key comes 500 ms into the pause of 3100 ms, while the second ask is still waiting to go
    // out.
    t.pump(500);

    t.tester().key("back");
    t.pump(400);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
    const size_t loads = t.requestCount(kLoad);
    t.pump(20000);
    EXPECT_EQ(t.requestCount(kCompletion), 1u);
    EXPECT_EQ(t.requestCount(kLoad), loads);
    EXPECT_EQ(t.scene(), "scenes.GameMainMenu");
}

TEST(WrestleAllScreen, TheBackKeyBeforeAPendingAskOrReloadGoesOutStopsIt) {
    // Between an answer and the next request there are 100 ms; leaving in them sends nothing.
    struct Case {
        const char* name;
        const char* completion;  // the answer that makes the next request due
        const char* next;        // the request that must not go out
    };
    // The null completion marks the case whose answer has to be built at run time from
    // matchResultJson; the loop puts it in.
    const Case cases[] = {{"ask", "[]", kCompletion}, {"reload", nullptr, kLoad}};
    for (const Case& c : cases) {
        GameTester t;
        open(t);
        wrestle(t);
        expectAskAfter(t, 2600, 0);
        const std::string answer = c.completion ? c.completion : "[" + matchResultJson("Alpha") + "]";
        const size_t before = t.requestCount(c.next);
        ASSERT_TRUE(t.reply(kCompletion, answer)) << c.name;
        // After the empty answer the key comes at 2960 ms, with the ask due at 3100 ms. After the
        // match it comes at 10 ms, with the reload due at 100 ms.
        if (c.completion) t.pump(3000 - 50);  // the next ask is due 100 ms from here
        t.pump(10);
        t.tester().key("back");
        // One second passes the due time in both cases and also finishes the slide to the hub.
        t.pump(1000);
        EXPECT_EQ(t.scene(), "scenes.GameMainMenu") << c.name;
        EXPECT_EQ(t.requestCount(c.next), before) << c.name;
    }
}

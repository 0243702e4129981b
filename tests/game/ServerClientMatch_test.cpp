// The match request and its result poll.
#include "ServerClientFixture.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"

using namespace game;

namespace {

// The request and its poll both end in this one event, so a count of 0 means the chain is still
// running.
const char* kMatch = "WrestlerCompletedMatchNetworkListener_Completed";
const char* kPoll = "/wrestler/lookingForCompletedMatch";
// An answer ends the polling once it parses to an object. This one also has the MatchResult that
// makes the end a success.
const char* kFinished = R"({"MatchResult":{"MatchDetails":"text","WrestlerID":42,"WrestlerRanking":12}})";

}  // namespace

// Signs in and starts counting the event before each test, so a test body begins with the request
// itself.
class MatchPollTest : public ServerClientTest {
  protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        signIn();
        count(kMatch);
    }
    // Runs the pending poll timer and answers the poll it sends.
    int pollAndAnswer(const std::string& body, bool fail = false) {
        // The timer must run first, because the poll is sent only when it fires. The delay is
        // handed back so that tests can check the schedule.
        int delay = runTimer();
        long i = http.findPending(kPoll);
        // ASSERT macros need a function returning void, so a missing poll is only recorded as a
        // failure here.
        EXPECT_GE(i, 0);
        if (fail)
            http.fail(i);
        else
            http.reply(i, body);
        return delay;
    }
};

TEST_F(MatchPollTest, RequestAddressAndAnswersThatStartNoPoll) {
    // The arguments go out as sponsorship, wrestler card and manager card, with negative and zero
    // values sent unchanged.
    WrestlerLookingForMatch(-5, 11, 0);
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().url,
              "http://game.test/api/wrestler/lookingForMatch2?ManagerID=M1&WrestlerID=42&SponsorshipID=-5&"
              "WrestlerCardID=11&ManagerCardID=0");
    // A negative number is an answer, not a failed transfer: the event comes at once, the flag
    // stays clear and the text is stored for the caller to read.
    http.reply(0, "-3");
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.LookingForMatchID, "-3");
    EXPECT_TRUE(timers.empty());

    // Only a text that is a positive number as a whole starts a poll. "12abc" would slip through a
    // parser that stops at the first letter, and the quoted 812 through one that strips quotes.
    for (const char* answer : {"0", "-1", "abc", "", "12abc", "\"812\"", "1e-400x"}) {
        SCOPED_TRACE(answer);
        events.clear();
        WrestlerLookingForMatch(0, 0, 0);
        http.reply(-1, answer);
        EXPECT_EQ(events[kMatch], 1);
        EXPECT_EQ(CurrentManager.LookingForMatchID, answer);
        EXPECT_TRUE(timers.empty());
    }
}

TEST_F(MatchPollTest, RequestTransferFailure) {
    // Set beforehand to show that a failed transfer leaves the earlier ID in place.
    CurrentManager.LookingForMatchID = "7";
    WrestlerLookingForMatch(0, 0, 0);
    http.fail();
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.LookingForMatchID, "7");
    EXPECT_TRUE(timers.empty());
    EXPECT_EQ(log.back(), "WrestlerLookingForMatchNetworkListener.Error");
}

// Follows one chain to success: 812 starts it, "null" and unparsable text each lead to another
// poll, and the third answer delivers the match and the only event.
TEST_F(MatchPollTest, MatchReadyAtTheThirdPoll) {
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(0, "812");
    EXPECT_EQ(events[kMatch], 0);
    EXPECT_EQ(log.back(), "WrestlerLookingForMatchNetworkListener.RESPONSE: 812");
    ASSERT_EQ(timers.size(), 1u);
    int first = pollAndAnswer("null");
    // The first delay is checked only against a range, above 4000 and up to 8000, while the later
    // ones must be exactly 2000.
    EXPECT_GT(first, 4000);
    EXPECT_LE(first, 8000);
    const auto& poll = http.requests()[1];
    EXPECT_EQ(poll.method, "POST");
    EXPECT_EQ(poll.url,
              "http://game.test/api/wrestler/lookingForCompletedMatch?WrestlerID=42&LookingForMatchID=812");
    EXPECT_EQ(log.back(), "WrestlerLookingForCompletedMatchListener.RESPONSE: null");
    EXPECT_EQ(pollAndAnswer("not json"), 2000);
    EXPECT_EQ(events[kMatch], 0);
    EXPECT_EQ(pollAndAnswer(kFinished), 2000);
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_FALSE(errorAtEvent[kMatch]);
    // Unusable answers count as checks too: "null", "not json" and the finished one make 3.
    EXPECT_EQ(MatchCheckCount, 3);
    ASSERT_TRUE(CurrentManager.LastMatchHistory);
    EXPECT_EQ(CurrentManager.LastMatchHistory->MatchDetails, "text");
    EXPECT_EQ(CurrentManager.LookingForMatchID, "812");
    EXPECT_TRUE(timers.empty());
}

// The polling gives up after eight answers without a result. The eighth leaves no timer behind and
// raises the event with the flag set, so a waiting caller is released.
TEST_F(MatchPollTest, EightEmptyAnswersEndAsAFailure) {
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(0, "812");
    for (int i = 0; i < 8; ++i) pollAndAnswer("null");
    EXPECT_EQ(http.requests().size(), 9u);  // the request and eight polls
    EXPECT_TRUE(timers.empty());
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.LookingForMatchID, "812");
    EXPECT_FALSE(CurrentManager.LastMatchHistory);
}

// A failed transfer in mid-chain neither raises the event nor leaves the flag set. Here it is the
// fifth poll, and the sixth still brings the match.
TEST_F(MatchPollTest, AFailedPollIsRetriedSilently) {
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(0, "812");
    for (int i = 0; i < 4; ++i) pollAndAnswer("null");
    pollAndAnswer("", true);
    EXPECT_EQ(log.back(), "WrestlerLookingForCompletedMatchListener.Error Couldn't connect to server");
    EXPECT_EQ(events[kMatch], 0);
    pollAndAnswer(kFinished);
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_TRUE(CurrentManager.LastMatchHistory);
}

TEST_F(MatchPollTest, AServerFailurePageIsNeitherAMatchIdNorAFinishedMatch) {
    CurrentManager.LookingForMatchID = "7";
    WrestlerLookingForMatch(0, 0, 0);
    // The body alone would pass as a match ID, so the status has to be checked before the body is
    // read or stored.
    http.reply(0, "812", 500);
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.LookingForMatchID, "7");
    EXPECT_TRUE(timers.empty());

    // A poll answered by one is retried like a failed transfer.
    events.clear();
    WrestlerLookingForMatch(0, 0, 0);
    http.replyTo("lookingForMatch2", "812");
    runTimer();
    http.reply(http.findPending(kPoll), kFinished, 503);
    EXPECT_EQ(events[kMatch], 0);
    EXPECT_FALSE(CurrentManager.LastMatchHistory);
    // The one waiting timer is the retry.
    EXPECT_EQ(timers.size(), 1u);
}

// An object without MatchResult ends the chain at the first poll, unlike "null", which would be
// polled again.
TEST_F(MatchPollTest, AFinishedAnswerWithoutItsMatchIsAFailure) {
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(0, "812");
    pollAndAnswer(R"({"Other":1})");
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_FALSE(CurrentManager.LastMatchHistory);
    EXPECT_TRUE(timers.empty());
}

// The poll has to use the wrestler ID taken when the request was made. Reading it from
// CurrentWrestler at poll time would fail here, since the reload leaves none.
TEST_F(MatchPollTest, PollSurvivesAReloadOfTheRecord) {
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(0, "812");
    LoadManagerDetailsFromServer();  // empties the record: no CurrentWrestler now
    http.replyTo("/manager?", R"({"Manager":{"ManagerName":"Me"}})");
    pollAndAnswer(kFinished);
    EXPECT_EQ(http.requests().back().url,
              "http://game.test/api/wrestler/lookingForCompletedMatch?WrestlerID=42&LookingForMatchID=812");
    EXPECT_EQ(events[kMatch], 1);
    EXPECT_TRUE(CurrentManager.LastMatchHistory);
}

TEST_F(MatchPollTest, ANewerRequestSupersedesTheRunningPoll) {
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(0, "812");
    ASSERT_EQ(timers.size(), 1u);  // the old chain's first poll is due

    auto other = std::make_shared<Wrestler>();
    other->WrestlerID = 43;
    CurrentManager.CurrentWrestler = other;
    WrestlerLookingForMatch(0, 0, 0);
    runTimer();  // the old chain's timer sends nothing now
    // findPending gives -1 when no unanswered request matches.
    EXPECT_EQ(http.findPending(kPoll), -1);
    http.replyTo("lookingForMatch2", "900");
    pollAndAnswer("null");
    EXPECT_EQ(http.requests().back().url,
              "http://game.test/api/wrestler/lookingForCompletedMatch?WrestlerID=43&LookingForMatchID=900");
    // The count belongs to the new chain: the old timer that fired without a poll is not in it.
    EXPECT_EQ(MatchCheckCount, 1);
    pollAndAnswer(kFinished);
    EXPECT_EQ(events[kMatch], 1);
}

// Covers both places where an old chain can still be answered, its poll and its first request.
// Neither may store anything, raise the event, count a check or start a timer.
TEST_F(MatchPollTest, AnswersOfASupersededChainAreIgnored) {
    // An old poll in flight when the new request starts.
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(0, "812");
    runTimer();
    long oldPoll = http.findPending(kPoll);
    ASSERT_GE(oldPoll, 0);
    // An old request whose first answer comes late.
    WrestlerLookingForMatch(0, 0, 0);
    // Looked up before the next request goes out, while it is the only unanswered one with this
    // path.
    long lateRequest = http.findPending("lookingForMatch2");
    WrestlerLookingForMatch(0, 0, 0);
    http.reply(oldPoll, kFinished);
    http.reply(lateRequest, "-3");
    EXPECT_EQ(events[kMatch], 0);
    // Still the ID from the first chain, so the late "-3" was not stored.
    EXPECT_EQ(CurrentManager.LookingForMatchID, "812");
    EXPECT_FALSE(CurrentManager.LastMatchHistory);
    EXPECT_EQ(MatchCheckCount, 0);
    EXPECT_TRUE(timers.empty());

    // The newest request is the only one left unanswered, and it still works after the stale
    // answers were dropped.
    http.replyTo("lookingForMatch2", "-3");
    EXPECT_EQ(events[kMatch], 1);
}

// The manager load and the recruit hire that ends in one.
#include "ServerClientFixture.h"
#include "engine/display/DisplayObject.h"
#include "game/libs/ManagerWebFunctions.h"

using namespace game;

namespace {

// Bus event that the tests here count. It goes out when a load ends, whether the load worked or
// failed, so the count is checked together with ServerError.
const char* kLoad = "LoadManagerDetailsNetworkListener_Completed";

// The rows are mixed on purpose. The cards of wrestlers 1 and 2 alternate, card 13 names wrestler
// 99 who is not listed, the friends are out of ranking order, and InstantRecoveries is left out.
// Reordering or completing the rows would weaken the checks in LoadRebuildsTheRecord.
const char* kFullReply = R"({
  "Manager": {"ManagerID": "M1", "ManagerName": "Me", "Credits": 1200, "Bucks": 3, "QuorvaneEnergy": 1,
              "TrainerLevel": 2, "MaxWrestlers": 5, "Rookie": true, "RatedApp": false, "RecoveryID": "R"},
  "MinimumClientVersion": 1.47,
  "Meta": "db=ok",
  "Wrestlers": [{"WrestlerID": 1, "WrestlerName": "A", "Picture": "pa"},
                {"WrestlerID": 2, "WrestlerName": "B", "Picture": "pb"}],
  "AllWrestlerCards": [{"WrestlerCardID": 10, "WrestlerID": 1, "CardType": 2},
                       {"WrestlerCardID": 11, "WrestlerID": 2, "CardType": 3},
                       {"WrestlerCardID": 12, "WrestlerID": 1, "CardType": 1},
                       {"WrestlerCardID": 13, "WrestlerID": 99, "CardType": 3}],
  "AllManagerCards": [{"ManagerCardID": 5, "CardType": 6, "CardQuality": 2, "Params": 3}],
  "AllManagerFriends": [{"ManagerName": "Five", "Ranking": 5}, {"ManagerName": "Two", "Ranking": 2},
                        {"ManagerName": "Me", "Ranking": 9, "WeeklyCredits": 40}],
  "ManagerEvents": [{"ManagerEventID": 4, "EventID": 8, "Details": "900,3", "EventDate": "2025-12-28T00:00:00"}],
  "ActiveTournament": {"TournamentID": 3, "CurrentRound": 1, "StillActive": true, "WinsForFirst": 13,
                       "StartDate": "2025-12-29T00:00:00", "EntryCutoffDate": "2025-12-28T12:00:00"},
  "TournamentResults": [{"TournamentResultID": 8, "WrestlerID": 1, "BracketNumber": 77, "StillActive": true}],
  "RecruitedWrestlerCount": 4,
  "ServerDateTime": "2025-12-28T10:00:00"
})";

}  // namespace

// The record is wiped when the request is sent, not when the reply comes, so code that runs in
// between must cope with a null CurrentWrestler and an empty Wrestlers list.
TEST_F(ServerClientTest, LoadEmptiesTheRecordAtOnceAndSendsTheAccountKey) {
    signIn();
    CurrentManager.Credits = 50;
    count(kLoad);
    ManagerID = "dev ice&1";
    LoadManagerDetailsFromServer();
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
    EXPECT_TRUE(CurrentManager.Wrestlers.empty());
    EXPECT_EQ(CurrentManager.Credits, 0);
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(last().method, "GET");
    // The key comes from the global ManagerID, not from the "M1" that signIn() put in the record.
    // It must be escaped: a raw & would end the parameter and cut the key to "dev ice".
    EXPECT_EQ(last().url, "http://game.test/api/manager?ManagerID=dev%20ice%261&AppVersion=1.4.7");
    EXPECT_EQ(events[kLoad], 0);
}

TEST_F(ServerClientTest, LoadRebuildsTheRecord) {
    count(kLoad);
    LoadManagerDetailsFromServer();
    http.reply(0, kFullReply);
    EXPECT_EQ(events[kLoad], 1);
    const Manager& m = CurrentManager;
    EXPECT_FALSE(m.ServerError);
    EXPECT_EQ(m.ManagerID, "M1");
    EXPECT_EQ(m.ManagerName, "Me");
    EXPECT_EQ(m.Credits, 1200);
    EXPECT_EQ(m.InstantRecoveries, 0);  // absent: 0
    EXPECT_EQ(m.RatedApp, false);
    EXPECT_EQ(m.MinimumClientVersion, 1.47);
    EXPECT_EQ(m.Meta, "db=ok");
    EXPECT_FALSE(m.CanWrestleAll);
    EXPECT_EQ(m.ServerDateTime, "2025-12-28T10:00:00");
    EXPECT_EQ(m.RecruitedWrestlerCount, 4);
    ASSERT_EQ(m.ManagerCards.size(), 1u);
    EXPECT_EQ(m.ManagerCards[0].ManagerCardID, 5);
    ASSERT_EQ(m.ManagerEvents.size(), 1u);
    EXPECT_EQ(m.ManagerEvents[0].Details, "900,3");
    ASSERT_TRUE(m.ActiveTournament);
    EXPECT_EQ(m.ActiveTournament->TournamentID, 3);
    EXPECT_EQ(m.ActiveTournamentDetails.State, "Started");
    EXPECT_TRUE(m.ActiveTournamentDetails.HasStarted);
    // From ServerDateTime, 10:00 on the 28th, to StartDate, midnight on the 29th, is 14 hours,
    // counted in seconds: 50400. The fixture's clock already stands past StartDate, so the value
    // has to come from the server's time.
    EXPECT_EQ(m.ActiveTournamentDetails.StartInMinutes, 14 * 3600);
    ASSERT_EQ(m.TournamentResults.size(), 1u);
    EXPECT_EQ(m.TournamentResults[0].BracketNumber, 77);
    // This is the fixture's fixed wall clock, 3661 seconds past midnight, and not the
    // ServerDateTime of the reply.
    EXPECT_EQ(LastGrabTime, "2026-01-01T01:01:01Z");

    // Cards regrouped in list order; the card of an unknown wrestler is attached to nobody.
    ASSERT_EQ(m.Wrestlers.size(), 2u);
    // The list itself can be absent, so it is asserted before it is dereferenced.
    ASSERT_TRUE(m.Wrestlers[0]->WrestlerCards);
    ASSERT_EQ(m.Wrestlers[0]->WrestlerCards->size(), 2u);
    EXPECT_EQ(m.Wrestlers[0]->WrestlerCards->at(0).WrestlerCardID, 10);
    EXPECT_EQ(m.Wrestlers[0]->WrestlerCards->at(1).WrestlerCardID, 12);
    ASSERT_TRUE(m.Wrestlers[1]->WrestlerCards);
    ASSERT_EQ(m.Wrestlers[1]->WrestlerCards->size(), 1u);
    EXPECT_EQ(m.Wrestlers[1]->WrestlerCards->at(0).WrestlerCardID, 11);

    // Friends sorted by ranking, own place among them.
    ASSERT_EQ(m.AllManagerFriends.size(), 3u);
    EXPECT_EQ(m.AllManagerFriends[0].Ranking, 2);
    EXPECT_EQ(m.AllManagerFriends[1].Ranking, 5);
    EXPECT_EQ(m.AllManagerFriends[2].Ranking, 9);
    // A place in the sorted list counted from 1, not the Ranking value: rankings 5, 2, 9 sort to
    // 2, 5, 9, and the row named "Me" with ranking 9 is third.
    EXPECT_EQ(m.FriendsListRanking, 3);
}

// With no card to attach, the list is never created, so WrestlerCards tests false instead of being
// an empty list. Readers have to check it before use.
TEST_F(ServerClientTest, LoadOfAWrestlerWithoutCardsLeavesHisListAbsent) {
    LoadManagerDetailsFromServer();
    http.reply(0, R"({"Manager":{"ManagerName":"Me"},"Wrestlers":[{"WrestlerID":1}],"AllWrestlerCards":[]})");
    ASSERT_EQ(CurrentManager.Wrestlers.size(), 1u);
    EXPECT_FALSE(CurrentManager.Wrestlers[0]->WrestlerCards);
}

// For these two names the load copies the manager fields, MinimumClientVersion and Meta, then
// stops. It still counts as a success: the event goes out once and ServerError stays false.
TEST_F(ServerClientTest, LoadStopsEarlyForNewAndDisabledAccounts) {
    for (const char* name : {"CREATE_NEW", "DISABLED"}) {
        SCOPED_TRACE(name);
        // Run by hand so that the second name starts afresh: the fake client is emptied, which
        // keeps reply index 0 valid, and LastGrabTime and the event counts are reset. It has to
        // come before count(), because it re-initialises the broadcaster and drops the counters.
        SetUp();
        count(kLoad);
        LoadManagerDetailsFromServer();
        http.reply(0, std::string(R"({"Manager":{"ManagerName":")") + name +
                          R"(","Credits":7},"MinimumClientVersion":1.5,"Meta":"m",
              "Wrestlers":[{"WrestlerID":1}],"AllManagerFriends":[{"ManagerName":"a"},{"ManagerName":"b"}],
              "ServerDateTime":"2025-12-28T10:00:00"})");
        EXPECT_EQ(events[kLoad], 1);
        EXPECT_FALSE(CurrentManager.ServerError);
        EXPECT_EQ(CurrentManager.ManagerName, name);
        EXPECT_EQ(CurrentManager.Credits, 7);
        EXPECT_EQ(CurrentManager.MinimumClientVersion, 1.5);
        EXPECT_EQ(CurrentManager.Meta, "m");
        EXPECT_FALSE(CurrentManager.CanWrestleAll);
        EXPECT_TRUE(CurrentManager.Wrestlers.empty());
        EXPECT_TRUE(CurrentManager.AllManagerFriends.empty());
        // The reply does carry a ServerDateTime, but it is read only after the early stop, and
        // LastGrabTime is not stamped either.
        EXPECT_EQ(CurrentManager.ServerDateTime, "");
        EXPECT_EQ(LastGrabTime, "");
    }
}

// The own row is found by matching ManagerName, and -99 stands for no place. A list holding
// nothing but the own row also gives -99, while in "own row first" ranking 3 sorts ahead of 7 and
// gives place 1.
TEST_F(ServerClientTest, FriendsListRanking) {
    struct Case {
        const char* name;
        const char* friends;
        int ranking;
    };
    const Case cases[] = {
        {"own row alone", R"([{"ManagerName":"Me","Ranking":1}])", -99},
        {"no rows", "[]", -99},
        {"no own row", R"([{"ManagerName":"A","Ranking":1},{"ManagerName":"B","Ranking":2}])", -99},
        {"own row first", R"([{"ManagerName":"B","Ranking":7},{"ManagerName":"Me","Ranking":3}])", 1},
        {"absent list", "null", -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadManagerDetailsFromServer();
        // Each pass adds a request to the same fake client, so a fixed index would fit only the
        // first pass; -1 answers the one just sent.
        http.reply(-1,
                   std::string(R"({"Manager":{"ManagerName":"Me"},"AllManagerFriends":)") + c.friends + "}");
        EXPECT_EQ(CurrentManager.FriendsListRanking, c.ranking);
    }
}

// Portraits are kept by WrestlerID across loads, although the record itself is rebuilt each time.
TEST_F(ServerClientTest, PortraitsAreMadeOncePerWrestlerForTheRun) {
    std::vector<std::string> made;
    // The factory holds a reference to the local vector. TearDown resets the factory, so it cannot
    // be called from a later test once the vector is gone.
    WrestlerPictureFactory = [&made](const std::string& picture) {
        made.push_back(picture);
        return std::shared_ptr<eng::DisplayObject>(eng::Group::create());
    };
    LoadManagerDetailsFromServer();
    http.reply(-1, kFullReply);
    EXPECT_EQ(made, (std::vector<std::string>{"pa", "pb"}));
    auto first = WrestlerPictures.at(1);

    LoadManagerDetailsFromServer();
    http.reply(-1, R"({"Manager":{"ManagerName":"Me"},
        "Wrestlers":[{"WrestlerID":1,"Picture":"changed"},{"WrestlerID":3,"Picture":"pc"},{"Picture":"no id"}]})");
    // Only wrestler 3 is new. Wrestler 1 keeps his portrait although his Picture is now "changed",
    // and the row without a WrestlerID gets none.
    EXPECT_EQ(made, (std::vector<std::string>{"pa", "pb", "pc"}));
    // Compares pointers, so a rebuilt portrait that merely looks the same would fail.
    EXPECT_EQ(WrestlerPictures.at(1), first);
    EXPECT_EQ(WrestlerPictures.size(), 3u);  // 2 stays though he is no longer listed
}

// SetUp leaves the factory null. The load must skip the portraits and still fill the wrestler
// list.
TEST_F(ServerClientTest, WithoutAPortraitFactoryNoPortraitIsStored) {
    LoadManagerDetailsFromServer();
    http.reply(-1, kFullReply);
    EXPECT_TRUE(WrestlerPictures.empty());
    EXPECT_EQ(CurrentManager.Wrestlers.size(), 2u);
}

TEST_F(ServerClientTest, LoadFailuresLeaveAnEmptyRecordWithTheFlag) {
    count(kLoad);
    LoadManagerDetailsFromServer();
    http.fail();
    EXPECT_EQ(events[kLoad], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(LastGrabTime, "");
    EXPECT_NE(std::find(log.begin(), log.end(), "Error"), log.end());

    // Covers valid JSON of the wrong shape, text that is not JSON, an empty body, and a Manager
    // that is null, a string or missing. All of them must end like a lost connection: one event,
    // the flag set and no name.
    for (const char* reply : {"null", "not json", "[]", "\"Me\"", R"({"Manager":null})",
                              R"({"Manager":"Me"})", R"({"Wrestlers":[]})", ""}) {
        SCOPED_TRACE(reply);
        // Resets only the tally; the listener added by count() stays registered, so each reply is
        // expected to bring it back to 1.
        events.clear();
        LoadManagerDetailsFromServer();
        http.reply(-1, reply);
        EXPECT_EQ(events[kLoad], 1);
        EXPECT_TRUE(CurrentManager.ServerError);
        EXPECT_EQ(CurrentManager.ManagerName, "");
    }
}

// A 503 fails even though its body is a valid record, while a 404 with the same body is loaded.
// The status is therefore checked for server errors only, and otherwise the body decides.
TEST_F(ServerClientTest, A5xxLoadIsAFailureAndA4xxIsLoadedLikeAnyOtherReply) {
    count(kLoad);
    LoadManagerDetailsFromServer();
    http.reply(0, R"({"Manager":{"ManagerName":"Me"}})", 503);
    EXPECT_EQ(events[kLoad], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.ManagerName, "");
    EXPECT_EQ(LastGrabTime, "");

    LoadManagerDetailsFromServer();
    http.reply(-1, R"({"Manager":{"ManagerName":"Me"}})", 404);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.ManagerName, "Me");
    // Absent lists are empty and no tournament is on.
    EXPECT_TRUE(CurrentManager.Wrestlers.empty());
    EXPECT_FALSE(CurrentManager.ActiveTournament);
    EXPECT_EQ(CurrentManager.ActiveTournamentDetails.State, "None");
    EXPECT_EQ(CurrentManager.FriendsListRanking, -99);
}

// Replies are not matched to the newest request. The older request is answered last here and
// overwrites "Second", and each reply sends its own event.
TEST_F(ServerClientTest, TwoLoadsInFlightTheLastReplyDecides) {
    count(kLoad);
    LoadManagerDetailsFromServer();
    LoadManagerDetailsFromServer();
    http.reply(1, R"({"Manager":{"ManagerName":"Second"}})");
    http.reply(0, R"({"Manager":{"ManagerName":"First"}})");
    EXPECT_EQ(events[kLoad], 2);
    EXPECT_EQ(CurrentManager.ManagerName, "First");
}

// A refused hire reports through the load event with ServerError set, so a listener must read the
// flag. Unlike a load, the request carries the record's ManagerID, "M1".
TEST_F(ServerClientTest, HireRefusedKeepsTheRecord) {
    signIn();
    CurrentManager.Credits = 99;
    count(kLoad);
    ManagerHireRecruit("Rook Ie");
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().url,
              "http://game.test/api/RecruitController/HireRecruit?ManagerID=M1&RecruitName=Rook%20Ie");
    http.reply(0, "false");
    EXPECT_EQ(events[kLoad], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.Credits, 99);
    EXPECT_TRUE(CurrentManager.CurrentWrestler);
    // Still one request: a refusal does not start the reload, which is why Credits and
    // CurrentWrestler survive.
    EXPECT_EQ(http.requests().size(), 1u);
    // The address is logged with the account key hidden.
    EXPECT_NE(
        std::find(
            log.begin(), log.end(),
            "http://game.test/api/RecruitController/HireRecruit?ManagerID=********&RecruitName=Rook%20Ie"),
        log.end());

    ManagerHireRecruit("Rook");
    http.fail();
    EXPECT_EQ(events[kLoad], 2);
    EXPECT_TRUE(CurrentManager.ServerError);
}

// An accepted hire sends no event of its own. It starts a load, and the single event comes with
// that load's reply, so a listener sees the new wrestler list already in place.
TEST_F(ServerClientTest, HireAcceptedEndsWithTheReload) {
    signIn();
    count(kLoad);
    ManagerHireRecruit("Rook");
    // The body here includes the quotation marks, so it differs from the bare false that means
    // refusal.
    http.reply(0, "\"false\"");  // anything but the bare text is success
    EXPECT_EQ(events[kLoad], 0);
    EXPECT_FALSE(CurrentManager.CurrentWrestler);  // the reload emptied the record
    ASSERT_EQ(http.requests().size(), 2u);
    // The reload goes out under the global ManagerID set by the fixture, not the "M1" used for the
    // hire.
    EXPECT_EQ(last().url, "http://game.test/api/manager?ManagerID=device-key&AppVersion=1.4.7");
    http.reply(1, R"({"Manager":{"ManagerName":"Me"},"Wrestlers":[{"WrestlerID":1},{"WrestlerID":2}]})");
    EXPECT_EQ(events[kLoad], 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.Wrestlers.size(), 2u);
}

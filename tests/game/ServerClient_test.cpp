// The server operations through their public functions, against the fake web client.
#include "ServerClientFixture.h"
#include "game/libs/CardWebFunctions.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"

using namespace game;

namespace {

// Expected addresses are compared as whole strings, so a renamed, missing or reordered parameter
// fails the test.
const std::string kApi = "http://game.test/api";
// Lets the captureless lambdas of the table reach the record as it is when they run, not as it was
// when the table was built.
Manager& M = CurrentManager;

// One row per operation: what it sends, the reply it stores, and its refusal.
struct OperationCase {
    // Goes into the trace, so that a failure inside the shared loop names its row.
    const char* name;
    // Runs up to four times, each time after a new SetUp and signIn. It therefore has to set
    // whatever the operation reads from the record, such as RecoveryID or PackTypePurchased, by
    // itself.
    std::function<void()> call;
    const char* method;
    // Written as it is sent, with the arguments already encoded: "Big Al" appears as Big%20Al.
    std::string address;  // after the API base
    // Not unique to a row: the world leader operations all share one event.
    const char* event;
    // Used twice: as a normal reply it must succeed, and with status 500 the same text must count
    // as a failure.
    std::string reply;
    // Called only in the success pass, after the event. An ASSERT inside it leaves just the
    // lambda, and the loop goes on.
    std::function<void()> expectStored;
    // Left empty for rows that have no refusing reply to check, which skips the fourth pass.
    std::optional<std::string> refusal;  // a reply that must set ServerError
};

// The values of each row are matched to the fields of OperationCase by position, so a new field
// has to be added in the same place in the rows.
std::vector<OperationCase> operationCases() {
    return {
        {"CreateManager", [] { ServiceCreateManager("Big Al"); }, "POST",
         "/ManagerController/CreateManager2?ManagerName=Big%20Al&ManagerID=device-key",
         "ServerCreateManagerListener_Completed", "false", [] { EXPECT_EQ(M.UniqueName, false); },
         std::nullopt},
        {"UseStaffCard", [] { ServiceUseStaffCard(77); }, "POST",
         "/ManagerPackController/UseStaffCard?ManagerID=M1&ManagerCardID=77",
         "UseStaffCardNetworkListener_Completed",
         R"({"TrainerLevel":2,"RecruiterLevel":1,"ScoutLevel":4,"TrainerExpiry":"2026-02-01T00:00:00",
             "RecruiterExpiry":"r","ScoutExpiry":"s","Credits":5})",
         [] {
             EXPECT_EQ(M.TrainerLevel, 2);
             EXPECT_EQ(M.ScoutLevel, 4);
             EXPECT_EQ(M.TrainerExpiry, "2026-02-01T00:00:00");
             EXPECT_EQ(M.ScoutExpiry, "s");
             // The reply does carry Credits 5, which is there to be ignored.
             EXPECT_EQ(M.Credits, 0);  // nothing else of the record changes
         },
         "true"},
        {"GetWrestlersFromManager", [] { ServiceGetWrestlersFromManager("Jo & Co"); }, "GET",
         "/ManagerController/GetWrestlersFromManager?ManagerName=Jo%20%26%20Co",
         "ServerGetWrestlersFromManagerListener_Completed", R"([{"WrestlerName":"Zed","WrestlerID":5}])",
         [] {
             // Presence and size are asserted first, since reading element 0 of an absent list
             // would be undefined behaviour.
             ASSERT_TRUE(M.WrestlersFromManager);
             ASSERT_EQ(M.WrestlersFromManager->size(), 1u);
             EXPECT_EQ(M.WrestlersFromManager->at(0)->WrestlerName, "Zed");
         },
         "[]"},
        {"AddFriend",
         [] {
             // Has to equal the second name in the reply, so that the player's own place in the
             // list can be found.
             M.ManagerName = "Me";
             ServiceAddFriend("Pal");
         },
         "POST", "/ManagerController/AddFriendByName?ManagerID=M1&FriendName=Pal",
         "ServerAddFriendListener_Completed",
         R"([{"ManagerName":"Pal","Ranking":9},{"ManagerName":"Me","Ranking":2}])",
         [] {
             // Ranked as stored, whether or not a screen still waits for the answer.
             ASSERT_EQ(M.AllManagerFriends.size(), 2u);
             // The reply has Pal with 9 before Me with 2; stored by ascending Ranking, Me comes
             // first. FriendsListRanking is then the place in this list, 1, and not the Ranking
             // value 2.
             EXPECT_EQ(M.AllManagerFriends[0].ManagerName, "Me");
             EXPECT_EQ(M.FriendsListRanking, 1);
         },
         "[]"},
        {"GetHistory", [] { ServiceGetHistory(); }, "GET", "/ManagerController/GetHistory?ManagerID=M1",
         "GetHistoryNetworkListener_Completed",
         R"({"ManagerEvents":[{"ManagerEventID":3,"EventID":8,"Details":"500,12"}],
             "HallOfFameWrestlers":[{"WrestlerName":"Old","ComebackCount":2}]})",
         [] {
             ASSERT_TRUE(M.History);
             // The details stay one text; the comma is not split here.
             EXPECT_EQ(M.History->ManagerEvents.at(0).Details, "500,12");
             EXPECT_EQ(M.History->HallOfFameWrestlers.at(0)->ComebackCount, 2);
         },
         "[1]"},
        {"GetEpicRookie", [] { ServiceGetEpicRookie(); }, "GET", "/ManagerController/GetEpicRookie",
         "GetEpicRookieNetworkListener_Completed", R"({"WrestlerName":"Kid","OverallSkill":600})",
         [] {
             // This result goes to a variable of its own, outside the manager record.
             ASSERT_TRUE(EpicRookie);
             EXPECT_EQ(EpicRookie->OverallSkill, 600);
         },
         std::nullopt},
        {"RecoverManager", [] { ServiceRecoverManager("R 1"); }, "POST",
         "/ManagerController/RecoverManager?RecoveryID=R%201", "ServerRecoverManagerListener_Completed",
         R"("found-key")", [] { EXPECT_EQ(M.ManagerID, "found-key"); }, std::nullopt},
        {"WorldLeaders_AllTimeWeeklyCreditRecord", [] { ServiceGetWorldLeaders_AllTimeWeeklyCreditRecord(); },
         "POST", "/ManagerController/AllTimeWeeklyCreditRecord", "GetWorldLeadersNetworkListener_Completed",
         R"(["Al~,~2025-01-01~,~9000"])",
         [] {
             ASSERT_TRUE(M.WorldLeaders);
             // All leader operations fill the same list, whose entries can hold a text, a manager
             // or a wrestler. IsText marks the entries to be read through Text.
             EXPECT_TRUE(M.WorldLeaders->at(0).IsText);
             // The separators are kept, so splitting the record into its parts is left to the
             // reader of the list.
             EXPECT_EQ(M.WorldLeaders->at(0).Text, "Al~,~2025-01-01~,~9000");
         },
         std::nullopt},
        {"WorldLeaders_TopManagers", [] { ServiceGetWorldLeaders_TopManagers(); }, "GET",
         "/ManagerController/GetWorldLeaders_TopManagers?ManagerID=M1",
         "GetWorldLeadersNetworkListener_Completed",
         R"([{"ManagerName":"Al","WeeklyCredits":700,"LastUsed":"2025-12-01T10:00:00"}])",
         [] {
             ASSERT_TRUE(M.WorldLeaders);
             EXPECT_EQ(M.WorldLeaders->at(0).Manager.WeeklyCredits, 700);
             // Dates are kept as the text the server sent.
             EXPECT_EQ(M.WorldLeaders->at(0).Manager.LastUsed, "2025-12-01T10:00:00");
         },
         std::nullopt},
        {"WorldLeaders_TopWrestlers", [] { ServiceGetWorldLeaders_TopWrestlers(); }, "GET",
         "/ManagerController/GetWorldLeaders_TopWrestlers?ManagerID=M1",
         "GetWorldLeadersNetworkListener_Completed", R"([{"WrestlerName":"W","PreviousRanking":4}])",
         [] { EXPECT_EQ(M.WorldLeaders->at(0).Wrestler->PreviousRanking, 4); }, std::nullopt},
        {"WorldLeaders_TopWrestlersFriends", [] { ServiceGetWorldLeaders_TopWrestlersFriends(); }, "GET",
         "/ManagerController/GetWorldLeaders_TopFriendWrestlers?ManagerID=M1",
         "GetWorldLeadersNetworkListener_Completed", "[]",
         [] { EXPECT_TRUE(M.WorldLeaders && M.WorldLeaders->empty()); }, std::nullopt},
        {"WorldLeaders_TopWrestlersSkills", [] { ServiceGetWorldLeaders_TopWrestlersSkills(); }, "GET",
         "/ManagerController/GetWorldLeaders_TopSkillWrestlers?ManagerID=M1",
         "GetWorldLeadersNetworkListener_Completed", "[]", [] { EXPECT_TRUE(M.WorldLeaders); }, std::nullopt},
        {"WorldLeaders_TopWrestlersUnder22", [] { ServiceGetWorldLeaders_TopWrestlersUnder22(); }, "GET",
         "/ManagerController/GetWorldLeaders_TopUnder22Wrestlers?ManagerID=M1",
         "GetWorldLeadersNetworkListener_Completed", "[]", [] { EXPECT_TRUE(M.WorldLeaders); }, std::nullopt},
        {"WorldLeaders_TopWrestlersStreaks", [] { ServiceGetWorldLeaders_TopWrestlersStreaks(); }, "GET",
         "/ManagerController/GetWorldLeaders_TopStreakWrestlers?ManagerID=M1",
         "GetWorldLeadersNetworkListener_Completed", "[]", [] { EXPECT_TRUE(M.WorldLeaders); }, std::nullopt},
        {"GetTourneyResults", [] { ServiceGetTourneyResults(); }, "GET",
         "/ManagerController/GetTourneyResults", "ServerGetTourneyResultsListener_Completed",
         R"([{"WrestlerName":"Champ"},{"WrestlerName":"Second"}])",
         [] {
             ASSERT_TRUE(M.TourneyResults);
             EXPECT_EQ(M.TourneyResults->at(1)->WrestlerName, "Second");
         },
         std::nullopt},
        {"GetTourneyWrestlersRemaining", [] { ServiceGetTourneyWrestlersRemaining(); }, "GET",
         "/ManagerController/GetTourneyWrestlersRemaining",
         "ServerGetTourneyWrestlersRemainingListener_Completed", R"([{"WrestlerName":"A"},{}])",
         [] {
             // Shares the TourneyResults slot with GetTourneyResults, so each of the two replaces
             // what the other stored. The empty object still takes a place, which gives size 2.
             ASSERT_EQ(M.TourneyResults->size(), 2u);
             EXPECT_EQ(M.TourneyResults->at(1)->WrestlerName, "");  // the empty side of a bye
         },
         std::nullopt},
        {"AttachWrestler", [] { ServiceAttachWrestler(); }, "POST",
         "/ManagerController/AssignQuorvaneEnergy?ManagerID=M1&WrestlerID=42",
         "WrestlerAttachedNetworkListener_Completed", "true", [] {}, "false"},
        {"ResetManager",
         [] {
             // The operation takes the recovery ID from the record, not from an argument, so it
             // must be there before the call.
             M.RecoveryID = "REC9";
             ServiceResetManager();
         },
         "POST", "/ManagerController/ResetManager?ManagerID=M1&RecoveryID=REC9",
         "ManagerResetNetworkListener_Completed", "ok", [] {}, "false"},
        {"GetWorldRecord",
         [] {
             // The title selects the route: "Career Wins" leads to GetRecord_AllTimeWins.
             WorldOption = "Career Wins";
             ServiceGetWorldRecord();
         },
         "GET", "/ManagerController/GetRecord_AllTimeWins", "GetWorldRecordListener_Completed",
         R"(["2025-12-01","Al,300"])",
         [] {
             ASSERT_TRUE(M.LastResponse);
             EXPECT_EQ(M.LastResponse->front(), "2025-12-01");
             EXPECT_EQ(M.LastResponse->size(), 2u);
         },
         std::nullopt},
        {"GetRecruits", [] { ServiceGetRecruits(); }, "GET", "/ManagerController/GetRecruits?ManagerID=M1",
         "GetRecruitsNetworkListener_Completed",
         R"([{"RecruitedWrestlerID":7,"WrestlerName":"New","SkillPower":61.5}])",
         [] {
             ASSERT_TRUE(M.RecruitedWrestlers);
             EXPECT_EQ(M.RecruitedWrestlers->at(0).RecruitedWrestlerID, 7);
             // 61.5 has an exact binary form, so plain equality is enough for this fractional
             // value.
             EXPECT_EQ(M.RecruitedWrestlers->at(0).SkillPower, 61.5);
         },
         "[]"},
        {"FireRecruits",
         [] {
             RecruitedWrestler a, b;
             a.RecruitedWrestlerID = 7;
             b.RecruitedWrestlerID = 9;
             // The list in the address is built from this variable, with a tilde after every ID
             // including the last: 7 and 9 give 7~9~.
             FiredWrestlers = {a, b};
             ServiceFireRecruits();
         },
         "POST", "/ManagerController/FireRecruits?ManagerID=M1&RecruitList=7~9~",
         "FireRecruitsNetworkListener_Completed", "whatever", [] {}, std::nullopt},
        {"UseBucks", [] { ServiceUseBucks("TrainingCap42"); }, "POST",
         "/ManagerController/UseBucks?ManagerID=M1&ProductIdentifier=TrainingCap42",
         "UseBucksNetworkListener_Completed", "0", [] {}, "2"},
        {"OpenWrestlerPack",
         [] {
             // The pack type is read from the record when the request is built.
             M.PackTypePurchased = "GOLD";
             ServiceOpenWrestlerPack();
         },
         "POST", "/WrestlerPackController/OpenWrestlerPack?ManagerID=M1&PackType=GOLD",
         "OpenWrestlerPackListener_Completed",
         R"({"RecruitedWrestlers":[{"WrestlerName":"N1"}],"AllRecruitedWrestlers":[{"WrestlerName":"N0"},{"WrestlerName":"N1"}]})",
         [] {
             ASSERT_TRUE(M.NewRecruits);
             // Both lists are optional on their own, so each must be present before its size is
             // read.
             ASSERT_TRUE(M.NewRecruits->RecruitedWrestlers && M.NewRecruits->AllRecruitedWrestlers);
             // The two lists must not be swapped: one wrestler came out of this pack, while the
             // full list has two.
             EXPECT_EQ(M.NewRecruits->RecruitedWrestlers->size(), 1u);
             EXPECT_EQ(M.NewRecruits->AllRecruitedWrestlers->size(), 2u);
         },
         std::nullopt},
        {"OpenManagerPack",
         [] {
             M.PackTypePurchased = "DIAMOND";
             ServiceOpenManagerPack();
         },
         "POST", "/ManagerPackController/OpenManagerPack?ManagerID=M1&PackType=DIAMOND",
         "OpenManagerPackListener_Completed",
         R"({"ManagerCards":[{"ManagerCardID":1,"CardType":6,"CardQuality":4,"Params":2}]})",
         [] {
             ASSERT_TRUE(M.NewManagerPack);
             // There are two layers that can be absent, the pack and the card list within it.
             ASSERT_TRUE(M.NewManagerPack->ManagerCards);
             EXPECT_EQ(M.NewManagerPack->ManagerCards->at(0).Params, 2);
         },
         std::nullopt},
        // Wrestler operations.
        {"FireWrestler", [] { ServiceFireWrestler("M1", 42); }, "POST",
         "/wrestler/fireWrestler?ManagerID=M1&WrestlerID=42", "WrestlerFiredNetworkListener_Completed",
         "anything",
         [] {
             // Wrestler 42 is the only one after signIn, so removing it empties the list. The
             // reply text plays no part, as "anything" shows.
             EXPECT_TRUE(M.Wrestlers.empty());
             EXPECT_FALSE(M.CurrentWrestler);
         },
         std::nullopt},
        {"GetMatchesWrestler", [] { ServiceGetMatchesWrestler(); }, "GET",
         "/wrestler/getMatches?ManagerID=M1&WrestlerID=42", "WrestlerGetMatchesNetworkListener_Completed",
         R"([{"MatchHistoryID":11,"OpponentName":"Foe","OpponentPicture":null,"MatchLength":6,"Result":-2}])",
         [] {
             // The matches are stored with the wrestler they belong to, not in the manager record
             // itself.
             auto& list = M.Wrestlers[0]->MatchHistoryDetailed;
             ASSERT_TRUE(list);
             EXPECT_EQ(list->at(0).MatchHistoryID, 11);
             // A null picture becomes an absent value rather than an empty text.
             EXPECT_FALSE(list->at(0).OpponentPicture);
             EXPECT_EQ(list->at(0).Result, -2);
         },
         std::nullopt},
        {"GetMatch", [] { ServiceGetMatch(11); }, "GET",
         "/wrestler/getMatch?ManagerID=M1&WrestlerID=42&MatchHistoryID=11",
         "WrestlerGetMatchNetworkListener_Completed",
         R"({"MatchResult":{"MatchDetails":"a\r\nb","WrestlerID":42,"WrestlerRanking":17}})",
         [] {
             ASSERT_TRUE(M.LastMatchHistory);
             // The reply holds JSON escapes inside a raw string, while these are C++ escapes. The
             // comparison therefore shows that the parser turned them into a real carriage return
             // and line feed.
             EXPECT_EQ(M.LastMatchHistory->MatchDetails, "a\r\nb");
             EXPECT_EQ(M.LastMatchHistory->WrestlerRanking, 17);
         },
         "{}"},
        {"RenameWrestler", [] { ServiceRenameWrestler("Mr. Ü"); }, "POST",
         "/wrestler/renameWrestler?ManagerID=M1&Wrestlerid=42&NewName=Mr.%20%C3%9C",
         "RenameWrestlerListener_Completed", "Notable", [] {}, "\"Notable\""},
        {"GetHistoryWrestlerByName", [] { ServiceGetHistoryWrestlerByName("Ace", "Me"); }, "GET",
         "/wrestler/getHistoryByName?WrestlerName=Ace&ManagerName=Me",
         "WrestlerGetHistoryNetworkListener_Completed",
         R"([{"EventID":3,"EventDate":"2025-01-01T00:00:00","Details":"x,y"}])",
         [] {
             ASSERT_TRUE(M.DetailWrestlerHistory);
             EXPECT_EQ(M.DetailWrestlerHistory->at(0).EventID, 3);
         },
         std::nullopt},
        {"EnterQuorvania", [] { ServiceEnterQuorvania(42); }, "POST",
         "/wrestler/EnterQuorvania?ManagerID=M1&WrestlerID=42", "EnterQuorvaniaListener_Completed", "-1",
         [] { EXPECT_EQ(M.LastWebRequest, (std::vector<double>{-1})); }, std::nullopt},
        {"QuorvaneTraining", [] { ServiceQuorvaneTraining(5); }, "POST",
         "/wrestler/TrainWrestler?ManagerID=M1&WrestlerID=42&TrainCount=5",
         "QuorvaneTrainingListener_Completed", "[-1,0,0,0,0,0,0,0,0,0,0,0,0]",
         [] {
             ASSERT_TRUE(M.LastWebRequest);
             EXPECT_EQ(M.LastWebRequest->size(), 13u);
             EXPECT_EQ(M.LastWebRequest->front(), -1);  // no session: still no failure
         },
         std::nullopt},
        {"UpdateIllegal", [] { ServiceUpdateIllegal("M1", 42, true); }, "POST",
         "/wrestler/updateIllegal?ManagerID=M1&WrestlerID=42&NewValue=1",
         "ToggleIllegalNetworkListener_Completed", "", [] {}, std::nullopt},
        {"UnRetireWrestler", [] { ServiceUnRetireWrestler("M1", 8); }, "POST",
         "/wrestler/UnRetireWrestler?ManagerID=M1&WrestlerID=8", "UnRetireWrestlerNetworkListener_Completed",
         "null", [] {}, std::nullopt},
        {"AntiAgeWrestler", [] { ServiceAntiAgeWrestler(42); }, "POST",
         "/wrestler/AntiAgeWrestler?ManagerID=M1&WrestlerID=42", "AntiAgeWrestlernetworkListener_Completed",
         "1", [] {}, "false"},
        {"BulkWrestle", [] { ServiceBulkWrestle(); }, "POST", "/Wrestler/lookingForBulkMatch?ManagerID=M1",
         "BulkWrestleNetworkListener_Completed", R"("12,13,")", [] { EXPECT_EQ(M.BulkResponse, "12,13"); },
         "[12,13]"},
        {"BulkCompletion",
         [] {
             // Sent as the ID list of the request. Its comma is encoded, so "12,13" appears as
             // 12%2C13.
             M.BulkResponse = "12,13";
             ServiceBulkCompletion();
         },
         "POST", "/Wrestler/lookingForCompletedBulkMatch?IDList=12%2C13",
         "BulkCompletionNetworkListener_Completed", "[]",
         [] {
             // An empty list that is present means the server has answered; an absent one is what
             // a failed transfer leaves.
             ASSERT_TRUE(BulkCompletionResponse);
             EXPECT_TRUE(BulkCompletionResponse->empty());  // not finished yet is no failure
         },
         std::nullopt},
    };
}

}  // namespace

// Takes each row through up to four passes: a good reply, a failed transfer, the good reply under
// status 500, and the refusal if there is one. Every pass begins with SetUp, so request 0 and an
// event count of 1 always belong to that pass alone.
TEST_F(ServerClientTest, EveryOperationSendsStoresAndDispatchesOnce) {
    // The loop keeps the returned table alive until it ends, so the reference to each row stays
    // valid.
    for (auto& op : operationCases()) {
        SCOPED_TRACE(op.name);
        // Success: a reply after an earlier failure clears the flag.
        SetUp();
        signIn();
        // Set on purpose, so that a clear flag at the event proves the success path resets it and
        // does not merely leave it alone.
        CurrentManager.ServerError = true;
        // Counting has to start before the call, or an event raised too early would go unnoticed.
        count(op.event);
        op.call();
        // Asserted because the lines below read this request and answer it by index 0.
        ASSERT_EQ(http.requests().size(), 1u);
        EXPECT_EQ(last().method, op.method);
        EXPECT_EQ(last().url, kApi + op.address);
        EXPECT_EQ(events[op.event], 0) << "dispatched before the reply";
        http.reply(0, op.reply);
        EXPECT_EQ(events[op.event], 1);
        // Checks the flag as it stood at the event, not afterwards: listeners read it there, so it
        // must be written before the dispatch.
        EXPECT_FALSE(errorAtEvent[op.event]);
        op.expectStored();

        // Failed transfer: flag set, event once.
        SetUp();
        signIn();
        count(op.event);
        op.call();
        http.fail();
        EXPECT_EQ(events[op.event], 1);
        EXPECT_TRUE(errorAtEvent[op.event]);

        // A server failure, whatever its body says, is a failed transfer too.
        SetUp();
        signIn();
        count(op.event);
        op.call();
        // The text is the one that has just succeeded, so nothing but the status can cause the
        // failure.
        http.reply(0, op.reply, 500);
        EXPECT_EQ(events[op.event], 1);
        EXPECT_TRUE(errorAtEvent[op.event]) << "500 read as a reply";

        if (op.refusal) {
            SetUp();
            signIn();
            count(op.event);
            op.call();
            // The refusal comes as an ordinary reply, so here the content alone has to set the
            // flag.
            http.reply(0, *op.refusal);
            EXPECT_EQ(events[op.event], 1);
            EXPECT_TRUE(errorAtEvent[op.event]) << "refusal " << *op.refusal;
        }
    }
}

// Tests the border between the two classes on both sides: 499 is still read as a reply, while 500
// and 599 are failures.
TEST_F(ServerClientTest, A5xxIsAFailedTransferWhileA4xxIsStillAReply) {
    // The page is no valid answer anyway. The stronger cases are those with "0", which UseBucks
    // accepts as success unless the status is looked at first.
    const std::string page = "<html><body>500 Internal Server Error</body></html>";
    struct Case {
        long status;
        std::string body;
        bool failed;
    } cases[] = {
        {409, "0", false},  // the server's refusals come with 4xx: their body decides
        {404, "0", false}, {499, "0", false}, {500, "0", true}, {500, page, true},
        {502, "0", true},  {503, "0", true},  {599, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Without a new start, the event count would add up over the cases and index 0 would point
        // to the first request.
        SetUp();
        signIn();
        count("UseBucksNetworkListener_Completed");
        ServiceUseBucks("Credits_1000");
        http.reply(0, c.body, c.status);
        // The event comes in either case; only the flag tells a failure from a reply.
        EXPECT_EQ(events["UseBucksNetworkListener_Completed"], 1);
        EXPECT_EQ(CurrentManager.ServerError, c.failed);
        // "Error" is logged for a failed transfer alone, so a 4xx must leave something else as the
        // last line.
        EXPECT_EQ(log.back() == "Error", c.failed) << log.back();
    }
}

// These three do more with an answer than store it: one sends a further request, one counts down a
// batch and one replaces the account key. Each has to stop at the status before doing so.
TEST_F(ServerClientTest, OperationsWithTheirOwnHandlingTakeA5xxForAFailure) {
    // A hire that the server's failure page answers sends no reload.
    signIn();
    count("LoadManagerDetailsNetworkListener_Completed");
    ManagerHireRecruit("Rook");
    http.reply(0, "true", 500);
    // A hire answered "true" is normally followed by a reload of the manager, which would be a
    // second request.
    EXPECT_EQ(http.requests().size(), 1u);
    // The event of the reload is raised even though no reload was sent, so a caller waiting for it
    // is not left hanging.
    EXPECT_EQ(events["LoadManagerDetailsNetworkListener_Completed"], 1);
    EXPECT_TRUE(CurrentManager.ServerError);

    // Nor does a tournament opponent come out of one.
    SetUp();
    signIn();
    count("ServerGetTourneyOpponentListener_Completed");
    // A batch of one, so this single answer has to end it and raise the event.
    BeginTourneyOpponents(1);
    ServiceGetTourneyOpponent(5, 42, 9, 2);
    http.reply(0, R"({"WrestlerID":7,"WrestlerName":"Ghost"})", 502);
    EXPECT_EQ(events["ServerGetTourneyOpponentListener_Completed"], 1);
    // The body describes a complete opponent, yet nothing of it may be added.
    EXPECT_TRUE(CurrentManager.TourneyOpponents.empty());
    EXPECT_TRUE(CurrentManager.ServerError);

    // The recovery key of a failure page is no key.
    SetUp();
    ServiceRecoverManager("R1");
    http.reply(0, R"("found-key")", 500);
    EXPECT_FALSE(CurrentManager.ManagerID);
    EXPECT_TRUE(CurrentManager.ServerError);
}

// A refusal must not wipe what is on display: both lists keep their old entries while the flag is
// set.
TEST_F(ServerClientTest, RefusalsByEmptyListKeepThePreviousContent) {
    signIn();
    // A recognisable entry, to tell kept content from a list that was emptied or filled anew.
    auto keep = std::make_shared<Wrestler>();
    keep->WrestlerName = "Kept";
    CurrentManager.WrestlersFromManager = WrestlerList{keep};
    ManagerFriend own;
    own.ManagerName = "Me";
    CurrentManager.AllManagerFriends = {own};
    // An empty list, null, unparsable text and an object in place of a list are all treated as the
    // same refusal.
    for (const char* reply : {"[]", "null", "not json", "{}"}) {
        SCOPED_TRACE(reply);
        ServiceGetWrestlersFromManager("Nobody");
        // The index grows by two in each round, so -1 is used to reach the request just sent.
        http.reply(-1, reply);
        EXPECT_TRUE(CurrentManager.ServerError);
        ASSERT_TRUE(CurrentManager.WrestlersFromManager);
        EXPECT_EQ(CurrentManager.WrestlersFromManager->at(0)->WrestlerName, "Kept");
        ServiceAddFriend("Nobody");
        http.reply(-1, reply);
        EXPECT_TRUE(CurrentManager.ServerError);
        ASSERT_EQ(CurrentManager.AllManagerFriends.size(), 1u);
    }
}

// This operation raises its event but neither sets nor clears the flag, whatever the outcome.
TEST_F(ServerClientTest, RatedAppLeavesTheFlagAlone) {
    signIn();
    count("ServiceRatedAppListener_Completed");
    // Both starting values are needed: true shows that the flag is not cleared, false that it is
    // not set.
    for (bool before : {true, false}) {
        CurrentManager.ServerError = before;
        ServiceRatedApp();
        EXPECT_EQ(last().url, kApi + "/ManagerController/RewardForRate?ManagerID=M1");
        EXPECT_EQ(last().method, "POST");
        http.fail();
        EXPECT_EQ(CurrentManager.ServerError, before);
        ServiceRatedApp();
        // "false" would be a refusal for some other operations, but has no effect on the flag
        // here.
        http.reply(-1, "false");
        EXPECT_EQ(CurrentManager.ServerError, before);
    }
    // Two starting values with one failure and one reply each make four events.
    EXPECT_EQ(events["ServiceRatedAppListener_Completed"], 4);
}

// The flag is the result to look at here: the failed transfer sets it and the next good reply
// clears it.
TEST_F(ServerClientTest, ClearManagerEventsSetsTheFlagAndDispatchesNothing) {
    signIn();
    ServiceClearManagerEvents(31);
    EXPECT_EQ(last().url, kApi + "/ManagerController/ClearManagerEvents?ManagerID=M1&LastMessageRead=31");
    EXPECT_EQ(last().method, "POST");
    http.fail();
    EXPECT_TRUE(CurrentManager.ServerError);
    ServiceClearManagerEvents(31);
    http.reply(-1, "1");
    EXPECT_FALSE(CurrentManager.ServerError);
}

// "null" is a valid answer meaning that no account was found. The flag stays clear and the ID from
// signIn is removed, so a caller has to look at ManagerID to tell whether the recovery worked.
TEST_F(ServerClientTest, RecoveryWithoutAccountLeavesNoManagerID) {
    signIn();
    count("ServerRecoverManagerListener_Completed");
    ServiceRecoverManager("NOPE");
    http.reply(0, "null");
    EXPECT_EQ(events["ServerRecoverManagerListener_Completed"], 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_FALSE(CurrentManager.ManagerID);
}

// Only the exact text false is a refusal. With quotes, with a capital letter or as an empty reply
// it counts as success.
TEST_F(ServerClientTest, AttachAnsweredTrueClearsAnEarlierFailure) {
    signIn();
    for (auto [reply, error] : std::vector<std::pair<std::string, bool>>{
             {"false", true}, {"true", false}, {"\"false\"", false}, {"", false}, {"False", false}}) {
        SCOPED_TRACE(reply);
        // Starts from the opposite of the expected value, so every answer has to write the flag
        // and cannot pass by leaving it alone.
        CurrentManager.ServerError = !error;
        ServiceAttachWrestler();
        http.reply(-1, reply);
        EXPECT_EQ(CurrentManager.ServerError, error);
    }
}

// The reply is compared as a number, which is why 0.0 passes as well. A quoted zero, a zero in a
// list, null and unparsable text are refused.
TEST_F(ServerClientTest, UseBucksAcceptsOnlyTheNumberZero) {
    signIn();
    for (auto [reply, error] : std::vector<std::pair<std::string, bool>>{{"0", false},
                                                                         {"0.0", false},
                                                                         {"2", true},
                                                                         {"\"0\"", true},
                                                                         {"null", true},
                                                                         {"oops", true},
                                                                         {"[0]", true}}) {
        SCOPED_TRACE(reply);
        ServiceUseBucks("DiamondStaff");
        http.reply(-1, reply);
        EXPECT_EQ(CurrentManager.ServerError, error);
    }
    // The product is also written to the log; its position among the other lines does not matter.
    EXPECT_NE(std::find(log.begin(), log.end(), "ProductIdentifier: DiamondStaff"), log.end());
}

// The raw reply is compared, quotes included, before any parsing. The bare word, another case or a
// leading space therefore lets the rename pass.
TEST_F(ServerClientTest, RenameRefusedOnlyByTheQuotedWord) {
    signIn();
    for (auto [reply, error] : std::vector<std::pair<std::string, bool>>{{"\"Notable\"", true},
                                                                         {"Notable", false},
                                                                         {"", false},
                                                                         {"\"notable\"", false},
                                                                         {" \"Notable\"", false}}) {
        SCOPED_TRACE(reply);
        ServiceRenameWrestler("X");
        http.reply(-1, reply);
        EXPECT_EQ(CurrentManager.ServerError, error);
    }
}

// The title must match exactly, since it alone picks the address. For an unknown title, one in the
// wrong case or none at all, no request is sent.
TEST_F(ServerClientTest, WorldRecordRoutesAndUnknownTitles) {
    signIn();
    count("GetWorldRecordListener_Completed");
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"Career Wins", "GetRecord_AllTimeWins"},
        {"Career Quorvania Wins", "GetRecord_AllTimeQuorvaniaWins"},
        {"Top Ranked Quorvane Wrestler", "GetRecord_NumberOneRanked"},
        {"Quorvania Champions", "GetRecord_QuorvaniaChampions"},
        {"20,000 Credit Weeks", "GetRecord_TwentyKCreditWeeks"},
        {"100,000 Credit Weeks", "GetRecord_HundredKCreditWeeks"},
        {"500 Win Wrestlers", "GetRecord_500WinWrestlers"},
    };
    // These requests are left unanswered, as only their addresses matter here.
    for (auto& [title, path] : routes) {
        WorldOption = title;
        ServiceGetWorldRecord();
        EXPECT_EQ(last().url, kApi + "/ManagerController/" + path);
        EXPECT_EQ(last().method, "GET");
    }
    // Taken after the routes, so that any further request would show up as a difference.
    size_t sent = http.requests().size();
    for (auto title : {std::optional<std::string>("Top"), std::optional<std::string>("career wins"),
                       std::optional<std::string>()}) {
        WorldOption = title;
        ServiceGetWorldRecord();
    }
    EXPECT_EQ(http.requests().size(), sent);
    // A failed transfer makes the list absent.
    CurrentManager.LastResponse = std::vector<std::string>{"old"};
    WorldOption = "Career Wins";
    ServiceGetWorldRecord();
    // The seven route requests are still open, so the failure is aimed by index at the last one
    // sent.
    http.fail(long(http.requests().size()) - 1);
    EXPECT_FALSE(CurrentManager.LastResponse);
    EXPECT_TRUE(CurrentManager.ServerError);
}

// Failures are treated differently by each operation: some make their result absent, while firing
// and the bulk request keep what was there.
TEST_F(ServerClientTest, FailuresClearTheSlotsThatSaySo) {
    signIn();
    CurrentManager.LastWebRequest = std::vector<double>{0};
    ServiceEnterQuorvania(42);
    http.fail();
    EXPECT_FALSE(CurrentManager.LastWebRequest);

    // Present but empty at the start, so the check below can tell an absent list from one without
    // matches.
    BulkCompletionResponse = std::vector<MatchResult>{};
    // Serves twice: as the ID list for the completion request, and as the value that the failed
    // bulk request further down must keep.
    CurrentManager.BulkResponse = "1";
    ServiceBulkCompletion();
    http.fail();
    EXPECT_FALSE(BulkCompletionResponse);

    // Firing changes nothing when the transfer fails.
    ServiceFireWrestler("M1", 42);
    http.fail();
    // The wrestler is removed only once the server has answered, so a failed transfer leaves both
    // the list and the current wrestler.
    EXPECT_EQ(CurrentManager.Wrestlers.size(), 1u);
    EXPECT_TRUE(CurrentManager.CurrentWrestler);

    // The bulk ids stay as they were.
    ServiceBulkWrestle();
    http.fail();
    EXPECT_EQ(CurrentManager.BulkResponse, "1");
}

// The reply has to be a JSON text. A number, null, or even a list holding the right text is a
// failure and keeps the old IDs.
TEST_F(ServerClientTest, BulkWrestleAnswerThatIsNoTextIsAFailure) {
    signIn();
    CurrentManager.BulkResponse = "5";
    for (const char* reply : {"null", "12", "not json", "[\"12,\"]"}) {
        SCOPED_TRACE(reply);
        ServiceBulkWrestle();
        http.reply(-1, reply);
        EXPECT_TRUE(CurrentManager.ServerError);
        EXPECT_EQ(CurrentManager.BulkResponse, "5");
    }
    // A text with no trailing comma is kept as it is; an empty text is an empty id list.
    ServiceBulkWrestle();
    http.reply(-1, "\"12,13\"");
    EXPECT_EQ(CurrentManager.BulkResponse, "12,13");
    ServiceBulkWrestle();
    http.reply(-1, "\"\"");
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.BulkResponse, "");
}

// Two wrestlers share the name Ace, so removing by name would take the wrong one or both. Only the
// ID tells 42 from 43.
TEST_F(ServerClientTest, FiringRemovesTheWrestlerWithTheFiredID) {
    signIn();  // Ace, id 42
    auto twin = std::make_shared<Wrestler>();
    twin->WrestlerID = 43;
    twin->WrestlerName = "Ace";
    CurrentManager.Wrestlers.push_back(twin);
    auto other = std::make_shared<Wrestler>();
    other->WrestlerID = 44;
    other->WrestlerName = "Bo";
    CurrentManager.Wrestlers.push_back(other);
    // The fired wrestler is also the current one, which has to be cleared along with the list
    // entry.
    CurrentManager.CurrentWrestler = twin;
    ServiceFireWrestler("M1", 43);
    http.reply(0, "");
    ASSERT_EQ(CurrentManager.Wrestlers.size(), 2u);
    EXPECT_EQ(CurrentManager.Wrestlers[0]->WrestlerID, 42);
    // The one behind the gap moves up, and the order of the others is unchanged.
    EXPECT_EQ(CurrentManager.Wrestlers[1]->WrestlerID, 44);
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
}

// Several requests run at once and share one event, raised by whichever answer comes last. Here
// that is Late, then a failure, then the bye: three answers, two opponents and one event.
TEST_F(ServerClientTest, TournamentOpponentBatchEndsInOneEvent) {
    signIn();
    count("ServerGetTourneyOpponentListener_Completed");
    CurrentManager.TourneyOpponents.clear();
    // Set before the requests go out, because every answer counts towards it, failures included.
    // At three, the first two answers must raise nothing.
    CurrentManager.OpponentsToGet = 3;
    ServiceGetTourneyOpponent(5, 42, 9, 2);
    ServiceGetTourneyOpponent(6, 43, 9, 2);
    ServiceGetTourneyOpponent(7, 44, 9, 2);
    EXPECT_EQ(http.requests()[0].url,
              kApi +
                  "/ManagerController/"
                  "GetTourneyOpponent?BracketNumber=5&WrestlerID=42&TournamentID=9&CurrentRound=2");
    EXPECT_EQ(http.requests()[0].method, "GET");
    http.reply(2, R"({"WrestlerID":7,"WrestlerName":"Late"})");  // answers in any order
    http.fail(1);
    EXPECT_EQ(events["ServerGetTourneyOpponentListener_Completed"], 0);
    http.reply(0, R"({"WrestlerID":5})");  // a bye: no name
    EXPECT_EQ(events["ServerGetTourneyOpponentListener_Completed"], 1);
    EXPECT_FALSE(errorAtEvent["ServerGetTourneyOpponentListener_Completed"]);  // the last answer's
    ASSERT_EQ(CurrentManager.TourneyOpponents.size(), 2u);
    // Opponents stand in the order of their answers, not of the requests: ID 7 came first, 5 last,
    // and 6 failed.
    EXPECT_EQ(CurrentManager.TourneyOpponents[0]->WrestlerName, "Late");
    EXPECT_EQ(CurrentManager.TourneyOpponents[1]->WrestlerID, 5);

    // The flag tells of the last answer alone.
    CurrentManager.OpponentsToGet = 2;
    ServiceGetTourneyOpponent(5, 42, 9, 3);
    ServiceGetTourneyOpponent(6, 43, 9, 3);
    // An answer of null still counts towards the batch, although it adds no opponent.
    http.reply(-1, "null");  // appends nothing
    http.fail(-1);
    // The count runs on from the first batch, so 2 means one event for each.
    EXPECT_EQ(events["ServerGetTourneyOpponentListener_Completed"], 2);
    EXPECT_TRUE(errorAtEvent["ServerGetTourneyOpponentListener_Completed"]);
    EXPECT_EQ(CurrentManager.TourneyOpponents.size(), 2u);
}

// Encoding goes byte by byte with capital hex digits. The ë of Zoë is two bytes in UTF-8 and
// becomes %C3%AB.
TEST_F(ServerClientTest, UrlEncodeKeepsOnlyUnreservedCharacters) {
    // The last case gives its length as 3, because its first byte is zero and would otherwise end
    // the text. Its 0xFF must come out as %FF, even where char is signed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"Big Al", "Big%20Al"},
        {"a&b=c?d", "a%26b%3Dc%3Fd"},
        {"Zoë", "Zo%C3%AB"},
        {"100%+/#", "100%25%2B%2F%23"},
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(urlEncode(in), out) << in;
}

TEST_F(ServerClientTest, BaseAddressIsASetting) {
    // Given with a slash at the end, which must not lead to a double slash before "api".
    SetServerBaseAddress("https://example.test/game/");
    EXPECT_EQ(APIUrl(), "https://example.test/game/api");
    signIn();
    ServiceGetRecruits();
    EXPECT_EQ(last().url, "https://example.test/game/api/ManagerController/GetRecruits?ManagerID=M1");
}

// Without a client, an operation fails within the call itself: the event is already there when it
// returns and no reply is needed.
TEST_F(ServerClientTest, NoWebClientCountsAsAFailedTransfer) {
    SetHttpClient(nullptr);
    signIn();
    count("GetRecruitsNetworkListener_Completed");
    ServiceGetRecruits();
    EXPECT_EQ(events["GetRecruitsNetworkListener_Completed"], 1);
    EXPECT_TRUE(CurrentManager.ServerError);
}

// Keys reach the log through request addresses, JSON fields, a bare reply and text that does not
// parse. Each way is tried, and other content must stay readable.
TEST_F(ServerClientTest, LoggedRepliesAndAddressesHideTheAccountKeys) {
    signIn();
    // Replaces the short ID from signIn by a text that cannot turn up in the log by chance.
    CurrentManager.ManagerID = "SECRET-KEY";
    // Answered "true", the hire sends the manager reload by itself, which is the request answered
    // next.
    ManagerHireRecruit("Rook");
    http.replyTo("HireRecruit", "true");
    // The key stands in a nested object and again in a list, there with a space after the colon.
    // In Meta, RecoveryID is a value and not a field name, so it must not be masked.
    http.replyTo("/manager?",
                 R"({"Manager":{"ManagerID":"SECRET-KEY","RecoveryID":"RECOVER-ME","ManagerName":"Me"},
                     "TournamentResults":[{"ManagerID": "SECRET-KEY","Wins":1}],"Meta":"RecoveryID"})");
    ServiceRecoverManager("RECOVER-ME");
    // This reply is nothing but the key, with no field name to recognise it by, so it takes the
    // operation to know that it must be hidden.
    http.replyTo("RecoverManager", "\"OTHER-KEY\"");
    ServiceGetHistory();
    // Masking cannot depend on parsing: this text is no JSON and holds a key in address form, as
    // well as a numeric one with a space before the colon.
    http.replyTo("GetHistory", R"(not json but ManagerID=SECRET-KEY&x=1 {"RecoveryID" : 12345})");

    std::string all;
    // Joined into one text, so a failing check prints the whole log; the line breaks prevent
    // matches across two entries.
    for (auto& l : log) all += l + "\n";
    EXPECT_EQ(all.find("SECRET-KEY"), std::string::npos) << all;
    EXPECT_EQ(all.find("RECOVER-ME"), std::string::npos) << all;
    EXPECT_EQ(all.find("OTHER-KEY"), std::string::npos) << all;
    EXPECT_EQ(all.find("12345"), std::string::npos) << all;
    // What is not secret stays readable.
    EXPECT_NE(all.find("RecruitName=Rook"), std::string::npos) << all;
    // The mask has eight characters while the key has ten, so it does not give away the length.
    EXPECT_NE(all.find("RESPONSE: {\"Manager\":{\"ManagerID\":\"********\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"Meta\":\"RecoveryID\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"Wins\":1"), std::string::npos) << all;
    // And the requests themselves still carry the real key.
    EXPECT_NE(http.requests()[0].url.find("ManagerID=SECRET-KEY"), std::string::npos);
}

// An empty recruit list is a refusal, yet it is logged as a response, because only a failed
// transfer is logged as "Error". Sending the request adds no line before either of them.
TEST_F(ServerClientTest, DebugOutputOfStandardReplies) {
    signIn();
    ServiceGetRecruits();
    http.reply(0, "[]");
    ServiceGetRecruits();
    http.fail();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "RESPONSE: []");
    EXPECT_EQ(log[1], "Error");
}

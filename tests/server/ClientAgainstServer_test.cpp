// The game's own server client driven against the local game server on a loopback port: each
// kind of operation goes out through real curl, is answered by the real rules and store, and is
// checked by its completion event, ServerError and what it left in CurrentManager.
#include <chrono>
#include <deque>
#include <functional>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/CurlHttpClient.h"
#include "game/libs/CardWebFunctions.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/MatchParser.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/WrestlerWebFunctions.h"
#include "tests/server/ServerFixture.h"

namespace {

using game::CurrentManager;

// The seed fixes what the packs deal, so a run can be repeated. dealStaffCard counts on it:
// another seed may need more than its twelve packs to deal a staff card.
constexpr uint64_t kSeed = 11;

// These variables are global and outlive the fixture. SetUp and TearDown both call this, so a test
// neither inherits values from the one before nor leaves its own behind.
void resetGameState() {
    game::broadcaster.init();
    CurrentManager = game::Manager{};
    game::ManagerID.clear();
    game::WrestlerPictures.clear();
    game::WorldOption.reset();
    game::FiredWrestlers.clear();
    game::EpicRookie.reset();
    game::BulkCompletionResponse.reset();
    game::MatchCheckCount = 0;
}

// Compares the exact name and returns nullptr when no wrestler bears it. A load starts the record
// afresh, so look the wrestler up again after each reload instead of keeping an earlier pointer.
game::WrestlerPtr wrestlerNamed(const std::string& name) {
    for (const game::WrestlerPtr& w : CurrentManager.Wrestlers)
        if (w->WrestlerName == name) return w;
    return nullptr;
}

}  // namespace

class ClientAgainstServer : public ServerTest {
  protected:
    // The fixture owns the client and the game is only given its raw pointer. Whoever destroys the
    // client must therefore take the pointer back from the game first, as closeClient does.
    std::unique_ptr<eng::CurlHttpClient> curl;
    // The match poll waits through these; the loop below runs them as soon as the wire is quiet,
    // so a poll of 4 to 8 s of game time costs no real time.
    std::deque<std::function<void()>> timers;
    // The delays the game asked for, in milliseconds. They are recorded and not waited for, so
    // tests can check the range of a poll's delay, or that no poll was started.
    std::vector<int> timerDelays;
    // Every line the sink received since SetUp or the last clear. Tests search it both for lines
    // that must be there and for keys that must not.
    std::vector<std::string> log;

    // Only the hooks are installed here. Each test calls startServer itself under
    // ASSERT_NO_FATAL_FAILURE, so that a server that does not start ends the test there and not in
    // a later step.
    void SetUp() override {
        ServerTest::SetUp();
        resetGameState();
        // The callback is queued and not run at once: run takes it from the queue once no transfer
        // is in flight. The lambda holds this, which is why TearDown has to replace it before the
        // fixture is destroyed.
        game::SetTimerScheduler([this](int ms, std::function<void()> fn) {
            timerDelays.push_back(ms);
            timers.push_back(std::move(fn));
        });
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }

    void TearDown() override {
        // curl keeps its connections open; close them first or stopping the server waits on them.
        closeClient();
        // Empty functions take the place of the two lambdas that point into this fixture. Left
        // installed, they would write into timers and log after those are gone.
        game::SetTimerScheduler({});
        eng::setLogSink({});
        resetGameState();
        ServerTest::TearDown();
    }

    void startServer() {
        start(kSeed);
        // A fatal assertion returns only from the function it stands in, so a failed start comes
        // back here like a good one. Without this check the next line would ask a missing server
        // for its port.
        if (HasFatalFailure()) return;
        // The port is read from the running server, so the address can only be set after the
        // start.
        game::SetServerBaseAddress("http://127.0.0.1:" + std::to_string(server->port()));
        openClient();
    }
    void openClient() {
        eng::CurlHttpClient::Limits limits;
        // Both limits lie below the 8 seconds that run allows. A single request that gets stuck
        // ends after at most 5 seconds as a failed transfer, and the test sees the client's own
        // error handling instead of run's deadline.
        limits.connectTimeoutMs = 2000;
        limits.totalTimeoutMs = 5000;
        curl = std::make_unique<eng::CurlHttpClient>(limits);
        game::SetHttpClient(curl.get());
    }
    void closeClient() {
        // The game's pointer is cleared before the client is destroyed; the other way round it
        // would dangle for a moment. Calling this twice does no harm, which TearDown needs after a
        // test that has already stopped the server.
        game::SetHttpClient(nullptr);
        curl.reset();
    }
    // The client goes first for the reason given in TearDown. The base address stays set, so a
    // client opened afterwards still sends to the old port, where this server no longer listens.
    // From here on server is null and must not be used.
    void stopServer() {
        closeClient();
        http.reset();
        server->stop();
        server.reset();
    }

    // Calls the operation, then moves the transfers and the timers along until nothing is left
    // in flight. Returns how many times the event came; a hang fails the test at the deadline.
    int run(const std::string& event, const std::function<void()>& operation) {
        int count = 0;
        game::Listener counter([&count] { ++count; });
        // The listener is registered before the operation starts, so an event sent during the call
        // itself is counted as well.
        game::broadcaster.addEventListener(event, counter);
        operation();
        // This is real time, unlike the timers' game time. It bounds the whole operation, with all
        // the requests and polls that follow from it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        bool quiet = false;
        while (std::chrono::steady_clock::now() < deadline) {
            curl->poll();
            // A poll may finish a transfer whose handler starts another request or queues a timer,
            // so the count is read after it. While anything is in flight the timers wait, and the
            // short sleep keeps the loop from spinning.
            if (curl->inFlight() > 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            // Quiet means that no transfer is in flight and no timer is queued. A match request
            // passes through here twice: after its first answer the poll's timer is waiting, and
            // after the poll's answer nothing is left.
            if (timers.empty()) {
                quiet = true;
                break;
            }
            // The callback leaves the queue before it is called, because it may send a request
            // that in turn queues a new timer on the same deque.
            std::function<void()> fn = std::move(timers.front());
            timers.pop_front();
            fn();
        }
        // The listener refers to the local count, so it has to be removed before this function
        // returns.
        game::broadcaster.removeEventListener(event, counter);
        // An EXPECT is used because gtest's fatal assertions need a function that returns void.
        // The count is still returned, so the caller's own check on the number of events follows.
        EXPECT_TRUE(quiet) << event << ": still waiting at the deadline";
        return count;
    }

    // Onboarding as the game ends it: the name for the key, then the full load.
    void createAndLoad(const std::string& key, const std::string& name) {
        // The key is set before the call, which passes only the name. It stays set afterwards, so
        // the manager created last is the one that later loads and requests act for.
        game::ManagerID = key;
        ASSERT_EQ(run("ServerCreateManagerListener_Completed", [&] { game::ServiceCreateManager(name); }), 1);
        // A completed request does not yet mean an accepted name. A name already taken also ends
        // with one event and no ServerError, but with UniqueName false.
        ASSERT_EQ(CurrentManager.UniqueName, std::optional<bool>(true)) << name;
        reload();
    }
    // Fetches the record again, so that the checks after it read what the server stored and not
    // what the client kept. The load empties CurrentManager first: copy any value needed for a
    // comparison before calling this. It demands at least one wrestler, so it does not suit a key
    // without a manager or an account that was just reset.
    void reload() {
        ASSERT_EQ(
            run("LoadManagerDetailsNetworkListener_Completed", [] { game::LoadManagerDetailsFromServer(); }),
            1);
        ASSERT_FALSE(CurrentManager.ServerError);
        ASSERT_FALSE(CurrentManager.Wrestlers.empty());
    }
    // Opens bronze manager packs until one deals a staff card.
    void dealStaffCard(std::optional<game::Card>& staff) {
        // The card comes back through the parameter because the ASSERT macros need a void
        // function. Pass it empty: with a card already in it the loop would not run, and the final
        // check would pass on the old card.
        for (int pack = 0; pack < 12 && !staff; ++pack) {
            CurrentManager.PackTypePurchased = "BRONZE";
            // Cleared before each request, so that the pack checked below can only be the one this
            // request brought.
            CurrentManager.NewManagerPack.reset();
            ASSERT_EQ(run("OpenManagerPackListener_Completed", [] { game::ServiceOpenManagerPack(); }), 1);
            ASSERT_FALSE(CurrentManager.ServerError);
            ASSERT_TRUE(CurrentManager.NewManagerPack);
            ASSERT_TRUE(CurrentManager.NewManagerPack->ManagerCards);
            ASSERT_EQ(CurrentManager.NewManagerPack->ManagerCards->size(), 4u);
            // All the cards are looked at even after a staff card is found, since each must have
            // an ID. If one pack dealt two staff cards, the later one would be kept.
            for (const game::Card& c : *CurrentManager.NewManagerPack->ManagerCards) {
                EXPECT_TRUE(c.ManagerCardID);
                if (c.CardType == 6) staff = c;
            }
        }
        ASSERT_TRUE(staff) << "no staff card in twelve packs with this seed";
    }
    // A plain substring search, sensitive to case, over the lines captured so far. One hit in any
    // line is enough.
    bool logMentions(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ClientAgainstServer, ManagerLoadOnboardingAndTheNameTaken) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    game::ManagerID = "device-integ-1";
    ASSERT_EQ(
        run("LoadManagerDetailsNetworkListener_Completed", [] { game::LoadManagerDetailsFromServer(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // A key the server does not know is an answered load and not an error. The record then carries
    // this marker as its name, and an empty stable.
    EXPECT_EQ(CurrentManager.ManagerName, "CREATE_NEW");
    EXPECT_EQ(CurrentManager.MinimumClientVersion, std::optional<double>(1.47));
    EXPECT_TRUE(CurrentManager.Wrestlers.empty());

    // A blank, an ampersand and a non-ASCII letter reach the server intact.
    const std::string name = "Jos\xc3\xa9 & Co";
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-integ-1", name));
    const game::Manager& m = CurrentManager;
    EXPECT_EQ(m.ManagerName, name);
    EXPECT_EQ(m.ManagerID, std::optional<std::string>("device-integ-1"));
    EXPECT_EQ(m.Credits, 1000) << "the day's login bonus starts tomorrow";
    EXPECT_EQ(m.Bucks, 100);
    EXPECT_EQ(m.InstantRecoveries, 1);
    EXPECT_EQ(m.MaxWrestlers, 5);
    // The made-up Recovery IDs in the account test have ten characters too, so their refusal does
    // not come from a wrong length.
    EXPECT_EQ(m.RecoveryID.size(), 10u);
    // The server's time is the fixture's own clock, now, and not the time of the machine. That
    // lets tests compare dates exactly and move time by assigning to now.
    EXPECT_EQ(m.ServerDateTime, grapple_server::FormatDate(now));
    EXPECT_FALSE(game::LastGrabTime.empty());
    ASSERT_EQ(m.Wrestlers.size(), 3u);
    // A set drops duplicates, so three entries in it after the loop prove that the three IDs
    // differ.
    std::set<long long> ids;
    for (const game::WrestlerPtr& w : m.Wrestlers) {
        ASSERT_TRUE(w->WrestlerID);
        ids.insert(*w->WrestlerID);
        EXPECT_EQ(w->ManagerName, name);
        EXPECT_EQ(w->TimeEnergy, 5);
        EXPECT_FALSE(w->Picture.empty());
        EXPECT_GT(w->SkillPower, 0);
        EXPECT_EQ(w->IsRetired, std::optional<bool>(false));
    }
    EXPECT_EQ(ids.size(), 3u);
    ASSERT_EQ(m.ManagerCards.size(), 3u) << "a sponsorship and two match bonuses";
    // A multiset keeps the two match bonuses of type 3 apart. In a plain set the expected 2, 3, 3
    // would shrink to 2, 3, and a missing bonus would go unnoticed.
    std::multiset<int> types;
    for (const game::Card& c : m.ManagerCards) {
        EXPECT_TRUE(c.ManagerCardID);
        EXPECT_GE(c.CardQuality, 1);
        types.insert(c.CardType);
    }
    EXPECT_EQ(types, (std::multiset<int>{2, 3, 3}));
    // The list holds the manager's own row, so it has one entry before any friend is added.
    ASSERT_EQ(m.AllManagerFriends.size(), 1u);
    EXPECT_EQ(m.FriendsListRanking, -99) << "his own row alone ranks nowhere";
    ASSERT_TRUE(m.ActiveTournament);
    EXPECT_EQ(m.ActiveTournamentDetails.State, "Registration");
    EXPECT_GT(m.ActiveTournamentDetails.EntryCutoffInMinutes, 0);
    EXPECT_FALSE(m.ManagerEvents.empty());
    // The log has been recording since SetUp, so these two checks cover the first load, the
    // creation and the second load.
    EXPECT_FALSE(logMentions(m.RecoveryID)) << "the Recovery ID never reaches the debug output";
    EXPECT_FALSE(logMentions("device-integ-1")) << "nor the account key";

    // The same name, in other letters, from another device: an answer, not a failure.
    game::ManagerID = "device-integ-2";
    // Only the ASCII letters change case here. The two bytes of the accented letter are the same
    // as in the first name, so the check does not ask for case folding beyond ASCII.
    ASSERT_EQ(
        run("ServerCreateManagerListener_Completed", [] { game::ServiceCreateManager("JOS\xc3\xa9 & CO"); }),
        1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.UniqueName, std::optional<bool>(false));
    ASSERT_EQ(
        run("LoadManagerDetailsNetworkListener_Completed", [] { game::LoadManagerDetailsFromServer(); }), 1);
    EXPECT_EQ(CurrentManager.ManagerName, "CREATE_NEW");
}

// Follows one match the whole way: request, timer, poll, parsed text, refused repeat, reload,
// history, replay. The steps build on each other. The spent card causes the refusal, and the match
// text from the first poll is what the replay is compared with at the end.
TEST_F(ClientAgainstServer, MatchRequestPollsToAParsedMatchAndItsReplay) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-match", "Ring Master"));
    game::WrestlerPtr w = CurrentManager.Wrestlers[0];
    const long long wid = *w->WrestlerID;
    const std::string wname = w->WrestlerName;
    // Of the two bonus cards the later one stays chosen. Zero stands for none found, which the
    // check after the loop rules out.
    long long bonus = 0;
    for (const game::Card& c : CurrentManager.ManagerCards)
        if (c.CardType == 3) bonus = *c.ManagerCardID;
    ASSERT_NE(bonus, 0);

    // The request below takes no wrestler as an argument, so he has to be chosen here beforehand.
    CurrentManager.CurrentWrestler = w;
    ASSERT_EQ(run("WrestlerCompletedMatchNetworkListener_Completed",
                  [&] { game::WrestlerLookingForMatch(0, 0, bonus); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.LookingForMatchID);
    // The ID is kept as text and does double duty: a positive number names the match, while a
    // negative one, such as the -2 further down, is a refusal.
    EXPECT_GT(std::stoll(*CurrentManager.LookingForMatchID), 0);
    ASSERT_EQ(timerDelays.size(), 1u) << "the server fights at once, so the first poll finds the match";
    EXPECT_GT(timerDelays[0], 4000);
    EXPECT_LE(timerDelays[0], 8000);
    EXPECT_EQ(game::MatchCheckCount, 1);
    ASSERT_TRUE(CurrentManager.LastMatchHistory);
    // A copy, because LastMatchHistory is reset before the replay and the reload empties the
    // record. The replayed text is compared with this one.
    const game::MatchResult result = *CurrentManager.LastMatchHistory;
    EXPECT_EQ(result.WrestlerID, std::optional<long long>(wid));
    // ParseMatch puts its result into CurrentManager.Match. The bulk test uses ParseMatchText
    // instead, which fills an object the caller supplies.
    ASSERT_TRUE(game::ParseMatch(result.MatchDetails)) << result.MatchDetails;
    ASSERT_TRUE(CurrentManager.Match);
    EXPECT_EQ(CurrentManager.Match->Wrestler1.WrestlerName, wname);
    EXPECT_EQ(CurrentManager.Match->Wrestler1ManagerCard.CardType, 3)
        << "the chosen match bonus was in force";
    // Side 1 is our wrestler, as the name check above shows, and side 2 the opponent. After the
    // reload a winner of 1 must show as 1 win and 0 losses, and a winner of 2 as 0 wins and 1
    // loss.
    const int winner = CurrentManager.Match->Winner;
    EXPECT_TRUE(winner == 1 || winner == 2);
    // The reload below starts from an empty record: keep what is checked after it.
    const std::string opponent = CurrentManager.Match->Wrestler2.WrestlerName;

    // A refusal answered with an error status is still an answer: no poll, no failure flag.
    timerDelays.clear();
    const game::MatchResult kept = *CurrentManager.LastMatchHistory;
    ASSERT_EQ(run("WrestlerCompletedMatchNetworkListener_Completed",
                  [&] { game::WrestlerLookingForMatch(0, 0, bonus); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.LookingForMatchID, std::optional<std::string>("-2"))
        << "the bonus card was spent";
    // The delays were cleared before this request, so an empty list shows that the refusal itself
    // started no poll.
    EXPECT_TRUE(timerDelays.empty());
    EXPECT_EQ(CurrentManager.LastMatchHistory->MatchDetails, kept.MatchDetails);

    // The reload shows what the match did; the replay path brings the same text back.
    ASSERT_NO_FATAL_FAILURE(reload());
    game::WrestlerPtr after = wrestlerNamed(wname);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Wins + after->Losses, 1);
    EXPECT_EQ(after->Wins, winner == 1 ? 1 : 0);
    // A new wrestler starts with 5. The match took one and the refused request took none.
    EXPECT_EQ(after->TimeEnergy, 4);
    for (const game::Card& c : CurrentManager.ManagerCards)
        EXPECT_NE(c.ManagerCardID, std::optional<long long>(bonus));

    // The service reads the wrestler from here and stores the history in the same object. That is
    // why the checks below can look at it through after.
    CurrentManager.CurrentWrestler = after;
    ASSERT_EQ(run("WrestlerGetMatchesNetworkListener_Completed", [] { game::ServiceGetMatchesWrestler(); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(after->MatchHistoryDetailed);
    ASSERT_EQ(after->MatchHistoryDetailed->size(), 1u);
    // The entry tells the result from our wrestler's side: a value above 0 is a win. The copy also
    // keeps the match ID at hand for the replay request.
    const game::MatchHistoryEntry entry = after->MatchHistoryDetailed->front();
    EXPECT_EQ(entry.Result > 0, winner == 1);
    EXPECT_EQ(entry.OpponentName, opponent);

    // Cleared so that the text compared below can only come from this fetch and not from the poll
    // earlier in the test.
    CurrentManager.LastMatchHistory.reset();
    ASSERT_EQ(run("WrestlerGetMatchNetworkListener_Completed",
                  [&] { game::ServiceGetMatch(entry.MatchHistoryID); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.LastMatchHistory);
    EXPECT_EQ(CurrentManager.LastMatchHistory->MatchDetails, result.MatchDetails);
}

TEST_F(ClientAgainstServer, WrestlerCareIllegalSwitchRenameAndHistory) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-care", "Care Taker"));
    const std::string key = "device-care";
    const long long wid = *CurrentManager.Wrestlers[0]->WrestlerID;
    const std::string oldName = CurrentManager.Wrestlers[0]->WrestlerName;

    // The second pass switches off a flag that the first pass stored as on. Testing only false
    // could succeed on an untouched default without anything having been written.
    for (bool enabled : {true, false}) {
        ASSERT_EQ(run("ToggleIllegalNetworkListener_Completed",
                      [&] { game::ServiceUpdateIllegal(key, wid, enabled); }),
                  1);
        EXPECT_FALSE(CurrentManager.ServerError);
        // Without the reload the check would read the client's own copy and prove nothing about
        // what the server stored.
        ASSERT_NO_FATAL_FAILURE(reload());
        EXPECT_EQ(CurrentManager.Wrestlers[0]->IllegalEnabled, std::optional<bool>(enabled));
    }

    // A new wrestler lacks the fame to be renamed: the server's "Notable" is the refusal.
    CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[0];
    ASSERT_EQ(run("RenameWrestlerListener_Completed", [] { game::ServiceRenameWrestler("The New Name"); }),
              1);
    EXPECT_TRUE(CurrentManager.ServerError);
    // Writes to the store behind the running server. Nothing else changes between the two rename
    // requests, so the rating alone turns the refusal into an acceptance.
    sql("UPDATE wrestlers SET rating = 12 WHERE id = " + std::to_string(wid));
    ASSERT_EQ(run("RenameWrestlerListener_Completed", [] { game::ServiceRenameWrestler("The New Name"); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_EQ(CurrentManager.Wrestlers[0]->WrestlerName, "The New Name");
    // The old name must be gone, which tells a rename from a second wrestler added under the new
    // name.
    EXPECT_FALSE(wrestlerNamed(oldName));

    // The lookup goes by the wrestler's name and his manager's, so it also shows that the server
    // finds him under the new name.
    ASSERT_EQ(run("WrestlerGetHistoryNetworkListener_Completed",
                  [] { game::ServiceGetHistoryWrestlerByName("The New Name", "Care Taker"); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.DetailWrestlerHistory);
    EXPECT_FALSE(CurrentManager.DetailWrestlerHistory->empty()) << "the signing is in his history";
}

TEST_F(ClientAgainstServer, FriendsWorldListsAndTheTournament) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    // Both managers live in one store. The order matters: the second call leaves Alpha Stable as
    // the current manager, so Beta Stable is the friend to be added.
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-beta", "Beta Stable"));
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-alpha", "Alpha Stable"));

    ASSERT_EQ(run("ServerAddFriendListener_Completed", [] { game::ServiceAddFriend("Beta Stable"); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    std::set<std::string> names;
    for (const game::ManagerFriend& f : CurrentManager.AllManagerFriends) names.insert(f.ManagerName);
    // The manager's own name is expected too, because his own row is part of his friends list.
    EXPECT_EQ(names, (std::set<std::string>{"Alpha Stable", "Beta Stable"}));
    ASSERT_EQ(run("ServerAddFriendListener_Completed", [] { game::ServiceAddFriend("Nobody By This Name"); }),
              1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.AllManagerFriends.size(), 2u) << "a refusal leaves the list as it was";

    ASSERT_EQ(run("ServerGetWrestlersFromManagerListener_Completed",
                  [] { game::ServiceGetWrestlersFromManager("Beta Stable"); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.WrestlersFromManager);
    ASSERT_EQ(CurrentManager.WrestlersFromManager->size(), 3u);
    for (const game::WrestlerPtr& w : *CurrentManager.WrestlersFromManager)
        EXPECT_EQ(w->ManagerName, "Beta Stable");

    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_EQ(CurrentManager.AllManagerFriends.size(), 2u);
    // With two rows there is a ranking, where the manager's row alone gave -99. Which of the two
    // places he takes is left open.
    EXPECT_TRUE(CurrentManager.FriendsListRanking == 1 || CurrentManager.FriendsListRanking == 2)
        << CurrentManager.FriendsListRanking;

    // The world lists: which rows each brings back. No week has ended yet, so no best week.
    struct ListCase {
        // Names the case in a failure message, since all the cases wait for the same event.
        const char* what;
        game::Answer (*call)();
        // True when each row must carry a Wrestler object, which holds for the list of top
        // managers as well. False when the rows must be text.
        bool objects;
        // A lower bound, because the rest of the store's population also fills these lists. With 0
        // the list may be empty, but it must still be present.
        size_t atLeast;
    };
    const ListCase lists[] = {
        {"best weeks", game::ServiceGetWorldLeaders_AllTimeWeeklyCreditRecord, false, 0},
        {"top managers", game::ServiceGetWorldLeaders_TopManagers, true, 2},
        {"top wrestlers", game::ServiceGetWorldLeaders_TopWrestlers, true, 30},
        {"friends' wrestlers", game::ServiceGetWorldLeaders_TopWrestlersFriends, true, 6},
        {"best skills", game::ServiceGetWorldLeaders_TopWrestlersSkills, true, 20},
        {"under 22", game::ServiceGetWorldLeaders_TopWrestlersUnder22, true, 1},
        {"streaks", game::ServiceGetWorldLeaders_TopWrestlersStreaks, true, 0},
    };
    for (const ListCase& c : lists) {
        // Cleared so that the list of the case before cannot pass for this one's answer.
        CurrentManager.WorldLeaders.reset();
        ASSERT_EQ(run("GetWorldLeadersNetworkListener_Completed", c.call), 1) << c.what;
        EXPECT_FALSE(CurrentManager.ServerError) << c.what;
        ASSERT_TRUE(CurrentManager.WorldLeaders) << c.what;
        EXPECT_GE(CurrentManager.WorldLeaders->size(), c.atLeast) << c.what;
        for (const game::WorldLeaderRow& row : *CurrentManager.WorldLeaders) {
            // An empty list skips this loop, so for a case with a bound of 0 the kind of row is
            // checked only if there are rows.
            EXPECT_EQ(row.IsText, !c.objects) << c.what;
            if (c.objects) {
                EXPECT_TRUE(row.Wrestler) << c.what;
            }
        }
    }
    CurrentManager.WorldLeaders.reset();
    // The table above only asked for at least six rows. This second request checks the exact
    // number and that no other manager's wrestler is among them.
    run("GetWorldLeadersNetworkListener_Completed", game::ServiceGetWorldLeaders_TopWrestlersFriends);
    ASSERT_TRUE(CurrentManager.WorldLeaders);
    EXPECT_EQ(CurrentManager.WorldLeaders->size(), 6u) << "his three and his friend's three";
    for (const game::WorldLeaderRow& row : *CurrentManager.WorldLeaders)
        EXPECT_TRUE(row.Wrestler->ManagerName == "Alpha Stable" ||
                    row.Wrestler->ManagerName == "Beta Stable");

    // Entry: 0 once, -1 the second time (an answer, not a failure).
    std::vector<long long> own;
    // The IDs are copied out first because they are needed again for the repeated entry, after all
    // three requests have been answered.
    for (const game::WrestlerPtr& w : CurrentManager.Wrestlers) own.push_back(*w->WrestlerID);
    for (long long id : own) {
        ASSERT_EQ(run("EnterQuorvaniaListener_Completed", [id] { game::ServiceEnterQuorvania(id); }), 1);
        EXPECT_FALSE(CurrentManager.ServerError);
        EXPECT_EQ(CurrentManager.LastWebRequest,
                  std::optional<std::vector<double>>(std::vector<double>{0.0}));
    }
    ASSERT_EQ(run("EnterQuorvaniaListener_Completed", [&] { game::ServiceEnterQuorvania(own[0]); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // The refusal shows only in the number. ServerError stays false for 0 and for -1 alike, so
    // code that tells the two apart has to look at LastWebRequest.
    EXPECT_EQ(CurrentManager.LastWebRequest, std::optional<std::vector<double>>(std::vector<double>{-1.0}));

    // At the start the bracket is drawn; the opponents come as one batch ending in one event.
    ASSERT_NO_FATAL_FAILURE(reload());
    ASSERT_TRUE(CurrentManager.ActiveTournament);
    // Time is moved to the start by setting the shared clock, so nothing has to wait. The load
    // that follows then shows the tournament started, in round 1.
    now = grapple_server::ParseDate(CurrentManager.ActiveTournament->StartDate);
    ASSERT_NO_FATAL_FAILURE(reload());
    ASSERT_TRUE(CurrentManager.ActiveTournament);
    EXPECT_EQ(CurrentManager.ActiveTournament->CurrentRound, 1);
    EXPECT_EQ(CurrentManager.ActiveTournamentDetails.State, "Started");
    const std::vector<game::TournamentResult> entries = CurrentManager.TournamentResults;
    // One entry for each of the three wrestlers entered above. The refused second entry of the
    // first one added none.
    ASSERT_EQ(entries.size(), 3u);
    std::set<long long> brackets;
    for (const game::TournamentResult& e : entries) brackets.insert(e.BracketNumber);
    CurrentManager.TourneyOpponents.clear();
    // The batch counter has to match the number of requests sent. It goes from 3 to 0 as the
    // answers come in, and the single completion event belongs to the batch as a whole.
    CurrentManager.OpponentsToGet = int(entries.size());
    ASSERT_EQ(run("ServerGetTourneyOpponentListener_Completed",
                  [&] {
                      // The three requests are sent in one operation without waiting in between.
                      // Their answers may come back in another order, so the results are compared
                      // as sets.
                      for (const game::TournamentResult& e : entries)
                          game::ServiceGetTourneyOpponent(e.BracketNumber, e.WrestlerID, e.TournamentID, 1);
                  }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.OpponentsToGet, 0);
    ASSERT_EQ(CurrentManager.TourneyOpponents.size(), 3u);
    std::set<long long> paired;
    // In this list WrestlerID holds the bracket number of the entry that asked, and not the
    // opponent's own ID, which is why it is compared with brackets. An ID that is missing becomes
    // -1 and shows up as a difference.
    for (const game::WrestlerPtr& o : CurrentManager.TourneyOpponents)
        paired.insert(o->WrestlerID.value_or(-1));
    EXPECT_EQ(paired, brackets) << "each opponent carries the bracket of the entry that asked";

    ASSERT_EQ(run("ServerGetTourneyWrestlersRemainingListener_Completed",
                  [] { game::ServiceGetTourneyWrestlersRemaining(); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.TourneyResults);
    EXPECT_GE(CurrentManager.TourneyResults->size(), 24u)
        << "the computer stables' entries and ours, in pairings";
    ASSERT_EQ(run("ServerGetTourneyResultsListener_Completed", [] { game::ServiceGetTourneyResults(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.TourneyResults);
    // TourneyResults was not cleared after the request before. The exact size still proves a new
    // answer, since the earlier list had at least 24 rows and this one must have 8.
    EXPECT_EQ(CurrentManager.TourneyResults->size(), 8u);
}

// Bulk wrestling takes two requests: the first fights the matches and leaves their IDs in
// BulkResponse, the second fetches the results. The test then uses the fresh wins to check the
// record book.
TEST_F(ClientAgainstServer, WrestleAllAndTheRecordBook) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-bulk", "Bulk Buyer"));
    std::set<long long> own;
    // Collected before the matches, to be compared below with the wrestlers that the results name.
    for (const game::WrestlerPtr& w : CurrentManager.Wrestlers) own.insert(*w->WrestlerID);

    ASSERT_EQ(run("BulkWrestleNetworkListener_Completed", [] { game::ServiceBulkWrestle(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.BulkResponse);
    const std::string ids = *CurrentManager.BulkResponse;
    ASSERT_FALSE(ids.empty());
    EXPECT_NE(ids.back(), ',') << "the trailing comma is removed";
    // Commas stand only between the IDs, so three matches give two of them, as in 7,8,9.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 2) << ids << ": one match for each of the three";

    ASSERT_EQ(run("BulkCompletionNetworkListener_Completed", [] { game::ServiceBulkCompletion(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(game::BulkCompletionResponse);
    ASSERT_EQ(game::BulkCompletionResponse->size(), 3u);
    std::set<long long> fought;
    for (const game::MatchResult& r : *game::BulkCompletionResponse) {
        // A result without a wrestler counts as -1, so it makes the comparison with own fail
        // instead of reading an empty optional.
        fought.insert(r.WrestlerID.value_or(-1));
        game::Match parsed;
        EXPECT_TRUE(game::ParseMatchText(r.MatchDetails, parsed)) << r.MatchDetails;
    }
    // There are exactly three results, so equal sets also mean that each wrestler fought once and
    // none fought twice.
    EXPECT_EQ(fought, own);
    ASSERT_NO_FATAL_FAILURE(reload());
    for (const game::WrestlerPtr& w : CurrentManager.Wrestlers)
        EXPECT_EQ(w->Wins + w->Losses, 1) << w->WrestlerName;

    // Every record list starts with the date line; someone won a bout just now.
    const std::string asOf = grapple_server::FormatDate(now).replace(10, 1, " ");
    struct RecordCase {
        const char* title;
        // Counts the date line as well. A bound of 2 asks for at least one entry below the date,
        // while 1 accepts a list that has no entries yet.
        size_t atLeast;
    };
    for (const RecordCase& c : {RecordCase{"Career Wins", 2}, RecordCase{"Career Quorvania Wins", 1},
                                RecordCase{"Top Ranked Quorvane Wrestler", 1},
                                RecordCase{"Quorvania Champions", 1}, RecordCase{"20,000 Credit Weeks", 1},
                                RecordCase{"100,000 Credit Weeks", 1}, RecordCase{"500 Win Wrestlers", 1}}) {
        // The title is not passed as an argument: the service reads it from this global, so it has
        // to be set before each request.
        game::WorldOption = c.title;
        CurrentManager.LastResponse.reset();
        ASSERT_EQ(run("GetWorldRecordListener_Completed", [] { game::ServiceGetWorldRecord(); }), 1)
            << c.title;
        EXPECT_FALSE(CurrentManager.ServerError) << c.title;
        ASSERT_TRUE(CurrentManager.LastResponse) << c.title;
        ASSERT_GE(CurrentManager.LastResponse->size(), c.atLeast) << c.title;
        // asOf is the server's date text with the character at index 10 replaced by a blank. The
        // comparison is exact because the test's clock does not move between the two.
        EXPECT_EQ(CurrentManager.LastResponse->front(), asOf) << c.title;
    }
    game::WorldOption = "Most Haircuts";
    // A title the service does not know brings no event. run finds nothing in flight and no timer,
    // so it returns 0 at once and does not sit out its deadline.
    EXPECT_EQ(run("GetWorldRecordListener_Completed", [] { game::ServiceGetWorldRecord(); }), 0);
}

TEST_F(ClientAgainstServer, BucksPacksRecruitsAndTheStaffCard) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-store", "Store Keeper"));
    // Kept as plain numbers, because the reload further down replaces the balances in
    // CurrentManager.
    const long long credits = CurrentManager.Credits, bucks = CurrentManager.Bucks;

    // Bucks: 0 is the one acceptance; 2 names an unknown offer.
    ASSERT_EQ(run("UseBucksNetworkListener_Completed", [] { game::ServiceUseBucks("Credits_1000"); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_EQ(run("UseBucksNetworkListener_Completed", [] { game::ServiceUseBucks("Credits_Infinite"); }), 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    const long long wid = *CurrentManager.Wrestlers[0]->WrestlerID;
    const int cap = CurrentManager.Wrestlers[0]->MaxQuorvaneTraining;
    ASSERT_EQ(run("UseBucksNetworkListener_Completed",
                  [wid] { game::ServiceUseBucks("TrainingCap" + std::to_string(wid)); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_EQ(CurrentManager.Credits, credits + 1000);
    // The two accepted purchases cost 8 Bucks together, which takes the starting 100 down to 92.
    // The unknown offer in between must have cost nothing.
    EXPECT_EQ(CurrentManager.Bucks, bucks - 3 - 5);
    EXPECT_EQ(CurrentManager.Wrestlers[0]->MaxQuorvaneTraining, cap + 10);

    // No recruits yet: the empty list is the refusal.
    ASSERT_EQ(run("GetRecruitsNetworkListener_Completed", [] { game::ServiceGetRecruits(); }), 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_FALSE(CurrentManager.RecruitedWrestlers);

    CurrentManager.PackTypePurchased = "BRONZE";
    ASSERT_EQ(run("OpenWrestlerPackListener_Completed", [] { game::ServiceOpenWrestlerPack(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.NewRecruits);
    ASSERT_TRUE(CurrentManager.NewRecruits->RecruitedWrestlers &&
                CurrentManager.NewRecruits->AllRecruitedWrestlers);
    // One list holds this pack's recruits and the other all the recruits in hand. They have the
    // same size only because there were none before.
    ASSERT_EQ(CurrentManager.NewRecruits->RecruitedWrestlers->size(), 5u);
    EXPECT_EQ(CurrentManager.NewRecruits->AllRecruitedWrestlers->size(), 5u);
    for (const game::RecruitedWrestler& r : *CurrentManager.NewRecruits->RecruitedWrestlers) {
        EXPECT_GT(r.RecruitedWrestlerID, 0);
        EXPECT_FALSE(r.WrestlerName.empty());
        EXPECT_FALSE(r.Picture.empty());
    }

    ASSERT_EQ(run("GetRecruitsNetworkListener_Completed", [] { game::ServiceGetRecruits(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.RecruitedWrestlers);
    // A copy, because the hire ends in a reload that starts the record afresh, while the names and
    // IDs are needed down to the firing.
    const std::vector<game::RecruitedWrestler> recruits = *CurrentManager.RecruitedWrestlers;
    ASSERT_EQ(recruits.size(), 5u);

    // The hire ends with the reload's event; a refused hire leaves the record as it was.
    ASSERT_EQ(run("LoadManagerDetailsNetworkListener_Completed",
                  [&] { game::ManagerHireRecruit(recruits[0].WrestlerName); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // Three at the start and one hired make four, and five recruits less the hired one leave the
    // four counted below.
    EXPECT_EQ(CurrentManager.Wrestlers.size(), 4u);
    EXPECT_TRUE(wrestlerNamed(recruits[0].WrestlerName));
    EXPECT_EQ(CurrentManager.RecruitedWrestlerCount, 4);
    ASSERT_EQ(run("LoadManagerDetailsNetworkListener_Completed",
                  [] { game::ManagerHireRecruit("Nobody On Offer"); }),
              1);
    // The refused hire ends with the same event as the accepted one, so the event alone does not
    // tell them apart. ServerError does.
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.Wrestlers.size(), 4u);
    EXPECT_EQ(CurrentManager.ManagerName, "Store Keeper");

    // The service takes no argument: the recruits to fire are read from this global list.
    game::FiredWrestlers = {recruits[1], recruits[2]};
    ASSERT_EQ(run("FireRecruitsNetworkListener_Completed", [] { game::ServiceFireRecruits(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_EQ(run("GetRecruitsNetworkListener_Completed", [] { game::ServiceGetRecruits(); }), 1);
    ASSERT_TRUE(CurrentManager.RecruitedWrestlers);
    std::set<long long> left;
    for (const game::RecruitedWrestler& r : *CurrentManager.RecruitedWrestlers)
        left.insert(r.RecruitedWrestlerID);
    // Of the five, number 0 was hired and numbers 1 and 2 were fired, which leaves 3 and 4.
    // Comparing IDs as a set makes the order of the answer irrelevant.
    EXPECT_EQ(left, (std::set<long long>{recruits[3].RecruitedWrestlerID, recruits[4].RecruitedWrestlerID}));

    // Manager packs until one deals a staff card (the seed is fixed), then hire from it.
    std::optional<game::Card> staff;
    ASSERT_NO_FATAL_FAILURE(dealStaffCard(staff));
    // On a staff card Params holds the post: 1 trainer, 2 recruiter, 3 scout. The arrays below
    // list the posts in that order, so post 2 is found at index 1. The range check that follows
    // protects those lookups.
    const int role = int(staff->Params);
    ASSERT_GE(role, 1);
    ASSERT_LE(role, 3);
    const std::string before = CurrentManager.ManagerName;
    ASSERT_EQ(run("UseStaffCardNetworkListener_Completed",
                  [&] { game::ServiceUseStaffCard(*staff->ManagerCardID); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // The arrays hold copies of the values as they are now. They do not follow CurrentManager,
    // which is why the levels are collected again after the reload.
    const int levels[] = {CurrentManager.TrainerLevel, CurrentManager.RecruiterLevel,
                          CurrentManager.ScoutLevel};
    const std::string expiries[] = {CurrentManager.TrainerExpiry, CurrentManager.RecruiterExpiry,
                                    CurrentManager.ScoutExpiry};
    EXPECT_EQ(levels[role - 1], staff->CardQuality);
    EXPECT_EQ(expiries[role - 1], grapple_server::FormatDate(now + 7 * 86400)) << "hired for one week";
    // The answer carries only the staff's levels and expiry dates. If the client put it in place
    // of the whole record, the name would be lost here.
    EXPECT_EQ(CurrentManager.ManagerName, before) << "only the staff fields change";
    ASSERT_NO_FATAL_FAILURE(reload());
    const int reloaded[] = {CurrentManager.TrainerLevel, CurrentManager.RecruiterLevel,
                            CurrentManager.ScoutLevel};
    EXPECT_EQ(reloaded[role - 1], staff->CardQuality);
    for (const game::Card& c : CurrentManager.ManagerCards)
        EXPECT_NE(c.ManagerCardID, staff->ManagerCardID) << "the staff card is used up";
    EXPECT_FALSE(logMentions(CurrentManager.RecoveryID));
}

TEST_F(ClientAgainstServer, BucksOffersAsTheirScreensReadThemAndAGrant) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-offers", "Offer Taker"));
    ASSERT_EQ(CurrentManager.Bucks, 100);

    // Accepted spends: 0, and the client stores nothing of the answer.
    CurrentManager.LastResponse = std::vector<std::string>{"a record-book row"};
    // The two purchases together cost 53 Bucks, which takes the balance from 100 to 47.
    for (const char* product : {"QuorvaneEnergy", "Credits_1000"}) {
        ASSERT_EQ(run("UseBucksNetworkListener_Completed", [product] { game::ServiceUseBucks(product); }), 1);
        EXPECT_FALSE(CurrentManager.ServerError) << product;
    }
    ASSERT_TRUE(CurrentManager.LastResponse);
    // The row planted above is still there. LastResponse belongs to the record book, and a
    // purchase must not overwrite it.
    EXPECT_EQ(CurrentManager.LastResponse->front(), "a record-book row");
    // 47 Bucks left: the Diamond Staff Pack is refused with a number that is not 0.
    ASSERT_EQ(run("UseBucksNetworkListener_Completed", [] { game::ServiceUseBucks("DiamondStaff"); }), 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    ASSERT_NO_FATAL_FAILURE(reload());
    // Still 47, so the refused pack cost nothing, and the trainer level of 0 below shows that it
    // hired nobody.
    EXPECT_EQ(CurrentManager.Bucks, 47);
    EXPECT_EQ(CurrentManager.QuorvaneEnergy, 1);
    EXPECT_EQ(CurrentManager.TrainerLevel, 0);

    // A grant from the command line, into the store the server is serving.
    grapple_server::GameOptions o;
    o.dbPath = lastDb;
    // A second Game opens the same database while the server is running. It is given the fixture's
    // clock too, so both work with the same time.
    grapple_server::Game cli(o, [this] { return now.load(); });
    std::string error;
    ASSERT_TRUE(cli.open(error)) << error;
    // The 53 Bucks bring the balance of 47 back to 100. The pack refused a moment ago is now
    // accepted, and 50 are left afterwards.
    ASSERT_TRUE(cli.grantBucks("Offer Taker", 53, error)) << error;
    ASSERT_EQ(run("UseBucksNetworkListener_Completed", [] { game::ServiceUseBucks("DiamondStaff"); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_EQ(CurrentManager.Bucks, 50);
    // Parsed once as the starting point for the three expiry dates. The difference can be exact
    // because the clock is not moved between the purchase and the reload.
    const auto loaded = game::makeTimeStamp(CurrentManager.ServerDateTime);
    ASSERT_TRUE(loaded);
    // The pack fills all three posts, so the same checks run for each pair of level and expiry
    // date.
    for (const auto& [level, expiry] :
         {std::pair{CurrentManager.TrainerLevel, CurrentManager.TrainerExpiry},
          std::pair{CurrentManager.RecruiterLevel, CurrentManager.RecruiterExpiry},
          std::pair{CurrentManager.ScoutLevel, CurrentManager.ScoutExpiry}}) {
        EXPECT_EQ(level, 4);
        const auto until = game::makeTimeStamp(expiry);
        ASSERT_TRUE(until) << expiry;
        EXPECT_EQ(*until - *loaded, 7 * 86400) << expiry;
    }

    // A hire into a full roster is refused with a bare false, and the record is not reloaded.
    CurrentManager.PackTypePurchased = "BRONZE";
    ASSERT_EQ(run("OpenWrestlerPackListener_Completed", [] { game::ServiceOpenWrestlerPack(); }), 1);
    ASSERT_TRUE(CurrentManager.NewRecruits);
    ASSERT_TRUE(CurrentManager.NewRecruits->RecruitedWrestlers);
    // Copied before the reload, which empties the record the pack was stored in.
    const std::vector<game::RecruitedWrestler> recruits = *CurrentManager.NewRecruits->RecruitedWrestlers;
    ASSERT_EQ(recruits.size(), 5u);
    ASSERT_NO_FATAL_FAILURE(reload());
    // A roster of three with room for five needs two hires, recruits 0 and 1. The check on i ends
    // the test before the index could run past the five recruits, should the limits change.
    for (size_t i = 0; int(CurrentManager.Wrestlers.size()) < CurrentManager.MaxWrestlers; ++i) {
        ASSERT_LT(i, recruits.size());
        const std::string name = recruits[i].WrestlerName;
        ASSERT_EQ(
            run("LoadManagerDetailsNetworkListener_Completed", [name] { game::ManagerHireRecruit(name); }),
            1);
        ASSERT_FALSE(CurrentManager.ServerError);
        EXPECT_TRUE(wrestlerNamed(name)) << "the reloaded record holds the hired wrestler";
    }
    const std::string managerName = CurrentManager.ManagerName;
    // The last of the five was not hired in the loop, so he is still on offer. The refusal below
    // therefore comes from the full roster and not from an unknown name.
    const std::string last = recruits.back().WrestlerName;
    ASSERT_EQ(run("LoadManagerDetailsNetworkListener_Completed", [last] { game::ManagerHireRecruit(last); }),
              1);
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.ManagerName, managerName);

    // Firing every recruit left: the next fetch answers the empty list, the client's refusal.
    ASSERT_EQ(run("GetRecruitsNetworkListener_Completed", [] { game::ServiceGetRecruits(); }), 1);
    ASSERT_FALSE(CurrentManager.ServerError);
    // The list just fetched holds the three recruits who were not hired, and all of them are
    // handed over for firing.
    game::FiredWrestlers = *CurrentManager.RecruitedWrestlers;
    ASSERT_EQ(run("FireRecruitsNetworkListener_Completed", [] { game::ServiceFireRecruits(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_EQ(run("GetRecruitsNetworkListener_Completed", [] { game::ServiceGetRecruits(); }), 1);
    EXPECT_TRUE(CurrentManager.ServerError);
}

TEST_F(ClientAgainstServer, NewsRatingTrainingEnergyAndTheAccount) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::string key = "device-account";
    ASSERT_NO_FATAL_FAILURE(createAndLoad(key, "Account Holder"));
    // Kept apart because the reset test overwrites CurrentManager.RecoveryID with a wrong value
    // and needs the right one again.
    const std::string recovery = CurrentManager.RecoveryID;

    // News marked read sends no event and only clears the flag; the reload shows none left.
    ASSERT_FALSE(CurrentManager.ManagerEvents.empty());
    // The request names a single event ID. The highest one is sent, and the reload further down
    // shows that this marked the whole list as read.
    long long lastRead = 0;
    for (const game::ManagerEvent& e : CurrentManager.ManagerEvents)
        lastRead = std::max(lastRead, e.ManagerEventID);
    // The flag is raised by hand, since a flag that was already false could not show that the
    // request clears it.
    CurrentManager.ServerError = true;
    // Emptied so that the response line looked for below can only come from this request. With no
    // event to count, that line is the only sign that it was answered.
    log.clear();
    EXPECT_EQ(run("LoadManagerDetailsNetworkListener_Completed",
                  [lastRead] { game::ServiceClearManagerEvents(lastRead); }),
              0);
    EXPECT_TRUE(logMentions("RESPONSE: ")) << "the request was answered";
    EXPECT_FALSE(CurrentManager.ServerError);
    // The rating reward leaves the flag as it found it.
    const long long credits = CurrentManager.Credits;
    // Raised by hand once more, this time to show the opposite: the request must leave it
    // standing.
    CurrentManager.ServerError = true;
    ASSERT_EQ(run("ServiceRatedAppListener_Completed", [] { game::ServiceRatedApp(); }), 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_TRUE(CurrentManager.ManagerEvents.empty());
    EXPECT_EQ(CurrentManager.Credits, credits + 500);

    // Training: entries 1 to 12 are the gains of skills 1 to 12, entry 13 of the hit points.
    ASSERT_EQ(run("UseBucksNetworkListener_Completed", [] { game::ServiceUseBucks("Credits_10000"); }), 1);
    ASSERT_FALSE(CurrentManager.ServerError);
    ASSERT_NO_FATAL_FAILURE(reload());
    // A copy of the whole wrestler and not another pointer to him, so it keeps the numbers from
    // before the training whatever happens to the shared object.
    const game::Wrestler before = *CurrentManager.Wrestlers[0];
    CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[0];
    ASSERT_EQ(run("QuorvaneTrainingListener_Completed", [] { game::ServiceQuorvaneTraining(2); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.LastWebRequest);
    const std::vector<double> gains = *CurrentManager.LastWebRequest;
    ASSERT_EQ(gains.size(), 13u);
    // The first number also serves as the verdict. A gain is 0 or more, while the refused session
    // below puts a negative number there.
    EXPECT_GE(gains[0], 0);
    ASSERT_NO_FATAL_FAILURE(reload());
    const game::Wrestler& trained = *CurrentManager.Wrestlers[0];
    // Skill codes start at 1 and the vector at 0, so skill 1 is compared with gains[0] and skill
    // 12 with gains[11]. The last entry, gains[12], is left for the hit points.
    for (int code = 1; code <= 12; ++code)
        EXPECT_EQ(trained.SkillOriginal(code) - before.SkillOriginal(code), gains[size_t(code - 1)])
            << "skill " << code;
    EXPECT_EQ(trained.HitPoints - before.HitPoints, gains[12]);
    EXPECT_EQ(trained.CurrentQuorvaneTraining, before.CurrentQuorvaneTraining + 2);
    CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[0];
    ASSERT_EQ(run("QuorvaneTrainingListener_Completed", [] { game::ServiceQuorvaneTraining(3); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError) << "a refused session is an answer";
    ASSERT_TRUE(CurrentManager.LastWebRequest);
    // As with the tournament entry, a refusal leaves ServerError false. Code that skips this look
    // at the sign would take the number for a gain.
    EXPECT_LT(CurrentManager.LastWebRequest->front(), 0);

    // Quorvane energy: refused with none owned, attached once bought.
    CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[1];
    ASSERT_EQ(run("WrestlerAttachedNetworkListener_Completed", [] { game::ServiceAttachWrestler(); }), 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    ASSERT_EQ(run("UseBucksNetworkListener_Completed", [] { game::ServiceUseBucks("QuorvaneEnergy"); }), 1);
    ASSERT_FALSE(CurrentManager.ServerError);
    ASSERT_EQ(run("WrestlerAttachedNetworkListener_Completed", [] { game::ServiceAttachWrestler(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // The name is kept to find him again after the reload, so the check does not depend on the
    // order of the new list.
    const std::string charged = CurrentManager.Wrestlers[1]->WrestlerName;
    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_TRUE(wrestlerNamed(charged)->IgnoreEnergy);
    EXPECT_EQ(CurrentManager.QuorvaneEnergy, 0);

    ASSERT_EQ(run("GetEpicRookieNetworkListener_Completed", [] { game::ServiceGetEpicRookie(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(game::EpicRookie);
    EXPECT_FALSE(game::EpicRookie->WrestlerName.empty());
    EXPECT_GT(game::EpicRookie->OverallSkill, 0);
    ASSERT_EQ(run("GetHistoryNetworkListener_Completed", [] { game::ServiceGetHistory(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    ASSERT_TRUE(CurrentManager.History);
    EXPECT_TRUE(CurrentManager.History->HallOfFameWrestlers.empty());

    // Firing takes him out of the list at once and on the server.
    const long long fired = *CurrentManager.Wrestlers[2]->WrestlerID;
    // Set on purpose, so that the empty CurrentWrestler checked below shows that the firing
    // cleared it.
    CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[2];
    ASSERT_EQ(run("WrestlerFiredNetworkListener_Completed", [&] { game::ServiceFireWrestler(key, fired); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // This is the client's own list before any reload. The same check after the reload speaks for
    // the server.
    EXPECT_EQ(CurrentManager.Wrestlers.size(), 2u);
    EXPECT_FALSE(CurrentManager.CurrentWrestler);
    ASSERT_NO_FATAL_FAILURE(reload());
    EXPECT_EQ(CurrentManager.Wrestlers.size(), 2u);

    // Recovery answers the account key for a Recovery ID, null for one nobody has.
    ASSERT_EQ(run("ServerRecoverManagerListener_Completed", [&] { game::ServiceRecoverManager(recovery); }),
              1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.ManagerID, std::optional<std::string>(key));
    ASSERT_EQ(
        run("ServerRecoverManagerListener_Completed", [] { game::ServiceRecoverManager("QQQQQQQQQQ"); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // An unknown Recovery ID counts as an answer, so ServerError stays false. The empty ManagerID
    // is the only sign that nobody was found.
    EXPECT_FALSE(CurrentManager.ManagerID);
    // The log was emptied at the news request, so these two checks cover everything sent since
    // then, both recoveries included.
    EXPECT_FALSE(logMentions(key)) << "the recovered key is never logged";
    EXPECT_FALSE(logMentions(recovery));

    // The reset needs the right Recovery ID; a bare false is the refusal.
    ASSERT_NO_FATAL_FAILURE(reload());
    // The reset takes no argument and uses the Recovery ID in the record, so the test changes it
    // there: first a wrong one, then the right one.
    CurrentManager.RecoveryID = "WRONGWRONG";
    ASSERT_EQ(run("ManagerResetNetworkListener_Completed", [] { game::ServiceResetManager(); }), 1);
    EXPECT_TRUE(CurrentManager.ServerError);
    CurrentManager.RecoveryID = recovery;
    ASSERT_EQ(run("ManagerResetNetworkListener_Completed", [] { game::ServiceResetManager(); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    // Calls the load directly, because reload would fail on the empty stable that a reset leaves.
    ASSERT_EQ(
        run("LoadManagerDetailsNetworkListener_Completed", [] { game::LoadManagerDetailsFromServer(); }), 1);
    EXPECT_EQ(CurrentManager.ManagerName, "Account Holder");
    EXPECT_TRUE(CurrentManager.Wrestlers.empty()) << "a reset starts the stable again";
}

// The refusals the store screens meet: a staff card used a second time, or one that fills no
// post, answers the levels in force (shown as a hire, nothing changes); an unknown card and a pack
// the manager cannot pay for answer null, which the client takes for no answer.
TEST_F(ClientAgainstServer, RefusedStaffCardAndPackAreNotTakenForAnswers) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-refusal", "Double Tapper"));
    std::optional<game::Card> staff;
    ASSERT_NO_FATAL_FAILURE(dealStaffCard(staff));
    ASSERT_EQ(run("UseStaffCardNetworkListener_Completed",
                  [&] { game::ServiceUseStaffCard(*staff->ManagerCardID); }),
              1);
    ASSERT_FALSE(CurrentManager.ServerError);
    // Copies of the posts as they stand after the accepted hire. Each refusal below is compared
    // with them, so nothing in between may hire anyone.
    const int levels[] = {CurrentManager.TrainerLevel, CurrentManager.RecruiterLevel,
                          CurrentManager.ScoutLevel};
    const std::string expiries[] = {CurrentManager.TrainerExpiry, CurrentManager.RecruiterExpiry,
                                    CurrentManager.ScoutExpiry};

    // The same card a second time (a double tap): the staff hired a moment ago stays hired.
    ASSERT_EQ(run("UseStaffCardNetworkListener_Completed",
                  [&] { game::ServiceUseStaffCard(*staff->ManagerCardID); }),
              1);
    EXPECT_EQ(CurrentManager.TrainerLevel, levels[0]);
    EXPECT_EQ(CurrentManager.RecruiterLevel, levels[1]);
    EXPECT_EQ(CurrentManager.ScoutLevel, levels[2]);
    EXPECT_EQ(CurrentManager.TrainerExpiry, expiries[0]);
    EXPECT_EQ(CurrentManager.RecruiterExpiry, expiries[1]);
    EXPECT_EQ(CurrentManager.ScoutExpiry, expiries[2]);
    EXPECT_FALSE(CurrentManager.ServerError) << "shown as a hire";

    // The used card is kept on the server but no longer in hand.
    ASSERT_NO_FATAL_FAILURE(reload());
    // The check needs the reload before it, since the answer to a staff card brings only levels
    // and dates and no new list of cards.
    for (const game::Card& c : CurrentManager.ManagerCards) EXPECT_NE(c.ManagerCardID, staff->ManagerCardID);

    // A card that fills no post: the levels in force, as a hire.
    std::optional<long long> bonus;
    // Any card with an ID will do as long as it is not a staff card. The last one found is used.
    for (const game::Card& c : CurrentManager.ManagerCards)
        if (c.CardType != 6 && c.ManagerCardID) bonus = c.ManagerCardID;
    ASSERT_TRUE(bonus);
    ASSERT_EQ(run("UseStaffCardNetworkListener_Completed", [&] { game::ServiceUseStaffCard(*bonus); }), 1);
    EXPECT_FALSE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.TrainerLevel, levels[0]);
    EXPECT_EQ(CurrentManager.RecruiterLevel, levels[1]);
    EXPECT_EQ(CurrentManager.ScoutLevel, levels[2]);

    // No such card: null, a refusal that changes nothing.
    ASSERT_EQ(run("UseStaffCardNetworkListener_Completed", [] { game::ServiceUseStaffCard(987654321); }), 1);
    // Here the refusal does raise ServerError, unlike the two before. The levels checked below
    // must stay as they were all the same.
    EXPECT_TRUE(CurrentManager.ServerError);
    EXPECT_EQ(CurrentManager.TrainerLevel, levels[0]);
    EXPECT_EQ(CurrentManager.RecruiterLevel, levels[1]);
    EXPECT_EQ(CurrentManager.ScoutLevel, levels[2]);

    // A pack he cannot pay for is no pack.
    ASSERT_NO_FATAL_FAILURE(reload());
    // States the shortage that the loop below depends on. If a manager ever had more credits at
    // this point, the test would stop here and not fail later for a less obvious reason.
    ASSERT_LT(CurrentManager.Credits, 2500);
    for (bool wrestlerPack : {false, true}) {
        CurrentManager.PackTypePurchased = "DIAMOND";
        // Both results are cleared in each pass, so one that is present after the request could
        // only have come from it.
        CurrentManager.NewManagerPack.reset();
        CurrentManager.NewRecruits.reset();
        if (wrestlerPack) {
            ASSERT_EQ(run("OpenWrestlerPackListener_Completed", [] { game::ServiceOpenWrestlerPack(); }), 1);
            EXPECT_FALSE(CurrentManager.NewRecruits);
        } else {
            ASSERT_EQ(run("OpenManagerPackListener_Completed", [] { game::ServiceOpenManagerPack(); }), 1);
            EXPECT_FALSE(CurrentManager.NewManagerPack);
        }
    }
}

TEST_F(ClientAgainstServer, EveryKindFailsCleanlyWhenTheServerIsGone) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(createAndLoad("device-gone", "Gone Fishing"));
    // The copy restores the record before each case, but it shares the wrestler objects with
    // CurrentManager. A case that changed a wrestler himself would pass that change on to the
    // cases after it.
    const game::Manager loaded = CurrentManager;
    ASSERT_NO_FATAL_FAILURE(stopServer());
    // stopServer destroyed the client, so the requests need a new one. It sends to the address set
    // earlier, where they fail to connect.
    openClient();

    struct FailCase {
        const char* event;
        // Prepares the record and then sends the request. The preparation belongs here and not
        // before the table, because the loop overwrites CurrentManager at the start of each case.
        std::function<void()> call;
        // Looks at what the failed request left behind: some fields must keep their value and
        // others must be emptied.
        std::function<void()> check;
    };
    const FailCase cases[] = {
        {"WrestlerCompletedMatchNetworkListener_Completed",
         [] {
             CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[0];
             // A planted value. The failed request must leave the earlier match ID alone.
             CurrentManager.LookingForMatchID = "7";
             game::WrestlerLookingForMatch(0, 0, 0);
         },
         [] { EXPECT_EQ(CurrentManager.LookingForMatchID, std::optional<std::string>("7")); }},
        {"ToggleIllegalNetworkListener_Completed",
         [] {
             game::ServiceUpdateIllegal(CurrentManager.ManagerID.value_or(""),
                                        *CurrentManager.Wrestlers[0]->WrestlerID, true);
         },
         [] {}},
        {"ServerAddFriendListener_Completed", [] { game::ServiceAddFriend("Anyone"); },
         [] { EXPECT_EQ(CurrentManager.AllManagerFriends.size(), 1u); }},
        {"EnterQuorvaniaListener_Completed",
         [] {
             // Planted as an old acceptance. If it outlived the failure, the 0 would read as a
             // successful entry.
             CurrentManager.LastWebRequest = std::vector<double>{0};
             game::ServiceEnterQuorvania(*CurrentManager.Wrestlers[0]->WrestlerID);
         },
         [] { EXPECT_FALSE(CurrentManager.LastWebRequest); }},
        {"GetWorldLeadersNetworkListener_Completed", [] { game::ServiceGetWorldLeaders_TopWrestlers(); },
         [] { EXPECT_FALSE(CurrentManager.WorldLeaders); }},
        {"BulkCompletionNetworkListener_Completed",
         [] {
             // A list that is present but empty, so the check can tell a cleared result from one
             // that was left alone.
             game::BulkCompletionResponse = std::vector<game::MatchResult>{};
             // Gives the request match IDs to ask for, in the form that bulk wrestling leaves
             // them.
             CurrentManager.BulkResponse = "1,2";
             game::ServiceBulkCompletion();
         },
         [] { EXPECT_FALSE(game::BulkCompletionResponse); }},
        {"GetWorldRecordListener_Completed",
         [] {
             game::WorldOption = "Career Wins";
             // An old list that has to disappear, so that it cannot be shown as the answer for the
             // new title.
             CurrentManager.LastResponse = std::vector<std::string>{"then"};
             game::ServiceGetWorldRecord();
         },
         [] { EXPECT_FALSE(CurrentManager.LastResponse); }},
        {"GetRecruitsNetworkListener_Completed", [] { game::ServiceGetRecruits(); },
         [] { EXPECT_FALSE(CurrentManager.RecruitedWrestlers); }},
        {"UseBucksNetworkListener_Completed", [] { game::ServiceUseBucks("Credits_1000"); }, [] {}},
        {"OpenManagerPackListener_Completed",
         [] {
             CurrentManager.PackTypePurchased = "BRONZE";
             game::ServiceOpenManagerPack();
         },
         [] { EXPECT_FALSE(CurrentManager.NewManagerPack); }},
        {"UseStaffCardNetworkListener_Completed", [] { game::ServiceUseStaffCard(1); },
         [] { EXPECT_EQ(CurrentManager.TrainerLevel, 0); }},
        {"LoadManagerDetailsNetworkListener_Completed", [] { game::ManagerHireRecruit("Someone"); },
         [] { EXPECT_EQ(CurrentManager.ManagerName, "Gone Fishing") << "a failed hire keeps the record"; }},
        {"LoadManagerDetailsNetworkListener_Completed", [] { game::LoadManagerDetailsFromServer(); },
         [] {
             // The two cases with this event differ on purpose. A hire reloads only after it is
             // accepted, so its failure keeps the record, while a plain load has already emptied
             // it when the failure comes.
             EXPECT_TRUE(CurrentManager.ManagerName.empty()) << "the load emptied the record before sending";
             EXPECT_TRUE(CurrentManager.Wrestlers.empty());
         }},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.event);
        // Undoes whatever the case before did to the record. Globals outside it, such as
        // WorldOption, are not restored, so a case must set those it needs.
        CurrentManager = loaded;
        // Lowered so that the raised flag checked below can only come from this request.
        CurrentManager.ServerError = false;
        timerDelays.clear();
        // A failure has to send its event exactly once, just as a success does, or whoever waits
        // for it would never go on.
        EXPECT_EQ(run(c.event, c.call), 1);
        EXPECT_TRUE(CurrentManager.ServerError);
        EXPECT_TRUE(timerDelays.empty()) << "a failed match request starts no poll";
        c.check();
    }
    // Looks over the lines of all the cases together, so it shows that at least one failure was
    // logged and not that each of them was.
    EXPECT_TRUE(logMentions("Error"));
}

// Server replies: each server-client operation answered with the input on the fake web
// client, the manager load included, or one reply decoder on its own. The first byte picks the
// operation or decoder, the second how an operation is answered (a reply of 200, a 500 with the body, or a
// failed transfer); the rest is the body. Answers that start polls are fed the same body again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "game/libs/CardWebFunctions.h"
#include "game/libs/GameState.h"
#include "game/libs/ManagerWebFunctions.h"
#include "game/libs/Records.h"
#include "game/libs/WrestlerWebFunctions.h"
#include "tests/game/support/GameTester.h"

using namespace game;

namespace {

// State shared by all runs in the process. The game's HTTP client and timer scheduler are replaced
// once, by parts of this object, so a run decides itself when replies arrive and timers fire;
// reset() then brings the game back to the loaded manager before each operation.
struct World {
    eng::FakeHttpClient http;
    // Callbacks the game has scheduled, in order; their delays are dropped, so polls need no
    // waiting.
    std::vector<std::function<void()>> timers;
    Manager loaded;

    World() {
        eng::setLogSink([](const std::string&) {});
        // A fixed clock keeps whatever depends on the date the same for the same input.
        eng::setWallClockSource([] { return 1798372800.0; });  // 2026-12-27T12:00:00Z
        SetServerBaseAddress("http://game.test");
        // The game keeps pointing at this member, and the scheduler below at this object, so a
        // World must neither move nor die while the game runs; world() holds it in a static.
        SetHttpClient(&http);
        SetTimerScheduler([this](int, std::function<void()> fn) { timers.push_back(std::move(fn)); });
        ManagerID = "0123456789abcdef0123456789abcdef";
        LoadManagerDetailsFromServer();
        http.reply(-1, testing::SampleManagerReply());
        loaded = CurrentManager;
    }

    // Requests and timers left by the last input would otherwise be answered with this one's body,
    // and a finding might not reproduce from its input alone.
    void reset() {
        http.clear();
        timers.clear();
        broadcaster.init();
        CurrentManager = loaded;
        if (!CurrentManager.Wrestlers.empty()) CurrentManager.CurrentWrestler = CurrentManager.Wrestlers[0];
        CurrentManager.OpponentsToGet = 1;
        CurrentManager.PackTypePurchased = "GOLD";
        WorldOption = "500 Win Wrestlers";
        BulkCompletionResponse.reset();
        MatchCheckCount = 0;
        WrestlerPictures.clear();
    }
};

World& world() {
    static World w;
    return w;
}

// 1 is used both when there is no current wrestler and when the current one has no ID.
long long ownWrestler() {
    return CurrentManager.CurrentWrestler ? CurrentManager.CurrentWrestler->WrestlerID.value_or(1) : 1;
}

// The position in this list is what the input's first byte selects, so inserting or reordering
// entries changes what saved inputs exercise. Arguments such as ownWrestler() are worked out when
// an entry runs, after reset(), not when the list is built.
const std::vector<std::function<void()>>& operations() {
    static const std::vector<std::function<void()>> ops = {
        [] { LoadManagerDetailsFromServer(); },
        [] { ServiceCreateManager("Fuzz Manager"); },
        [] { ManagerHireRecruit("Rookie Name"); },
        [] { ServiceUseStaffCard(5); },
        [] { ServiceGetWrestlersFromManager("Other Manager"); },
        [] { ServiceAddFriend("Friend Manager"); },
        [] { ServiceClearManagerEvents(3); },
        [] { ServiceRatedApp(); },
        [] { ServiceGetHistory(); },
        [] { ServiceGetEpicRookie(); },
        [] { ServiceRecoverManager("fedcba9876543210fedcba9876543210"); },
        [] { ServiceGetWorldLeaders_AllTimeWeeklyCreditRecord(); },
        [] { ServiceGetWorldLeaders_TopManagers(); },
        [] { ServiceGetWorldLeaders_TopWrestlers(); },
        [] { ServiceGetWorldLeaders_TopWrestlersFriends(); },
        [] { ServiceGetWorldLeaders_TopWrestlersSkills(); },
        [] { ServiceGetWorldLeaders_TopWrestlersUnder22(); },
        [] { ServiceGetWorldLeaders_TopWrestlersStreaks(); },
        [] { ServiceGetTourneyOpponent(1, ownWrestler(), 1, 1); },
        [] { ServiceGetTourneyResults(); },
        [] { ServiceGetTourneyWrestlersRemaining(); },
        [] { ServiceAttachWrestler(); },
        [] { ServiceResetManager(); },
        [] { ServiceGetWorldRecord(); },
        [] { ServiceGetRecruits(); },
        [] { ServiceFireRecruits(); },
        [] { ServiceUseBucks("bucks.pack.1"); },
        [] { WrestlerLookingForMatch(0, 0, 0); },
        [] { ServiceFireWrestler(RecordManagerID(), ownWrestler()); },
        [] { ServiceGetMatchesWrestler(); },
        [] { ServiceGetMatch(1); },
        [] { ServiceRenameWrestler("New Name"); },
        [] { ServiceGetHistoryWrestlerByName("Rex Thunder", "Test Manager"); },
        [] { ServiceEnterQuorvania(ownWrestler()); },
        [] { ServiceQuorvaneTraining(1); },
        [] { ServiceUpdateIllegal(RecordManagerID(), ownWrestler(), true); },
        [] { ServiceUnRetireWrestler(RecordManagerID(), ownWrestler()); },
        [] { ServiceAntiAgeWrestler(ownWrestler()); },
        [] { ServiceBulkWrestle(); },
        [] { ServiceBulkCompletion(); },
        [] { ServiceOpenWrestlerPack(); },
        [] { ServiceOpenManagerPack(); },
    };
    return ops;
}

// Each decoder on its own, for the shapes no operation asks for.
const std::vector<std::function<void(const std::string&)>>& decoders() {
    static const std::vector<std::function<void(const std::string&)>> all = {
        [](const std::string& b) { (void)DecodeBool(b); },
        [](const std::string& b) { (void)DecodeNumber(b); },
        [](const std::string& b) { (void)DecodeString(b); },
        [](const std::string& b) { (void)DecodeNumbers(b); },
        [](const std::string& b) { (void)DecodeStringList(b); },
        [](const std::string& b) { (void)DecodeManagerDetailsReply(b); },
        [](const std::string& b) { (void)DecodeWrestler(b); },
        [](const std::string& b) { (void)DecodeWrestlerList(b); },
        [](const std::string& b) { (void)DecodeMatchHistoryList(b); },
        [](const std::string& b) { (void)DecodeMatchResultHolder(b); },
        [](const std::string& b) { (void)DecodeMatchResultList(b); },
        [](const std::string& b) { (void)DecodeHistoryEventList(b); },
        [](const std::string& b) { (void)DecodeManagerHistory(b); },
        [](const std::string& b) { (void)DecodeFriendList(b); },
        [](const std::string& b) { (void)DecodeRecruitList(b); },
        [](const std::string& b) { (void)DecodeWrestlerPack(b); },
        [](const std::string& b) { (void)DecodeManagerPack(b); },
        [](const std::string& b) { (void)DecodeWorldLeaderRows(b); },
        [](const std::string& b) { (void)DecodeStaffLevels(b); },
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes are needed for the header; the body may be empty. -1 tells libFuzzer to keep the
    // input out of its corpus.
    if (size < 2 || size > 65536) return -1;
    World& w = world();
    const auto& ops = operations();
    // With 42 operations and 19 decoders, a first byte of 100 gives 100 % 61 = 39,
    // ServiceBulkCompletion, and 50 gives decoder 50 - 42 = 8, DecodeMatchHistoryList.
    const size_t pick = data[0] % (ops.size() + decoders().size());
    const uint8_t how = data[1];
    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if (pick >= ops.size()) {
        decoders()[pick - ops.size()](body);
        return 0;
    }
    const size_t op = pick;

    w.reset();
    ops[op]();
    // Answer whatever the operation sent, and whatever its timers send after, a few rounds.
    for (int round = 0; round < 10; ++round) {
        // A reply may make the game send another request, which gets the same answer, until none
        // is pending.
        while (w.http.pendingCount() > 0) {
            // 200 of the 256 values give a 200, the 30 from 200 to 229 a 500, and the last 26 a
            // failed transfer.
            if (how < 200)
                w.http.reply(-1, body, 200);
            else if (how < 230)
                w.http.reply(-1, body, 500);
            else
                w.http.fail(-1);
        }
        if (w.timers.empty()) break;
        // Taken out first, because a callback may schedule new timers, and growing the vector
        // being walked would invalidate the loop's iterators. New ones wait for the next round.
        auto due = std::move(w.timers);
        w.timers.clear();
        for (auto& fn : due) fn();
    }
    // Ten rounds bound a poll that would otherwise go on forever; what is still scheduled is
    // dropped by the next reset().
    return 0;
}

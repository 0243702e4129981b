// Screens: the hub and the screens of wrestler care, the stores and competition, each opened on
// a hostile manager load, answered with hostile replies, tapped where something is on screen
// and pumped through its timers. Any input must end without a crash or undefined behaviour.
//
// Input: byte 0 picks the screen; byte 1 the options (bit 0: the first-time messages have been
// seen; the rest picks the wrestler, the rankings list and where FireRecruits returns); bytes
// 2-9 are the player's actions, one a step (see act). The rest is parts separated by NUL
// bytes: first the manager load (empty: the sample load), then one reply a part, given to the
// requests in the order they are sent. A reply starts with a byte that says how it is answered
// (below 200: status 200, below 230: a 500, else a failed transfer). An empty part answers with
// the manager load again, which is what an action's reload asks for. Requests left once the
// replies run out stay unanswered, as on a stalled server.
//
// GRAPPLE_FUZZ_TRACE=1 writes each step to standard error (the screen, what is on it to tap,
// the requests answered), for reading a finding or making a seed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/display/DisplayObject.h"
#include "engine/testing/Tester.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "tests/game/support/GameTester.h"

using namespace game;

namespace {

constexpr size_t kHeader = 10;
constexpr int kSteps = 8;

struct Input {
    uint8_t screen = 0, options = 0;
    uint8_t actions[kSteps] = {};
    std::string load;
    std::vector<std::string> replies;
};

Input Read(const uint8_t* data, size_t size) {
    Input in;
    in.screen = data[0];
    in.options = data[1];
    for (int i = 0; i < kSteps; ++i) in.actions[i] = data[2 + i];
    std::vector<std::string> parts(1);
    for (size_t i = kHeader; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    in.load = std::move(parts[0]);
    in.replies.assign(parts.begin() + 1, parts.end());
    return in;
}

// The game's globals that outlive a fixture; a run starts from none of the last one's.
void ResetGlobals() {
    WorldOption.reset();
    EpicRookie.reset();
    BulkCompletionResponse.reset();
    FiredWrestlers.clear();
    FireRecruitLoadScene.clear();
    LastScene.clear();
    LastGrabTime.clear();
    MatchCheckCount = 0;
    MaxManagerEventID = 0;
    ConversationStage = 0;
    FireWrestlerMessageShown = false;
}

class Run {
  public:
    explicit Run(Input in) : in_(std::move(in)), t_(false) {}

    void play() {
        if (in_.options & 1) seeFirstTimeMessages();
        t_.startUp();
        t_.pump(600);
        if (in_.load.empty()) in_.load = testing::SampleManagerReply();
        t_.reply("/api/manager?", in_.load);
        t_.pump(1000);
        // A load the game refused leaves the player on the error or sign-up screen, where the
        // screens below cannot be reached; the actions still play there.
        if (t_.scene() == scene::GameMainMenu) open(in_.screen);
        for (int i = 0; i < kSteps; ++i) {
            answer();
            act(in_.actions[i]);
            t_.pump(350);
        }
        for (int i = 0; i < 3; ++i) {
            answer();
            t_.pump(1500);
        }
    }

  private:
    void seeFirstTimeMessages() {
        static const char* const kSeen[] = {pref::FirstTimeMessage_MainMenu,
                                            pref::FirstTimeMessage_Staff,
                                            pref::FirstTimeMessage_StoreChoice,
                                            pref::FirstTimeMessage_StoreManagerCards,
                                            pref::FirstTimeMessage_StoreWrestlerCards,
                                            pref::FirstTimeMessage_ShowAvailableRecruits,
                                            pref::FirstTimeMessage_Trophies,
                                            pref::FirstTimeMessage_WorldRankings,
                                            pref::FirstTimeMessage_Friends,
                                            pref::FirstTimeMessage_FireWrestler,
                                            pref::FirstTimeMessage_HiredARecruit};
        for (const char* key : kSeen) t_.prefs().set(key, "1");
    }

    WrestlerPtr pickWrestler() const {
        const auto& list = CurrentManager.Wrestlers;
        if (list.empty()) return nullptr;
        return list[(in_.options >> 1) % list.size()];
    }

    // Each screen as the screen that leads to it leaves the game state.
    void open(uint8_t pick) {
        static const char* const kWorldOptions[] = {"Top",
                                                    "Friends",
                                                    "Under22",
                                                    "Skills",
                                                    "Streaks",
                                                    "Best Week",
                                                    "20,000 Credit Weeks",
                                                    "100,000 Credit Weeks",
                                                    "500 Win Wrestlers",
                                                    "Career Wins",
                                                    "Career Quorvania Wins",
                                                    "Quorvania Champions",
                                                    "Top Ranked Quorvane Wrestler"};
        const std::string option = kWorldOptions[(in_.options >> 1) % std::size(kWorldOptions)];
        auto details = [this](const char* view) {
            LoadWrestlerDetails(pickWrestler(), {});
            t_.pump(1000);
            if (view) tapButtonOf(view);
        };
        auto go = [](const char* name) { OpenScene(name, eng::SceneEffect::None, 0); };
        const std::vector<std::function<void()>> screens = {
            [] {},  // the hub itself
            [&] { details(nullptr); },
            [&] { details("MATCHES"); },
            [&] { details("HISTORY"); },
            [&] {
                CurrentManager.CurrentWrestler = pickWrestler();
                go(scene::QuorvaneTraining);
            },
            [&] {
                // A hall-of-fame card hands over a retired wrestler of the manager's.
                if (auto w = pickWrestler()) {
                    auto retired = std::make_shared<Wrestler>(*w);
                    retired->IsRetired = true;
                    CurrentManager.UnRetireWrestler = retired;
                }
                go(scene::UnRetire);
            },
            [&] {
                // The hub offers the energy only while the manager has some.
                if (CurrentManager.QuorvaneEnergy > 0) go(scene::AttachQuorvaneEnergy);
            },
            [&] { go(scene::Trophies); },
            [&] { go(scene::StoreChoice); },
            [&] { go(scene::StoreManagerCards); },
            [&] { go(scene::StoreWrestlerCards); },
            [&] { go(scene::StoreAppStoreCredits); },
            [&] { go(scene::StoreAppStoreManager); },
            [&] { go(scene::StoreAppStoreRecovery); },
            [&] { go(scene::ShowAvailableRecruits); },
            [&] {
                RecruitedWrestler r;
                r.RecruitedWrestlerID = 1;
                FiredWrestlers = {r};
                FireRecruitLoadScene = (in_.options & 2) ? "Main" : "Recruits";
                go(scene::FireRecruits);
            },
            [&] { go(scene::Staff); },
            // Only the banner of a running tournament leads there.
            [&] {
                if (CurrentManager.ActiveTournament) go(scene::Tournament);
            },
            [&] {
                if (CurrentManager.ActiveTournament) go(scene::TournamentWinners);
            },
            [&] { go(scene::WorldRankingsMenu); },
            [&] {
                WorldOption = option;
                go(scene::WorldRankingsWrestlers);
            },
            [&] {
                WorldOption = option;
                go(scene::WorldRankingsManagers);
            },
            [&] {
                WorldOption = option;
                go(scene::WorldRankingWrestlerRecords);
            },
            [&] {
                LastScene = "GameMainMenu";
                go(scene::Friends);
            },
        };
        screens[pick % screens.size()]();
        t_.pump(1);
    }

    // Taps the smallest target with the caption over it, as a finger on the button's label
    // would (a blocker under the popup holds every caption too).
    void tapButtonOf(const std::string& caption) {
        std::shared_ptr<eng::DisplayObject> best;
        float bestArea = 0;
        const auto texts = shown();
        for (const auto& target : tappable()) {
            const eng::Bounds b = target->contentBounds();
            for (const auto& t : texts) {
                const eng::Bounds tb = t->contentBounds();
                if (label(*t) != caption || !b.contains(tb.centerX(), tb.centerY())) continue;
                if (!best || b.width() * b.height() < bestArea) {
                    best = target;
                    bestArea = b.width() * b.height();
                }
            }
        }
        if (best) t_.tester().tap(best);
    }

    // Gives the next replies to whatever is pending, oldest first.
    void answer() {
        auto& http = t_.http();
        for (long i; (i = http.findPending("")) >= 0 && next_ < in_.replies.size();) {
            const std::string& part = in_.replies[next_++];
            const uint8_t how = part.empty() ? 0 : uint8_t(part[0]);
            const std::string body = part.empty() ? in_.load : part.substr(1);
            if (trace_)
                std::fprintf(stderr, "  answer %u to %s\n", how, http.requests()[size_t(i)].url.c_str());
            if (how < 200)
                http.reply(i, body, 200);
            else if (how < 230)
                http.reply(i, body, 500);
            else
                http.fail(i);
        }
    }

    // What answers touches on screen now, in the tree's order.
    std::vector<std::shared_ptr<eng::DisplayObject>> tappable() {
        std::vector<std::shared_ptr<eng::DisplayObject>> found;
        std::function<void(const std::shared_ptr<eng::DisplayObject>&)> walk =
            [&](const std::shared_ptr<eng::DisplayObject>& o) {
                if (!o || !o->isVisible) return;
                if ((o->hasTouchListeners() || o->hasTapListeners()) && o->effectivelyVisible())
                    found.push_back(o);
                if (auto g = std::dynamic_pointer_cast<eng::Group>(o))
                    for (const auto& c : g->children()) walk(c);
            };
        walk(t_.tester().stage());
        return found;
    }

    // Below 0x80: a tap on the nth target (counted round). Below 0xF0: a tap on the nth text or
    // picture shown, counted from the top, as a finger on a label would (for buttons that test
    // where they were touched). 0xF1: the back key; 0xF2, 0xF3: a swipe to the left, the right;
    // 0xF4: typing a name (a rename, a friend). Anything else waits.
    void act(uint8_t action) {
        auto targets = tappable();
        if (trace_) describe(targets);
        if (action < 0x80 && !targets.empty()) {
            t_.tester().tap(targets[action % targets.size()]);
        } else if (action < 0xF0) {
            const auto things = shown(true);
            // Counted from the top, where a popup's buttons lie.
            if (!things.empty()) t_.tester().tap(things[things.size() - 1 - (action - 0x80) % things.size()]);
        } else if (action == 0xF1) {
            t_.tester().key("back");
        } else if (action == 0xF2 || action == 0xF3) {
            t_.swipe(action == 0xF2 ? 520 : 120, action == 0xF2 ? 120 : 520, 450, 0);
        } else if (action == 0xF4) {
            t_.tester().typeText("Rival Player");
        }
    }

    // What a text reads, or a picture's file.
    static std::string label(const eng::DisplayObject& o) {
        if (auto t = dynamic_cast<const eng::Text*>(&o)) return t->text();
        if (auto i = dynamic_cast<const eng::Image*>(&o)) return i->path();
        return "";
    }

    // The texts shown (and the pictures, when asked), in the tree's order.
    std::vector<std::shared_ptr<eng::DisplayObject>> shown(bool pictures = false) {
        std::vector<std::shared_ptr<eng::DisplayObject>> texts;
        std::function<void(const std::shared_ptr<eng::DisplayObject>&)> walk =
            [&](const std::shared_ptr<eng::DisplayObject>& o) {
                if (!o || !o->isVisible) return;
                // Smoke comes and goes by the frame; counting it would shift every index.
                auto image = std::dynamic_pointer_cast<eng::Image>(o);
                const bool shown = std::dynamic_pointer_cast<eng::Text>(o) ||
                                   (pictures && image && image->path().rfind("gfx_particles/", 0) != 0);
                if (shown && o->effectivelyVisible()) texts.push_back(o);
                if (auto g = std::dynamic_pointer_cast<eng::Group>(o))
                    for (const auto& c : g->children()) walk(c);
            };
        walk(t_.tester().stage());
        return texts;
    }

    // Each target with the texts shown over it.
    void describe(const std::vector<std::shared_ptr<eng::DisplayObject>>& targets) {
        const auto texts = shown(true);
        std::fprintf(stderr, "%s, %zu to tap, shown:", t_.scene().c_str(), targets.size());
        for (size_t i = 0; i < texts.size(); ++i)
            std::fprintf(stderr, " %zu '%s'", i, label(*texts[i]).c_str());
        std::fprintf(stderr, "\n");
        for (size_t i = 0; i < targets.size(); ++i) {
            const eng::Bounds b = targets[i]->contentBounds();
            std::string over;
            for (const auto& t : texts) {
                const eng::Bounds tb = t->contentBounds();
                if (b.contains(tb.centerX(), tb.centerY())) over += " '" + label(*t) + "'";
            }
            std::fprintf(stderr, "  %zu at %.0f,%.0f%s\n", i, b.centerX(), b.centerY(), over.c_str());
        }
    }

    Input in_;
    testing::GameTester t_;
    size_t next_ = 0;
    const bool trace_ = std::getenv("GRAPPLE_FUZZ_TRACE") != nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader || size > 16384) return -1;
    ResetGlobals();
    Run run(Read(data, size));
    eng::setLogSink([](const std::string&) {});
    run.play();
    return 0;
}

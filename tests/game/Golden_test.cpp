// Golden screenshots of the start-up road: the splash, the connection-error screen and the two
// onboarding steps, each rendered at a fixed moment of the virtual clock and compared with the
// committed picture in tests/game/golden.
//
// After an intended change of look, refresh the pictures with
//   GRAPPLE_UPDATE_GOLDEN=1 build/<dir>/tests/Golden_test
// and look at them before committing. On a mismatch the rendered picture and a diff (differing
// pixels in red over a dimmed copy) land in build/<dir>/golden-failures.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "tests/game/support/GameTester.h"

using game::testing::GameTester;

namespace fs = std::filesystem;

namespace {

// The software renderer is bit-identical run to run; the slack only absorbs small differences
// between library builds (font hinting, scaling filters).
constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferingShare = 0.005;

const char* kLoadPart = "/api/manager?";
const char* kNewAccount = R"({"Manager": {"ManagerName": "CREATE_NEW"}, "MinimumClientVersion": 1.47})";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads a PNG as 8-bit RGBA so pixels can be compared byte by byte.
Surface LoadRgba(const fs::path& path) {
    Surface raw(IMG_Load(path.string().c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Uint8* Pixel(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }

struct Comparison {
    bool sameSize = false;
    long differing = 0;  // pixels with a channel off by more than the tolerance
    long total = 0;
    int worst = 0;  // the largest channel difference seen
    Surface diff;   // the actual picture dimmed, differing pixels in red

    bool matches() const { return sameSize && double(differing) <= kMaxDifferingShare * double(total); }
};

Comparison Compare(SDL_Surface* expected, SDL_Surface* actual) {
    Comparison c;
    if (!expected || !actual || expected->w != actual->w || expected->h != actual->h) return c;
    c.sameSize = true;
    c.total = long(actual->w) * actual->h;
    c.diff.reset(SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_LockSurface(expected);
    SDL_LockSurface(actual);
    if (c.diff) SDL_LockSurface(c.diff.get());
    for (int y = 0; y < actual->h; ++y) {
        for (int x = 0; x < actual->w; ++x) {
            const Uint8* e = Pixel(expected, x, y);
            const Uint8* a = Pixel(actual, x, y);
            int d = 0;
            for (int ch = 0; ch < 4; ++ch) d = std::max(d, std::abs(int(e[ch]) - int(a[ch])));
            c.worst = std::max(c.worst, d);
            const bool off = d > kChannelTolerance;
            if (off) ++c.differing;
            if (!c.diff) continue;
            Uint8* out = Pixel(c.diff.get(), x, y);
            if (off) {
                out[0] = 255, out[1] = 0, out[2] = 0;
            } else {
                const Uint8 grey = Uint8((int(a[0]) + int(a[1]) + int(a[2])) / 3 / 3);
                out[0] = out[1] = out[2] = grey;
            }
            out[3] = 255;
        }
    }
    if (c.diff) SDL_UnlockSurface(c.diff.get());
    SDL_UnlockSurface(actual);
    SDL_UnlockSurface(expected);
    return c;
}

bool UpdateRequested() {
    const char* v = std::getenv("GRAPPLE_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

fs::path GoldenDir() { return fs::path(GRAPPLE_SOURCE_DIR) / "tests" / "game" / "golden"; }
// Next to the built assets, so failures stay inside the build dir whatever the working dir.
fs::path FailureDir() { return fs::path(GRAPPLE_RES_DIR).parent_path() / "golden-failures"; }

// Renders the current frame and compares it with golden/<name>.png (or rewrites it).
void ExpectMatchesGolden(GameTester& t, const std::string& name) {
    const fs::path golden = GoldenDir() / (name + ".png");
    std::error_code ec;
    fs::create_directories(FailureDir(), ec);
    const fs::path actualPath = FailureDir() / (name + ".actual.png");
    const fs::path diffPath = FailureDir() / (name + ".diff.png");
    fs::remove(diffPath, ec);
    ASSERT_TRUE(t.tester().screenshot(actualPath.string())) << "cannot write " << actualPath;

    if (UpdateRequested()) {
        fs::create_directories(GoldenDir(), ec);
        ASSERT_TRUE(fs::copy_file(actualPath, golden, fs::copy_options::overwrite_existing, ec))
            << "cannot write " << golden << ": " << ec.message();
        fs::remove(actualPath, ec);
        std::printf("golden picture rewritten: %s\n", golden.string().c_str());
        return;
    }

    Surface actual = LoadRgba(actualPath);
    ASSERT_TRUE(actual) << "cannot read back " << actualPath << ": " << IMG_GetError();
    Surface expected = LoadRgba(golden);
    ASSERT_TRUE(expected) << "no golden picture " << golden << " (rendered: " << actualPath
                          << "); make it with GRAPPLE_UPDATE_GOLDEN=1";

    Comparison c = Compare(expected.get(), actual.get());
    if (c.matches()) {
        fs::remove(actualPath, ec);
        return;
    }
    if (!c.sameSize) {
        ADD_FAILURE() << name << ": size " << actual->w << "x" << actual->h << ", golden " << expected->w
                      << "x" << expected->h << "; rendered: " << actualPath;
        return;
    }
    if (c.diff) IMG_SavePNG(c.diff.get(), diffPath.string().c_str());
    ADD_FAILURE() << name << ": " << c.differing << " of " << c.total << " pixels differ by more than "
                  << kChannelTolerance << " (worst " << c.worst << "); rendered: " << actualPath
                  << ", diff: " << diffPath
                  << ". If the change is intended, rerun with GRAPPLE_UPDATE_GOLDEN=1.";
}

// Launch to the moment the manager load is out and unanswered.
void ToSplash(GameTester& t) {
    t.pump(1000);
    ASSERT_EQ(t.scene(), "scenes.InitializeManagerFromServer");
    ASSERT_EQ(t.requestCount(kLoadPart), 1u);
    ASSERT_TRUE(t.findText("Contacting Server..."));
}

// Stands in for the hub so nothing past onboarding can be reached by accident.
class StubScene : public eng::Scene {};

void ToOnboardingWelcome(GameTester& t) {
    t.app().scenes().registerScene("scenes.GameMainMenu", [] { return std::make_unique<StubScene>(); });
    t.pump(510);
    ASSERT_TRUE(t.reply(kLoadPart, kNewAccount));
    t.pump(1500);  // the slide in and the welcome panel's arrival are over
    ASSERT_EQ(t.scene(), "scenes.CreateNewManager");
    ASSERT_TRUE(t.findText("Welcome to Quorvane Wrestling where"));
}

}  // namespace

TEST(Golden, ComparisonAllowsSmallNoiseButNotAChangedArea) {
    Surface base(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(base);
    SDL_FillRect(base.get(), nullptr, SDL_MapRGBA(base->format, 40, 60, 80, 255));
    auto copy = [&] { return Surface(SDL_ConvertSurfaceFormat(base.get(), SDL_PIXELFORMAT_RGBA32, 0)); };

    Surface noisy = copy();  // every pixel off by the tolerance
    SDL_FillRect(noisy.get(), nullptr, SDL_MapRGBA(noisy->format, 48, 52, 88, 255));
    EXPECT_TRUE(Compare(base.get(), noisy.get()).matches());

    Surface fewOff = copy();  // 50 of 10000 pixels far off: at the limit
    SDL_Rect strip{0, 0, 50, 1};
    SDL_FillRect(fewOff.get(), &strip, SDL_MapRGBA(fewOff->format, 255, 255, 255, 255));
    EXPECT_TRUE(Compare(base.get(), fewOff.get()).matches());

    Surface moved = copy();  // a 10x10 block changed: 1%
    SDL_Rect block{20, 20, 10, 10};
    SDL_FillRect(moved.get(), &block, SDL_MapRGBA(moved->format, 200, 60, 80, 255));
    Comparison c = Compare(base.get(), moved.get());
    EXPECT_FALSE(c.matches());
    EXPECT_EQ(c.differing, 100);
    ASSERT_TRUE(c.diff);
    EXPECT_EQ(Pixel(c.diff.get(), 25, 25)[0], 255);  // marked red
    EXPECT_EQ(Pixel(c.diff.get(), 25, 25)[1], 0);

    Surface small(SDL_CreateRGBSurfaceWithFormat(0, 100, 99, 32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_FALSE(Compare(base.get(), small.get()).matches());
}

TEST(Golden, Splash) {
    GameTester t;
    ToSplash(t);
    ExpectMatchesGolden(t, "splash");
}

TEST(Golden, ServerErrorWithItsFirstBubble) {
    GameTester t;
    t.pump(510);
    ASSERT_TRUE(t.failRequest(kLoadPart));
    t.pump(1500);  // the slide in and the first bubble's arrival are over
    ASSERT_EQ(t.scene(), "scenes.ServerError");
    ASSERT_TRUE(t.findText("A connection error occurred"));
    ExpectMatchesGolden(t, "server-error");
}

TEST(Golden, OnboardingWelcome) {
    GameTester t;
    ToOnboardingWelcome(t);
    ExpectMatchesGolden(t, "onboarding-welcome");
}

TEST(Golden, OnboardingName) {
    GameTester t;
    ToOnboardingWelcome(t);
    ASSERT_TRUE(t.tapImage("images/Button.png"));
    t.pump(1500);  // the name panel is in
    ASSERT_TRUE(t.findText("Enter your Manager Name"));
    ExpectMatchesGolden(t, "onboarding-name");
}

/*
 * Plays small text scripts against a headless app and checks what comes back: the exit code, the
 * last logged message, a dump of the visible texts, a screenshot and the state of the scene. The
 * fixture holds one Tester showing a demo scene and one temporary directory. A test writes its
 * script there and runHeadlessScript plays it to its end, so checks can follow at once. Waits and
 * swipes move the app's own clock, not real time. The tests without the fixture cover picture
 * preloading at start-up, the frame log and the command line.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineTestImages.h"
#include "engine/app/FrameLog.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/display/Resources.h"
#include "engine/testing/Tester.h"
#include "engine/widgets/TextField.h"

using namespace eng;

namespace {
// A tiny screen: a PRESS button that counts taps into a label, and a hidden text.
class CounterScene : public Scene {
  public:
    // Insertion order is draw order, and the dump test relies on it: PRESS, then the count, then
    // FADED. The caption lies over the button but has no listener, so a tap on the word still
    // reaches the button.
    void create(Group& view) override {
        auto bg = Rect::create(640, 960);
        bg->x = 320;
        bg->y = 480;
        bg->setFillColor(0.1f, 0.1f, 0.2f);
        view.insert(bg);
        auto button = RoundedRect::create(200, 80, 12);
        button->x = 320;
        button->y = 600;
        button->setFillColor(0.9f, 0.2f, 0.2f);
        view.insert(button);
        auto caption = Text::create("PRESS", "Lato-Bold", 30);
        caption->x = 320;
        caption->y = 600;
        view.insert(caption);
        // Kept as a member because the tap listener rewrites it; the other objects are left to the
        // view.
        label_ = Text::create("count 0", "Lato-Bold", 40);
        label_->x = 320;
        label_->y = 300;
        view.insert(label_);
        auto ghost = Text::create("HIDDEN", "Lato-Bold", 20);
        ghost->isVisible = false;
        view.insert(ghost);
        auto off = Text::create("OFFSCREEN", "Lato-Bold", 20);
        // Far to the right of the 640 wide background, so the text is visible by its flag but not
        // on screen.
        off->x = 2000;
        view.insert(off);
        auto faded = Text::create("FADED", "Lato-Bold", 20);
        faded->x = 100;
        faded->y = 100;
        faded->alpha = 0.5f;
        view.insert(faded);
        // Ends exactly on the window's left edge: none of it shows.
        auto edge = Text::create("EDGE", "Lato-Bold", 20);
        // With right alignment x is the text's right end, so at x = 0 the whole word lies at
        // negative x.
        edge->setAlign(TextAlign::Right);
        edge->x = 0;
        edge->y = 200;
        view.insert(edge);
        // The listener reaches label_ and count_ through this, so the scene has to live as long as
        // the button can be tapped. The count goes up before it is shown: the first tap gives
        // "count 1".
        button->addTapListener([this](const TapEvent&) {
            label_->setText("count " + std::to_string(++count_));
            return true;
        });
    }

  private:
    std::shared_ptr<Text> label_;
    int count_ = 0;
};

// Each call overwrites the same script.txt, so a directory holds one script at a time. The stream
// is a temporary that closes at the end of its statement, so the text is on disk before the path
// is handed back.
std::string writeScript(const std::string& dir, const std::string& body) {
    std::string path = dir + "/script.txt";
    std::ofstream(path) << body;
    return path;
}

// Line ends are stripped, and a last line without one still counts. A file that can't be opened
// gives an empty list, which the callers catch by checking the size first.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
}

// Answers each request only after a few polls, as a real transfer takes a while.
class SlowHttp : public HttpClient {
  public:
    // A new request sets the count back to 5 for those already waiting too, as they share one
    // counter and are answered together.
    void request(const std::string&, const std::string&, Callback cb) override {
        pending.push_back(std::move(cb));
        pollsLeft = 5;
    }
    void poll() override {
        // After a request the first four polls take the count from 5 down to 1 and return; the
        // fifth reaches 0 and answers. The empty check comes first, so idle polls don't run the
        // counter down.
        if (pending.empty() || --pollsLeft > 0) return;
        // The list is taken over and emptied before the callbacks run, so one that sends a new
        // request adds to a fresh list and not to the one being walked.
        auto cbs = std::move(pending);
        pending.clear();
        for (auto& cb : cbs) cb(HttpResponse{true, 200, "ok", ""});
    }
    // Public so that a test can tell from it whether a request is still in flight.
    std::vector<Callback> pending;
    int pollsLeft = 0;
};
}  // namespace

class HeadlessTest : public ::testing::Test {
  protected:
    // The scene has to be registered before gotoScene can find it by name. That name is also what
    // the dump's first line reports.
    void SetUp() override {
        dir = enginetest::tempResDir("headless");
        t.scenes().registerScene("demo", [] { return std::make_unique<CounterScene>(); });
        t.scenes().gotoScene("demo");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
    Tester t;
};

TEST_F(HeadlessTest, ScriptTapsATextSeesItChangeAndDumpsAndShoots) {
    // Both taps land on the button, which spans 220 to 420 across and 560 to 640 down, so the
    // count ends at 2. The line after quit names a text that isn't there and would make the script
    // return 1, so a result of 0 also shows that quit ends the run.
    std::string script = writeScript(dir,
                                     "# a comment\n"
                                     "wait 100\n"
                                     "tap-text PRESS\n"
                                     "tap 320 600\n"
                                     "wait 50\n"
                                     "dump " +
                                         dir +
                                         "/dump.txt\n"
                                         "shot " +
                                         dir +
                                         "/shot.png\n"
                                         "quit\n"
                                         "tap-text never reached\n");
    EXPECT_EQ(t.app().runHeadlessScript(script), 0);
    EXPECT_TRUE(t.app().quitRequested());
    EXPECT_NE(t.findText("count 2"), nullptr);

    auto lines = readLines(dir + "/dump.txt");
    // One scene line and three texts. This has to be an ASSERT, since the lines below index into
    // the list.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"scene\": \"demo\"}");
    // The texts in draw order; the hidden and the off-screen ones are left out.
    std::vector<std::string> texts(lines.begin() + 1, lines.end());
    EXPECT_EQ(texts.size(), 3u);
    // rfind with position 0 finds the prefix at the very start or not at all. The prefix stops
    // before the width, which depends on the font.
    EXPECT_EQ(texts[0].rfind("{\"kind\": \"text\", \"text\": \"PRESS\", \"x\": 320, \"y\": 600, \"w\": ", 0),
              0u)
        << texts[0];
    EXPECT_NE(texts[1].find("\"text\": \"count 2\""), std::string::npos);
    EXPECT_NE(texts[2].find("\"alpha\": 0.5}"), std::string::npos) << texts[2];
    for (auto& l : lines) EXPECT_EQ(l.find("HIDDEN"), std::string::npos);
    for (auto& l : lines) EXPECT_EQ(l.find("OFFSCREEN"), std::string::npos);
    for (auto& l : lines) EXPECT_EQ(l.find("EDGE"), std::string::npos);

    // IMG_Load returns null when the file is missing or unreadable, and the surface it returns
    // belongs to the caller, hence the free below.
    SDL_Surface* shot = IMG_Load((dir + "/shot.png").c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    SDL_FreeSurface(shot);
}

TEST_F(HeadlessTest, BadLinesStopTheScriptWithAMessage) {
    std::vector<std::string> logged;
    setLogSink([&](const std::string& l) { logged.push_back(l); });
    // A script and the exact message it must end with. Lines count from 1, as the first case shows
    // by failing on its second line. "inf" and "-5" would get through plain number parsing, so
    // they check that a wait must also be finite and not negative.
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"wait 10\ntap-text NOT THERE\n", "script: line 2: no visible text \"NOT THERE\""},
        {"tap-text HIDDEN\n", "script: line 1: no visible text \"HIDDEN\""},
        {"tap-image images/None.png\n", "script: line 1: no visible image images/None.png"},
        {"jump 3\n", "script: line 1: unknown command jump"},
        {"wait soon\n", "script: line 1: wait wants a number of ms"},
        {"wait inf\n", "script: line 1: wait wants a number of ms"},
        {"wait -5\n", "script: line 1: wait wants a number of ms"},
        {"tap 10\n", "script: line 1: tap wants X Y"},
        {"key home\n", "script: line 1: key wants back or return"},
        {"type Max\n", "script: line 1: no text field has the keyboard"},
        {"swipe 10 20 30\n", "script: line 1: swipe wants X1 Y1 X2 Y2 [MS]"},
        {"swipe 10 20 30 40 soon\n", "script: line 1: swipe wants X1 Y1 X2 Y2 [MS]"},
        {"swipe 10 20 30 40 -1\n", "script: line 1: swipe wants X1 Y1 X2 Y2 [MS]"},
        {"label\n", "script: line 1: label wants a name"},
    };
    // The same app plays the scripts one after another, so a failed script must leave it able to
    // run the next. Clearing the list first keeps an earlier message from passing for this one;
    // just the last line is compared, so other logging before it does no harm.
    for (auto& c : cases) {
        logged.clear();
        EXPECT_EQ(t.app().runHeadlessScript(writeScript(dir, c.body)), 1) << c.body;
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back(), c.message);
    }
    // A script that can't be read gives 2, which sets it apart from the 1 of a bad line.
    EXPECT_EQ(t.app().runHeadlessScript(dir + "/absent.txt"), 2);
    // Dropped before the list goes out of scope, since the sink writes into it by reference.
    setLogSink({});
}

TEST_F(HeadlessTest, SwipeDragsOneTouchAcrossFramesAndLiftsIt) {
    struct Seen {
        TouchPhase phase;
        float x;
        double at;
    };
    std::vector<Seen> seen;
    auto band = Rect::create(640, 200);
    band->x = 320;
    band->y = 450;
    // The band is fully transparent, and such objects are passed over by touches unless marked
    // hit-testable. It spans 350 to 550 down, so the swipe at y = 450 stays on it and clear of the
    // button, which starts at 560.
    band->setFillColor(0, 0, 0, 0);
    band->isHitTestable = true;
    band->addTouchListener([&](const TouchEvent& e) {
        // The clock is read inside the listener, so each entry carries the virtual time at which
        // its touch arrived.
        seen.push_back({e.phase, e.x, t.app().time().clock.now()});
        return true;
    });
    t.stage()->insert(band);
    double start = t.app().time().clock.now();
    EXPECT_EQ(t.app().runHeadlessScript(writeScript(dir, "swipe 500 450 140 450 100\nlabel after\n")), 0);
    // At least one move is needed between the start and the end, or the loop below would check
    // nothing.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(seen.front().x, 500);
    EXPECT_EQ(seen.back().phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(seen.back().x, 140);
    EXPECT_NEAR(seen.back().at - start, 100, 1e-6);  // lifted once the time has passed
    // Looks at the moves alone, leaving out the first and last entries. Going from 500 to 140, x
    // must fall strictly, so a frame that repeats a position fails. Writing i + 1 < size avoids
    // the wrap-around that size - 1 has on an empty list.
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, TouchPhase::Moved);
        EXPECT_LT(seen[i].x, seen[i - 1].x);  // each frame further along
    }
    // The stage belongs to the fixture and outlives this body, while the listener refers to the
    // local list, so the band is taken off first.
    band->removeSelf();
}

TEST(AppStart, PicturesAskedBeforeInitAreDecodingWhenInitReturns) {
    std::string dir = enginetest::tempResDir("app-preload");
    ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/First.png", 20, 10, 0xFFFF0000));
    ASSERT_TRUE(enginetest::writeSolidPng(dir + "/images/Second.png", 10, 20, 0xFF00FF00));
    {
        // The inner scope destroys the app before its resource directory is removed.
        AppOptions o;
        o.headless = true;
        o.resDir = dir;
        App app(o);
        // Asked for before init, so the requests have to be kept until init can start on them.
        app.preloadImage("images/First.png");
        app.preloadImage("images/Second.png");
        ASSERT_TRUE(app.init());
        // Both names must already count as preloading when init returns. Loading a picture takes
        // its decoded result and ends that state for its name.
        EXPECT_TRUE(imagePreloading("images/First.png"));
        EXPECT_TRUE(imagePreloading("images/Second.png"));
        auto first = loadImage("images/First.png");
        ASSERT_TRUE(first);
        EXPECT_EQ(enginetest::pixelAt(first->surface, 5, 5), 0xFFFF0000u);
        EXPECT_FALSE(imagePreloading("images/First.png")) << "the first load took the decoded picture";
        EXPECT_TRUE(loadImage("images/Second.png"));
    }
    std::filesystem::remove_all(dir);
}

TEST(FrameLog, WritesFirstFrameMarksFramesAndThePeak) {
    std::string path = std::filesystem::temp_directory_path() / "grapple-framelog-test.tsv";
    {
        // The scope ends the log before the file is read, so the closing "end" line is there to be
        // found.
        FrameLog log;
        ASSERT_TRUE(log.open(path));
        log.firstFrame(42.5);
        // Added to the first and third times of the next frame: 2.0 + 1.0 gives 3.000 and 4.0 +
        // 0.5 gives 4.500, while the middle 3.0 stays. The frame after that is written as given,
        // so the pending time is spent once.
        log.addPending(1.0, 0.5);
        log.frame("scenes.A", 2.0, 3.0, 4.0);  // before any label
        // A tab inside the label would shift the columns after it, so it must come out as a space.
        log.mark("hub\twith tab");
        log.frame("scenes.B", 0.25, 0.5, 0.75);
    }
    auto lines = readLines(path);
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("first-frame\t42.50\t", 0), 0u) << lines[0];
    // Input handled between frames counts toward the next frame.
    EXPECT_EQ(lines[1], "frame\t-\tscenes.A\t3.000\t3.000\t4.500");
    EXPECT_EQ(lines[2].rfind("mark\thub with tab\t", 0), 0u) << lines[2];
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '\t'), 4) << "label, memory, pictures, textures";
    EXPECT_EQ(lines[3], "frame\thub with tab\tscenes.B\t0.250\t0.500\t0.750");
    EXPECT_EQ(lines[4].rfind("end\t", 0), 0u);
    // Skips the four characters of "end" and its tab. stol throws when no number follows, which
    // fails the test as well.
    EXPECT_GT(std::stol(lines[4].substr(4)), 0) << "peak memory in KiB";
}

// The app's clock counts milliseconds and the wall clock seconds, so a wait of 5000 must show as
// 5000 on one and 5.0 on the other.
TEST_F(HeadlessTest, TimeIsVirtualAndFramesWaitForRequestsInFlight) {
    double wall0 = wallClockNow();
    double clock0 = t.app().time().clock.now();
    EXPECT_EQ(t.app().runHeadlessScript(writeScript(dir, "wait 5000\n")), 0);
    EXPECT_NEAR(t.app().time().clock.now() - clock0, 5000, 1e-6);
    EXPECT_NEAR(wallClockNow() - wall0, 5.0, 0.01);  // the wall clock moved with it

    SlowHttp http;
    t.app().setHttpClient(&http);
    // Tells the app that an answer is still due, which must hold the clock until the list is
    // empty.
    t.app().requestsInFlight = [&] { return !http.pending.empty(); };
    // The clock stands past 5000 by now, so -1 can't match if the callback doesn't run.
    double answeredAt = -1;
    http.request("GET", "http://127.0.0.1/api/x",
                 [&](const HttpResponse&) { answeredAt = t.app().time().clock.now(); });
    double sent = t.app().time().clock.now();
    // SlowHttp answers on the fifth poll. If each poll cost a frame of virtual time, the answer
    // would come several frames after it was sent; equal times show that the polls ran with the
    // clock standing still.
    EXPECT_EQ(t.app().runHeadlessScript(writeScript(dir, "wait 33\n")), 0);
    EXPECT_DOUBLE_EQ(answeredAt, sent);  // answered before the clock moved on
    // The app was given a pointer to the local client, so the Tester's own is put back before that
    // one goes.
    t.app().setHttpClient(&t.http());
}

TEST_F(HeadlessTest, TextsToTapOrTypeAreTheRestOfTheLineVerbatim) {
    // A label with inner and trailing spaces over a tappable strip, and a text field.
    int taps = 0;
    auto strip = Rect::create(400, 60);
    strip->x = 320;
    strip->y = 800;
    // Counts the tap and claims it in one expression, as the count is above 0 from the first tap
    // on.
    strip->addTapListener([&](const TapEvent&) { return ++taps > 0; });
    t.stage()->insert(strip);
    auto label = Text::create("Go  on ", "Lato-Bold", 30);
    label->x = 320;
    label->y = 800;
    t.stage()->insert(label);
    auto field = TextField::create({.width = 300, .height = 40, .onEvent = {}});
    field->x = 320;
    field->y = 100;
    t.stage()->insert(field);
    // The type command fails when no text field has the keyboard, so the focus has to come before
    // the script.
    field->focus();

    // Blanks before a command are skipped, one space ends its name and the rest is the text,
    // without the carriage return. So "type", two spaces and "Max Power " type a leading space,
    // the words and a trailing space.
    EXPECT_EQ(t.app().runHeadlessScript(
                  writeScript(dir, "  tap-text Go  on \r\ntype  Max Power \r\nkey return\r\n")),
              0);
    EXPECT_EQ(taps, 1) << "the label does not stop the tap reaching the strip beneath";
    EXPECT_EQ(field->text(), " Max Power ");

    std::vector<std::string> logged;
    setLogSink([&](const std::string& l) { logged.push_back(l); });
    // Without the trailing space the text is no longer the label's, and a near match must not be
    // tapped.
    EXPECT_EQ(t.app().runHeadlessScript(writeScript(dir, "tap-text Go  on\n")), 1);
    setLogSink({});
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "script: line 1: no visible text \"Go  on\"");
    EXPECT_EQ(taps, 1);
}

TEST(OptionsTest, ParsesTheCommandLine) {
    const char* argv[] = {
        "grapple",      "--headless", "--script",    "s.txt", "--server", "http://127.0.0.1:8080/api",
        "--data",       "/tmp/d",     "--device-id", "dev1",  "--window", "768x1024",
        "--log=out.log"};
    AppOptions o;
    std::string err;
    // 13 is the number of entries in argv with the program name, so a new option means changing
    // both. The list covers both ways to give a value: as the next argument, and after an equals
    // sign.
    ASSERT_TRUE(parseOptions(13, argv, o, err)) << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.server, "http://127.0.0.1:8080/api");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.deviceId, "dev1");
    EXPECT_EQ(o.windowW, 768);
    EXPECT_EQ(o.windowH, 1024);
    EXPECT_EQ(o.logFile, "out.log");

    // Arguments and the exact error for them: a size without a height, a zero width, a value
    // missing at the end of the line, an unknown option, and a script without the headless mode it
    // depends on.
    struct Bad {
        std::vector<const char*> args;
        const char* error;
    } bad[] = {
        {{"grapple", "--window", "640"}, "--window wants WxH, for example 640x960, not 640"},
        {{"grapple", "--window", "0x960"}, "--window wants WxH, for example 640x960, not 0x960"},
        {{"grapple", "--server"}, "--server needs a value"},
        {{"grapple", "--fly"}, "unknown option --fly"},
        {{"grapple", "--script", "s.txt"}, "--script needs --headless"},
    };
    for (auto& b : bad) {
        // Fresh options for each case, so a setting such as headless can't carry over and hide an
        // error.
        AppOptions x;
        std::string e;
        EXPECT_FALSE(parseOptions(int(b.args.size()), b.args.data(), x, e));
        EXPECT_EQ(e, b.error);
    }
}

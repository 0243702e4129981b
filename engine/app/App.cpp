#include "engine/app/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/display/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Libraries.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
App* gCurrent = nullptr;
// Decoded pictures kept for later screens although none shows them now.
constexpr int64_t kImageCacheBytes = int64_t(8) << 20;
// Time a frame may spend rasterising letters ahead of the screens that draw them.
constexpr double kWarmMsPerFrame = 1.5;

std::string jsonEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out;
}

// Shortest form, at most two decimals ("320", "12.5", "-40").
std::string num(double v, int decimals = 2) {
    double k = std::pow(10.0, decimals);
    double r = std::round(v * k) / k;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

struct Visible {
    DisplayObject* obj;
    float alpha;
};

// Every text and image that shows: visible along its parents, not fully transparent and not
// wholly off the screen. Draw order (bottom first).
// Objects wholly outside a clipping group's box do not show either.
void collectVisible(DisplayObject* o, float parentAlpha, const Canvas& c, std::vector<Visible>& out,
                    Bounds area) {
    if (!o->isVisible) return;
    float a = parentAlpha * o->alpha;
    if (a <= 0.001f) return;
    if (o->kind() == ObjectKind::Group) {
        Bounds clip;
        if (static_cast<Group*>(o)->clipBounds(clip)) {
            area.xMin = std::max(area.xMin, clip.xMin);
            area.yMin = std::max(area.yMin, clip.yMin);
            area.xMax = std::min(area.xMax, clip.xMax);
            area.yMax = std::min(area.yMax, clip.yMax);
        }
        for (auto& ch : static_cast<Group*>(o)->children()) collectVisible(ch.get(), a, c, out, area);
        return;
    }
    if (o->kind() != ObjectKind::Text && o->kind() != ObjectKind::Image) return;
    if (o->kind() == ObjectKind::Text && static_cast<Text*>(o)->text().empty()) return;
    Bounds b = o->contentBounds();
    // Touching the edge only is wholly outside: none of it shows.
    if (b.xMax <= area.xMin || b.xMin >= area.xMax || b.yMax <= area.yMin || b.yMin >= area.yMax) return;
    out.push_back({o, a});
}

Bounds screenArea(const Canvas& c) { return {c.xMin, c.yMin, c.xMax, c.yMax}; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

double monotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double processUptimeMs() {
    // Process start from the kernel (ticks since boot) against the boot clock now.
    std::ifstream f("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) start = std::strtoull(field.c_str(), nullptr, 10);
    long ticks = sysconf(_SC_CLK_TCK);
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    double nowMs = ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
    return nowMs - double(start) * 1000.0 / double(ticks > 0 ? ticks : 100);
}

App* App::current() { return gCurrent; }

App::App(const AppOptions& options) : options_(options) {
    gCurrent = this;
    runtime().reset();
    stage_ = Group::create();
    stage_->name = "stage";
    sceneLayer_ = Group::create();
    sceneLayer_->name = "scenes";
    stage_->insert(sceneLayer_);
    input_ = std::make_unique<Input>(stage_);
    scenes_ = std::make_unique<SceneManager>(sceneLayer_, runtime().transitions, input_.get());
    canvas_ = Canvas::forWindow(options_.windowW, options_.windowH);
    scenes_->slideDistance = canvas_.xMax - canvas_.xMin;
}

App::~App() {
    // Scenes and the stage go first: widgets tearing down still hand back touch and keyboard
    // focus, so the input must outlive them.
    scenes_->removeAll();
    scenes_.reset();
    stage_->removeSelf();
    sceneLayer_.reset();
    stage_.reset();
    runtime().reset();
    input_.reset();
    if (options_.headless) setWallClockSource({});
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (sdlStarted_)
        SDL_QuitSubSystem(options_.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS));
    if (gCurrent == this) gCurrent = nullptr;
}

bool App::init() {
#ifdef __GLIBC__
    // One game thread and a few helpers: a malloc arena per helper thread only holds memory.
    mallopt(M_ARENA_MAX, 2);
    // Pictures and screen-sized buffers come and go with the screens: kept out of the heap,
    // they give their memory back when freed instead of leaving it in holes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (!options_.logFile.empty() && !setLogFile(options_.logFile))
        debugLog("cannot open log file " + options_.logFile);
    if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (options_.resDir.empty()) {
        char* base = SDL_GetBasePath();
        std::string dir = base ? std::string(base) + "../res" : "res";
        if (base) SDL_free(base);
        setResourceDir(dir);
    } else {
        setResourceDir(options_.resDir);
    }
    // Decoded while the video system starts and the window is made, which takes longer.
    setDisplayScale(canvas_.scale);
    for (auto& path : preloads_) eng::preloadImage(path);
    // The software renderer draws a frame of this game faster than Mesa's GL and opens in
    // no time; a GL framebuffer behind it would cost ~120 ms at start. The environment wins.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 systems = options_.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_InitSubSystem(systems) != 0) {
        debugLog(std::string("SDL init failed: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Headless, nothing waits for a first frame on a screen, and a script waits for its requests.
    if (options_.headless) firstFrameShown();
    if (!TTF_WasInit() && TTF_Init() != 0) debugLog(std::string("font init failed: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    if (options_.headless) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, canvas_.windowW, canvas_.windowH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return false;
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        // Virtual time: the wall clock starts at the real time and moves with the frame clock.
        wallBase_ = wallClockNow();
        double base = wallBase_;
        setWallClockSource([base] { return base + runtime().clock.now() / 1000.0; });
    } else {
        window_ = SDL_CreateWindow("Grapple", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, canvas_.windowW,
                                   canvas_.windowH, SDL_WINDOW_SHOWN);
        if (!window_) {
            debugLog(std::string("window failed: ") + SDL_GetError());
            return false;
        }
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        debugLog(std::string("renderer failed: ") + SDL_GetError());
        return false;
    }
    setDisplayScale(canvas_.scale);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    renderer_->setCanvas(canvas_);
    renderer_->enableDirect(surface_, window_);
    if (!options_.frameTimes.empty() && !frameLog_.open(options_.frameTimes))
        debugLog("cannot open frame times file " + options_.frameTimes);
    return true;
}

void App::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        input_->handleSdlEvent(e, canvas_);
    }
}

void App::waitForRequests() {
    if (!requestsInFlight) return;
    double start = monotonicMs();
    // No bound of its own: every transfer ends within the web client's limits, and a loaded
    // machine must not let a script run on before the answer it waits for.
    while (requestsInFlight()) {
        if (http_) http_->poll();
        if (!requestsInFlight()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A window would not have waited for the server before its first frame.
    if (firstFrameMs_ == 0) waitedBeforeFirstFrame_ += monotonicMs() - start;
}

void App::step(double ms) {
    double start = frameLog_.active() ? monotonicMs() : 0;
    double cpuStart = frameLog_.active() ? threadCpuMs() : 0;
    if (sdlStarted_) pollEvents();
    if (http_) http_->poll();
    if (audio_) audio_->update();
    double dt = runtime().clock.advance(ms);
    runtime().update();
    scenes_->update();
    // Decoded pictures no screen shows are let go beyond a budget.
    trimImageCache(kImageCacheBytes);
    if (!frameListeners_.empty()) {
        auto listeners = frameListeners_;
        for (auto& fn : listeners) fn(dt);
    }
    runtime().clock.countFrame();
    if (!frameLog_.active()) {
        if (!options_.headless)
            render();
        else if (audio_)
            audio_->deferStreams(false);  // nothing is drawn: no first frame to wait for
        return;
    }
    double updated = monotonicMs();
    render();
    frameLog_.frame(scenes_->currentSceneName(), updated - start, monotonicMs() - updated,
                    threadCpuMs() - cpuStart);
}

void App::setAudio(Audio* audio) {
    if (audio_ && audio_ != audio) audio_->deferStreams(false);
    audio_ = audio;
    if (audio_ && firstFrameMs_ == 0) audio_->deferStreams(true);
}

void App::render() {
    if (!renderer_) return;
    renderer_->draw(*stage_);
    if (window_) SDL_RenderPresent(sdlRenderer_);
    if (firstFrameMs_ == 0) {
        firstFrameShown();
        firstFrameMs_ = processUptimeMs() - waitedBeforeFirstFrame_;
        frameLog_.firstFrame(firstFrameMs_);
        if (audio_) audio_->deferStreams(false);
    } else {
        const double until = monotonicMs() + kWarmMsPerFrame;
        while (!warmups_.empty() && monotonicMs() < until) {
            const Letters& l = warmups_.front();
            renderer_->warmLetters(l.font, l.size, l.strokeWidth, l.letters);
            warmups_.pop_front();
        }
    }
}

void App::warmLetters(const std::string& font, float size, float strokeWidth) {
    // Letters, digits and the punctuation texts use; the rarer signs are left to the texts.
    static const std::string kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !#%&'()+,-./:;?";
    // Opening the font is a step of its own, and the runs are short enough that one outlined
    // run stays well inside a frame.
    warmups_.push_back({font, size, strokeWidth, ""});
    for (size_t i = 0; i < kLetters.size(); i += 4)
        warmups_.push_back({font, size, strokeWidth, kLetters.substr(i, 4)});
}

bool App::screenshot(const std::string& path) {
    if (!renderer_) return false;
    renderer_->draw(*stage_);
    bool ok = renderer_->savePng(path);
    if (window_) SDL_RenderPresent(sdlRenderer_);
    return ok;
}

std::vector<std::string> App::dumpLines() {
    std::vector<std::string> lines;
    lines.push_back("{\"scene\": \"" + jsonEscape(scenes_->currentSceneName()) + "\"}");
    std::vector<Visible> vis;
    collectVisible(stage_.get(), 1.0f, canvas_, vis, screenArea(canvas_));
    for (auto& v : vis) {
        Bounds b = v.obj->contentBounds();
        std::string line = "{\"kind\": ";
        if (v.obj->kind() == ObjectKind::Text)
            line += "\"text\", \"text\": \"" + jsonEscape(static_cast<Text*>(v.obj)->text()) + "\"";
        else
            line += "\"image\", \"image\": \"" + jsonEscape(static_cast<Image*>(v.obj)->path()) + "\"";
        line += ", \"x\": " + num(b.centerX()) + ", \"y\": " + num(b.centerY()) +
                ", \"w\": " + num(b.width()) + ", \"h\": " + num(b.height()) +
                ", \"alpha\": " + num(v.alpha, 3) + "}";
        lines.push_back(std::move(line));
    }
    return lines;
}

bool App::writeDump(const std::string& path) {
    std::ofstream f(path, std::ios::trunc);
    if (!f) return false;
    for (auto& l : dumpLines()) f << l << '\n';
    return bool(f);
}

std::vector<std::shared_ptr<Text>> App::findTexts(const std::string& text) const {
    std::vector<Visible> vis;
    collectVisible(stage_.get(), 1.0f, canvas_, vis, screenArea(canvas_));
    std::vector<std::shared_ptr<Text>> out;
    // Topmost first.
    for (size_t i = vis.size(); i-- > 0;)
        if (vis[i].obj->kind() == ObjectKind::Text && static_cast<Text*>(vis[i].obj)->text() == text)
            out.push_back(std::static_pointer_cast<Text>(vis[i].obj->shared_from_this()));
    return out;
}

std::shared_ptr<Text> App::findText(const std::string& text) const {
    auto all = findTexts(text);
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<Image> App::findImage(const std::string& path) const {
    std::vector<Visible> vis;
    collectVisible(stage_.get(), 1.0f, canvas_, vis, screenArea(canvas_));
    for (size_t i = vis.size(); i-- > 0;)
        if (vis[i].obj->kind() == ObjectKind::Image && static_cast<Image*>(vis[i].obj)->path() == path)
            return std::static_pointer_cast<Image>(vis[i].obj->shared_from_this());
    return nullptr;
}

bool App::openUrl(const std::string& url) {
    if (options_.headless) {
        debugLog("open url: " + url);
        return true;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

int App::runWindow() {
    const double frameMs = runtime().clock.frameMs;
    double last = monotonicMs();
    while (!quit_) {
        double now = monotonicMs();
        double elapsed = now - last;
        last = now;
        // Real time, but a stall counts as one capped step, never a fast-forward.
        step(elapsed > runtime().clock.maxStepMs ? runtime().clock.maxStepMs : elapsed);
        double spent = monotonicMs() - now;
        if (spent < frameMs)
            std::this_thread::sleep_for(std::chrono::microseconds(long((frameMs - spent) * 1000)));
    }
    return 0;
}

bool App::runScriptLine(const std::string& raw, std::string& error) {
    // The line end (CR of a script saved on Windows included) belongs to no command.
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    auto sp = line.find_first_of(" \t", start);
    std::string cmd = line.substr(start, sp == std::string::npos ? std::string::npos : sp - start);
    // Texts to find or type are the rest of the line after one separator, spaces and all;
    // other arguments are trimmed.
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    std::string arg = trim(rest);
    if (cmd == "wait") {
        char* end = nullptr;
        double ms = std::strtod(arg.c_str(), &end);
        if (arg.empty() || *end != '\0' || !(ms >= 0) || !std::isfinite(ms)) {
            error = "wait wants a number of ms";
            return false;
        }
        const double frame = 33;
        while (ms > 0 && !quit_) {
            double dt = ms < frame ? ms : frame;
            waitForRequests();
            step(dt);
            ms -= dt;
        }
        return true;
    }
    if (cmd == "label") {
        if (arg.empty()) {
            error = "label wants a name";
            return false;
        }
        frameLog_.mark(arg);
        return true;
    }
    if (cmd == "swipe") return swipe(arg, error);
    if (cmd == "tap" || cmd == "tap-text" || cmd == "tap-image" || cmd == "tap-image-if" || cmd == "type" ||
        cmd == "key")
        return runInputLine(cmd, arg, rest, error);
    if (cmd == "shot") {
        if (arg.empty() || !screenshot(arg)) {
            error = "cannot write screenshot " + arg;
            return false;
        }
        return true;
    }
    if (cmd == "dump") {
        if (arg.empty() || !writeDump(arg)) {
            error = "cannot write dump " + arg;
            return false;
        }
        return true;
    }
    if (cmd == "quit") {
        quit_ = true;
        return true;
    }
    error = "unknown command " + cmd;
    return false;
}

void App::timedInput(const std::function<void()>& fn) {
    if (!frameLog_.active()) {
        fn();
        return;
    }
    double start = monotonicMs(), cpuStart = threadCpuMs();
    fn();
    frameLog_.addPending(monotonicMs() - start, threadCpuMs() - cpuStart);
}

bool App::runInputLine(const std::string& cmd, const std::string& arg, const std::string& rest,
                       std::string& error) {
    if (cmd == "tap") {
        std::istringstream in(arg);
        float x, y;
        std::string extra;
        if (!(in >> x >> y) || (in >> extra)) {
            error = "tap wants X Y";
            return false;
        }
        timedInput([&] { input_->tapAt(x, y); });
        return true;
    }
    if (cmd == "tap-text" || cmd == "tap-image" || cmd == "tap-image-if") {
        std::shared_ptr<DisplayObject> obj;
        if (cmd == "tap-text")
            obj = findText(rest);
        else
            obj = findImage(arg);
        // For what may or may not be there (a news card after a run of game time).
        if (!obj && cmd == "tap-image-if") return true;
        if (!obj) {
            error = (cmd == "tap-text" ? "no visible text \"" + rest + "\"" : "no visible image " + arg);
            return false;
        }
        Bounds b = obj->contentBounds();
        timedInput([&] { input_->tapAt(b.centerX(), b.centerY()); });
        return true;
    }
    if (cmd == "type") {
        if (!input_->focusedTextTarget()) {
            error = "no text field has the keyboard";
            return false;
        }
        timedInput([&] { input_->typeText(rest); });
        return true;
    }
    if (cmd == "key") {
        if (arg != "back" && arg != "return") {
            error = "key wants back or return";
            return false;
        }
        timedInput([&] {
            input_->key(arg, true);
            input_->key(arg, false);
        });
        return true;
    }
    error = "unknown command " + cmd;
    return false;
}

bool App::swipe(const std::string& arg, std::string& error) {
    std::istringstream in(arg);
    float x0, y0, x1, y1;
    double ms = 200;
    std::string time, extra;
    bool ok = bool(in >> x0 >> y0 >> x1 >> y1);
    if (ok && in >> time) {
        char* end = nullptr;
        ms = std::strtod(time.c_str(), &end);
        ok = *end == '\0' && ms >= 0 && std::isfinite(ms);
    }
    if (!ok || (in >> extra)) {
        error = "swipe wants X1 Y1 X2 Y2 [MS]";
        return false;
    }
    // A finger down, dragged in a straight line over the frames of MS, and lifted.
    const double frame = 33;
    timedInput([&] { input_->touchBegan(x0, y0); });
    for (double done = 0; done < ms && !quit_;) {
        double dt = std::min(frame, ms - done);
        waitForRequests();
        step(dt);
        done += dt;
        float k = float(done / ms);
        timedInput([&] { input_->touchMoved(x0 + (x1 - x0) * k, y0 + (y1 - y0) * k); });
    }
    timedInput([&] { input_->touchEnded(x1, y1); });
    return true;
}

int App::runHeadlessScript(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        debugLog("script: cannot open " + path);
        return 2;
    }
    // A fault sweep plays one script through failures it cannot foresee: with this set, a line
    // that cannot run (a tap on something not shown) is logged and the script goes on.
    const char* keepGoing = std::getenv("GRAPPLE_SCRIPT_KEEP_GOING");
    const bool goOn = keepGoing && std::string(keepGoing) == "1";
    std::string line;
    int n = 0;
    while (!quit_ && std::getline(f, line)) {
        ++n;
        std::string error;
        if (!runScriptLine(line, error)) {
            debugLog("script: line " + std::to_string(n) + ": " + error);
            if (!goOn) return 1;
        }
    }
    return 0;
}

}  // namespace eng

#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameLog.h"
#include "engine/app/Options.h"
#include "engine/display/DisplayObject.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/time/Runtime.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class HttpClient;
class Audio;
class Preferences;
class Renderer;

// The game's platform: window (or an offscreen surface), frame clock, display tree, input and
// scenes, with the services the game plugs in. One per process.
class App {
  public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* current();

    // Opens SDL, the window (or offscreen surface) and the renderer. False on failure (logged).
    bool init();
    const AppOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // The root of the display tree; scene views sit in its bottom layer, anything inserted
    // into the stage directly lies above every scene.
    const std::shared_ptr<Group>& stage() const { return stage_; }
    const std::shared_ptr<Group>& sceneLayer() const { return sceneLayer_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Renderer* renderer() { return renderer_.get(); }
    Runtime& time() { return runtime(); }
    const Canvas& canvas() const { return canvas_; }
    float xMin() const { return canvas_.xMin; }
    float yMin() const { return canvas_.yMin; }
    float xMax() const { return canvas_.xMax; }
    float yMax() const { return canvas_.yMax; }

    // Services the game wires up (not owned).
    void setHttpClient(HttpClient* http) { http_ = http; }
    HttpClient* http() const { return http_; }
    // Its streams wait until the first frame is on the screen.
    void setAudio(Audio* audio);
    // Pictures the first screen shows, decoded while init() makes the window (call before it).
    void preloadImage(const std::string& path) { preloads_.push_back(path); }
    // Fonts at a size (and stroke width, 0 for none) the first screens draw: their common
    // letters are rasterised after the first frame, a few ms a frame, so that those screens
    // open without it.
    void warmLetters(const std::string& font, float size, float strokeWidth);
    Audio* audio() const { return audio_; }
    void setPreferences(Preferences* prefs) { prefs_ = prefs; }
    Preferences* preferences() const { return prefs_; }
    // Asked before each headless frame: true while web requests are still in flight; the
    // driver then waits (real time, at most 10 s) so outcomes do not depend on machine speed.
    std::function<bool()> requestsInFlight;
    // One app-wide key handler (the back key); see Input::setKeyHandler.
    void setKeyHandler(KeyHandler handler) { input_->setKeyHandler(std::move(handler)); }
    // Called once per frame after timers and transitions (particles and the like).
    void addFrameListener(std::function<void(double dtMs)> fn) { frameListeners_.push_back(std::move(fn)); }

    // One frame of ms: SDL events, web replies, clock, timers, transitions, render (in a window).
    void step(double ms);
    void render();
    // Draws the current frame and saves it as PNG.
    bool screenshot(const std::string& path);
    // One line per effectively visible text and image, after {"scene": NAME}.
    std::vector<std::string> dumpLines();
    bool writeDump(const std::string& path);

    // Real-time loop at 30 fps until quit; returns the exit code.
    int runWindow();
    // Runs a driver script (see scripts in tests); returns 0 when every line ran.
    int runHeadlessScript(const std::string& path);
    // Runs one script line; false with a message on failure; sets quit on "quit".
    bool runScriptLine(const std::string& line, std::string& error);

    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Opening web addresses: headless writes a debug line instead.
    bool openUrl(const std::string& url);

    // Topmost visible text/image with that content or file, for drivers and tests.
    std::shared_ptr<Text> findText(const std::string& text) const;
    std::vector<std::shared_ptr<Text>> findTexts(const std::string& text) const;
    std::shared_ptr<Image> findImage(const std::string& path) const;

    // Milliseconds from process start to the first presented frame (0 until then), the
    // headless driver's waits for the server left out.
    double firstFrameMs() const { return firstFrameMs_; }

  private:
    void pollEvents();
    void waitForRequests();
    bool runInputLine(const std::string& cmd, const std::string& arg, const std::string& rest,
                      std::string& error);
    bool swipe(const std::string& arg, std::string& error);
    // Input the driver feeds between frames; its cost goes to the next frame's update.
    void timedInput(const std::function<void()>& fn);

    AppOptions options_;
    Canvas canvas_;
    std::shared_ptr<Group> stage_, sceneLayer_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    HttpClient* http_ = nullptr;
    Audio* audio_ = nullptr;
    Preferences* prefs_ = nullptr;
    std::vector<std::function<void(double)>> frameListeners_;
    bool quit_ = false;
    bool sdlStarted_ = false;
    double firstFrameMs_ = 0;
    std::vector<std::string> preloads_;
    struct Letters {
        std::string font;
        float size, strokeWidth;
        std::string letters;
    };
    std::deque<Letters> warmups_;
    double waitedBeforeFirstFrame_ = 0;
    double wallBase_ = 0;
    FrameLog frameLog_;
};

// Process-start time used for the first-frame figure.
double processUptimeMs();

}  // namespace eng

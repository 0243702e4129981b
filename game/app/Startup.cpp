#include "game/app/Startup.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/display/Resources.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Runtime.h"
#include "game/classes/SmokyBackground.h"
#include "game/classes/WrestlerDetailPopup.h"
#include "game/classes/WrestlerPicture.h"
#include "game/config.h"
#include "game/libs/GameState.h"
#include "game/libs/Hooks.h"
#include "game/libs/Names.h"
#include "game/libs/Platform.h"
#include "game/libs/UtilityFunctions.h"
#include "game/libs/sounds.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"

namespace game {

namespace {
// Reads a "1"/"0" preference, storing "1" the first time.
std::string ReadSwitch(const std::string& key) {
    auto value = GetPreference(key);
    if (!value) {
        SetPreference(key, "1");
        return "1";
    }
    return *value;
}
}  // namespace

bool HasFullManagerRecord() {
    const Manager& m = CurrentManager;
    return !m.ServerError && m.ManagerID.has_value() && !m.ManagerName.empty() &&
           m.ManagerName != "CREATE_NEW" && m.ManagerName != "DISABLED";
}

bool HandleKey(const eng::KeyEvent& event) {
    eng::debugLog("KEY: " + event.phase + " " + event.keyName);
    if (event.keyName != "back") return false;
    if (event.phase != "up") return false;
    eng::App* app = eng::App::current();
    if (!app) return true;
    const std::string current = app->scenes().currentSceneName();
    if (current == scene::GameMainMenu) {
        app->quit();
        return true;
    }
    // The splash, the connection-error screen and onboarding have no record to build the hub
    // from; a reload in flight empties it too.
    if (!HasFullManagerRecord()) return true;
    // An action's answer that a screen no longer waited for would leave the app showing what the
    // server no longer holds.
    if (Answer::ActionOut()) return true;
    auto* screen = dynamic_cast<GameScene*>(app->scenes().currentScene());
    if (!screen) {
        OpenScene(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300);
        return true;
    }
    if (!screen->blocksBackKey()) screen->leaveTo(scene::GameMainMenu, eng::SceneEffect::SlideLeft, 300);
    return true;
}

void StartUp(eng::App& app) {
    // 1. Shared code: the server client's timers and the sound streams.
    SetTimerScheduler([](int ms, std::function<void()> fn) { eng::performWithDelay(ms, std::move(fn)); });
    SetTextMeasure([](const std::string& text, const std::string& font, double size) {
        return double(eng::measureText(font, float(size), text).width);
    });
    LoadSounds();

    // 2. The one bus, empty for this run.
    broadcaster.removeAllListeners();

    // 3. The smoke layer, parked out of sight until the first screen takes it in.
    Smoky = std::make_shared<SmokyBackground>();
    Smoky->create();
    Smoky->DisplayGroup->y = -2000;

    // 4. Preferences.
    SoundEnabled = ReadSwitch("SoundEnabled");
    MusicEnabled = ReadSwitch("MusicEnabled");
    FireWrestlerMessageShown = GetPreference(pref::FirstTimeMessage_FireWrestler).value_or("0") != "0";

    // 5. Music starts, and is held at once when switched off.
    playgameMusic(gamebgmusic);
    if (MusicEnabled == "0") pauseMusic(gamebgmusic);

    // 6. The status bar: a desktop window has none to hide.

    // 7. Screen bounds.
    xMin = app.xMin();
    yMin = app.yMin();
    xMax = app.xMax();
    yMax = app.yMax();

    // 8.
    Version = "1.4.7";
    WrestlerPictures.clear();
    WrestlerPictureFactory = MakeKeptWrestlerPicture;

    // 9.
    app.setKeyHandler(HandleKey);
    // A wrestler list's portrait opens the details popup inside the list, whichever screen
    // shows the list.
    OpenWrestlerDetails = [](const WrestlerPtr& wrestler, const std::shared_ptr<eng::Group>& group) {
        WrestlerDetailPopup::Open(wrestler, true, {}, group);
    };

    // 10.
    RegisterAllScenes(app.scenes());
    OpenScene(scene::InitializeManagerFromServer, eng::SceneEffect::None, 0);
}

int RunGame(int argc, const char* const* argv) {
    eng::AppOptions options;
    std::string error;
    if (!eng::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), eng::optionsUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", eng::optionsUsage());
        return 0;
    }
    if (!options.logFile.empty() && !eng::setLogFile(options.logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", options.logFile.c_str());
        return 2;
    }
    if (options.headless) {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    const std::string dataFolder = eng::resolveDataFolder(options.dataDir);
    eng::FilePreferences preferences(eng::FilePreferences::fileIn(dataFolder));
    eng::Device device(dataFolder);
    if (!options.deviceId.empty()) device.overrideDeviceId(options.deviceId);
    device.setHeadless(options.headless);

    eng::App app(options);
    // The splash's background and title, the first pictures on the screen.
    app.preloadImage("images/ScreenBackground.png");
    app.preloadImage("images/QuorvaneWrestling.png");
    // The letters of onboarding and the hub, ready before those screens open.
    for (float size : {18, 30, 20, 22, 24, 26}) app.warmLetters("Lato-Bold", size, 1.5f);
    for (float size : {36, 24}) app.warmLetters("Lato-Bold", size, 0);
    if (!app.init()) return 1;

    eng::CurlHttpClient http;
    // Tests that fault the network shorten the web limits, so a stalled request gives up soon.
    if (const char* limit = std::getenv("GRAPPLE_HTTP_LIMIT_MS"); limit && std::atol(limit) > 0)
        http.setLimits({.connectTimeoutMs = std::atol(limit), .totalTimeoutMs = std::atol(limit)});
    eng::SdlAudio audio(eng::resourceDir() + "/");
    app.setHttpClient(&http);
    app.setAudio(&audio);
    app.setPreferences(&preferences);
    app.requestsInFlight = [&http] { return http.inFlight() > 0; };

    SetHttpClient(&http);
    SetServerBaseAddress(options.server.empty() ? config::ServerBaseAddress : options.server);
    PlatformServices services;
    services.preferences = &preferences;
    services.audio = &audio;
    services.deviceId = device.deviceId();
    services.platformName = device.platformName();
    SetPlatformServices(services);

    StartUp(app);
    int rc = options.headless ? app.runHeadlessScript(options.script) : app.runWindow();
    // Scenes and timers go before the services they use.
    app.scenes().removeAll();
    WrestlerPictures.clear();
    Smoky.reset();
    SetHttpClient(nullptr);
    SetPlatformServices({});
    return rc;
}

}  // namespace game

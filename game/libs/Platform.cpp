/*
 * Keeps one set of device services for the whole program and passes preference, identity, sound,
 * web and scene calls on to it or to the running app. Without a preference store or an app, the
 * calls fall back to an empty result, a debug line or nothing.
 */
#include "game/libs/Platform.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace game {
namespace {
PlatformServices& services() {
    // Built on first use, so calls made before SetPlatformServices meet null pointers and the
    // default platform name.
    static PlatformServices s;
    return s;
}
}  // namespace

// Copies the pointers, not what they point to: the caller keeps ownership and must keep the
// objects alive.
void SetPlatformServices(const PlatformServices& s) { services() = s; }

std::optional<std::string> GetPreference(const std::string& key) {
    if (!services().preferences) return std::nullopt;
    return services().preferences->get(key);
}

void SetPreference(const std::string& key, const std::string& value) {
    if (services().preferences) services().preferences->set(key, value);
}

void RemovePreference(const std::string& key) {
    if (services().preferences) services().preferences->remove(key);
}

const std::string& DeviceIdentifier() { return services().deviceId; }
const std::string& PlatformName() { return services().platformName; }
eng::Audio* GameAudio() { return services().audio; }

void OpenWebAddress(const std::string& url) {
    if (eng::App* app = eng::App::current()) {
        app->openUrl(url);
    } else {
        eng::debugLog("OPEN URL: " + url);
    }
}

bool SceneExists(const std::string& name) {
    eng::App* app = eng::App::current();
    return app && app->scenes().hasScene(name);
}

std::string CurrentSceneName() {
    eng::App* app = eng::App::current();
    return app ? app->scenes().currentSceneName() : std::string();
}

bool OpenScene(const std::string& name, eng::SceneEffect effect, double timeMs) {
    eng::App* app = eng::App::current();
    if (!app || !app->scenes().hasScene(name)) {
        eng::debugLog("Screen not in this build: " + name);
        return false;
    }
    eng::SceneOptions options;
    options.effect = effect;
    // SlideLeft with 300 keeps 300; None with 300 becomes 0.
    options.timeMs = options.effect == eng::SceneEffect::None ? 0 : timeMs;
    return app->scenes().gotoScene(name, options);
}

}  // namespace game

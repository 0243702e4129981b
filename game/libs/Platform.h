#pragma once
// What the game needs of the device and the app around it: preferences, the device id, web
// addresses, sound output and screen navigation. Set once by start-up (tests: fakes).
#include <optional>
#include <string>

#include "engine/scene/Scene.h"

namespace eng {
class Audio;
class Preferences;
class App;
}  // namespace eng

namespace game {

struct PlatformServices {
    eng::Preferences* preferences = nullptr;
    eng::Audio* audio = nullptr;
    std::string deviceId;
    std::string platformName = "Linux";
};
void SetPlatformServices(const PlatformServices& services);

std::optional<std::string> GetPreference(const std::string& key);
void SetPreference(const std::string& key, const std::string& value);
void RemovePreference(const std::string& key);

const std::string& DeviceIdentifier();
const std::string& PlatformName();
eng::Audio* GameAudio();
// Hands a web address to the system (headless runs write a debug line instead).
void OpenWebAddress(const std::string& url);

// Opens "scenes.X". A screen this build does not have writes a debug line and leaves the
// player where he is. No effect (None) changes at once, whatever timeMs says.
bool OpenScene(const std::string& name, eng::SceneEffect effect = eng::SceneEffect::SlideLeft,
               double timeMs = 300);
bool SceneExists(const std::string& name);
std::string CurrentSceneName();

}  // namespace game

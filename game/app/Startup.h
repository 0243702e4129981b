#pragma once
// From launch to the first screen: settings, sound, preferences, screen bounds, the back key.
#include <string>

namespace eng {
class App;
struct KeyEvent;
}  // namespace eng

namespace game {

// Runs the start-up sequence on an app whose services (web client, audio, preferences) are
// already plugged in, and opens the splash.
void StartUp(eng::App& app);

// The device back key: the hub closes the app; elsewhere the hub opens, but only once a whole
// manager record is there to build it from.
bool HandleKey(const eng::KeyEvent& event);
bool HasFullManagerRecord();

// The whole program: options, services, start-up, then the window loop or a headless script.
int RunGame(int argc, const char* const* argv);

}  // namespace game

#pragma once
// Content settings and the addresses the game uses; one place so a build can change them.
#include <string>
#include <vector>

namespace game::config {

constexpr int kContentWidth = 640;
constexpr int kContentHeight = 960;
constexpr int kFps = 30;

// The game server's base address; requests go to it + "/api". The command line overrides it.
extern std::string ServerBaseAddress;
// Shown on the splash and opened from the settings screen.
extern std::string SocialPageAddress;
extern std::string SocialPageText;
// The maker's line on the splash.
extern std::string MakerNotice;
// The platform store's page of the app, opened by the rate prompt.
extern std::string StorePageAddress;
// Managers who see the server's diagnostics text on the title bar.
extern std::vector<std::string> DiagnosticsManagerNames;

}  // namespace game::config

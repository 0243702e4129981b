/*
 * Gives the mutable settings their starting values; they are built during static initialisation,
 * so another file's static initialiser must not rely on them.
 */
#include "game/config.h"

namespace game::config {

std::string ServerBaseAddress = "http://127.0.0.1:8765";
std::string SocialPageAddress = "https://social.grapple.example/grapplemanager";
std::string SocialPageText = "social.grapple.example/grapplemanager";
std::string MakerNotice = "Grapple Manager by the Grapple team";
std::string StorePageAddress = "https://store.grapple.example/apps/grapple-manager";
std::vector<std::string> DiagnosticsManagerNames = {"GrappleDev"};

}  // namespace game::config

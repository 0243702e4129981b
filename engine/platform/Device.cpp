/*
 * Settles where the game keeps its data, gives the install a lasting id and opens web addresses.
 * The folder is chosen first, from the command line or the environment; the Device constructor
 * then reads the id from it or generates and stores one.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace eng {

std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; a relative value falls through to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/grapple";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/grapple";
    return "grapple-data";
}

std::string resolveDataFolder(const std::string& commandLineDir) {
    return commandLineDir.empty() ? defaultDataFolder() : commandLineDir;
}

// The last match wins, and a final "--data" with nothing after it is ignored. "--data=" yields an
// empty string, which resolveDataFolder() treats as absent.
std::string dataFolderArgument(int argc, const char* const* argv) {
    std::string found;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            found = argv[++i];
        else if (std::strncmp(argv[i], "--data=", 7) == 0)
            found = argv[i] + 7;
    }
    return found;
}

std::string Device::generateId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i) {
        unsigned v = rd();
        // Takes four hex digits from each of eight draws, lowest first: 0x1234 adds "4321". That
        // makes the 32 characters isValidId() demands.
        for (int j = 0; j < 4; ++j) id += hex[(v >> (4 * j)) & 0xF];
    }
    return id;
}

bool Device::isValidId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

Device::Device(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
    const std::string file = dataFolder_ + "/device-id";
    // A missing file goes straight on to a new id. The trim below removes the newline that storing
    // adds, which would otherwise fail the length check.
    if (auto text = readWholeFile(file)) {
        std::string id = *text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        if (isValidId(id)) {
            deviceId_ = id;
            return;
        }
        debugLog("Device: unreadable id in " + file + ", making a new one");
    }
    deviceId_ = generateId();
    if (!makeFolders(dataFolder_) || !writeFileAtomically(file, deviceId_ + "\n"))
        debugLog("Device: could not store the device id in " + dataFolder_ + "; it lasts this run only");
}

std::string Device::platformName() const { return SDL_GetPlatform(); }

bool Device::openURL(const std::string& url) const {
    // Tested before the empty check, so a headless run reports success even for an empty address.
    if (headless_) {
        debugLog("OPEN URL: " + url);
        return true;
    }
    if (url.empty()) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        debugLog("Device: could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng

#pragma once
#include <string>

namespace eng {

// The folder of preferences and the device id: the --data DIR given on the command line when
// there is one, else $XDG_DATA_HOME/grapple, else ~/.local/share/grapple.
std::string defaultDataFolder();
std::string resolveDataFolder(const std::string& commandLineDir);
// Finds "--data DIR" (or "--data=DIR") among the arguments; "" when absent.
std::string dataFolderArgument(int argc, const char* const* argv);

// What the game may know of the device it runs on.
class Device {
  public:
    // Reads the id from "<dataFolder>/device-id", or makes one and stores it at first run.
    explicit Device(std::string dataFolder);

    // 32 lowercase hex digits, the same on every run of this install.
    const std::string& deviceId() const { return deviceId_; }
    // Replaces the id for this run only (headless runs pass --device-id); nothing is stored.
    void overrideDeviceId(const std::string& id) { deviceId_ = id; }

    // SDL's name for the system: "Linux" here; phones report "Android" or "iOS".
    std::string platformName() const;

    // Hands the address to the system's browser (no shell is involved). In headless runs
    // nothing opens: a debug line "OPEN URL: <url>" is written instead.
    bool openURL(const std::string& url) const;
    void setHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

    const std::string& dataFolder() const { return dataFolder_; }

    static std::string generateId();
    static bool isValidId(const std::string& id);

  private:
    std::string dataFolder_;
    std::string deviceId_;
    bool headless_ = false;
};

}  // namespace eng

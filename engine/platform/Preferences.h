#pragma once
#include <map>
#include <optional>
#include <string>

namespace eng {

// The app's key-value texts ("SoundEnabled" -> "1").
class Preferences {
  public:
    virtual ~Preferences() = default;
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    // Both return false when the change could not be stored (it still holds for this run).
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;
};

// Kept in memory only: for tests and headless runs that must not touch the disk.
class MemoryPreferences : public Preferences {
  public:
    std::optional<std::string> get(const std::string& key) const override;
    bool set(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    const std::map<std::string, std::string>& values() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

// Kept in one file, read once at start and rewritten whole and atomically on every change, so
// a crash at any moment leaves either the old or the new set. One "key=value" a line; a
// backslash escapes "\", "=", and stands before "n" and "r" for line breaks.
class FilePreferences : public Preferences {
  public:
    explicit FilePreferences(std::string path);
    // The preferences file of a data folder.
    static std::string fileIn(const std::string& dataFolder) { return dataFolder + "/preferences.txt"; }
    std::optional<std::string> get(const std::string& key) const override;
    bool set(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    const std::string& path() const { return path_; }
    const std::map<std::string, std::string>& values() const { return values_; }

    static std::string encode(const std::map<std::string, std::string>& values);
    static std::map<std::string, std::string> decode(const std::string& text);

  private:
    bool save();
    std::string path_;
    std::map<std::string, std::string> values_;
    bool stored_ = true;  // the file matches values_
};

}  // namespace eng

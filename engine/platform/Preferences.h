#pragma once
#include <map>
#include <memory>
#include <mutex>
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

// Kept in one file, read once at start and rewritten whole and atomically after every change,
// so a crash at any moment leaves either an old or the new set. The writing (two flushes to
// disk) happens on a writer thread of its own: changes made while it writes are written
// together after it. One "key=value" a line; a backslash escapes "\\", "=", and stands before
// "n" and "r" for line breaks.
class FilePreferences : public Preferences {
  public:
    explicit FilePreferences(std::string path);
    // Writes what is still pending.
    ~FilePreferences() override;
    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;
    // The preferences file of a data folder.
    static std::string fileIn(const std::string& dataFolder) { return dataFolder + "/preferences.txt"; }
    std::optional<std::string> get(const std::string& key) const override;
    // False once a write has failed and no later one has succeeded (the change still holds for
    // this run and is written again with the next).
    bool set(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    // Waits until every change is written; true when the file holds them all.
    bool flush();
    const std::string& path() const { return path_; }
    const std::map<std::string, std::string>& values() const { return values_; }

    static std::string encode(const std::map<std::string, std::string>& values);
    static std::map<std::string, std::string> decode(const std::string& text);

  private:
    bool save();
    void writeLoop();
    bool reportFailure(std::unique_lock<std::mutex>& held);
    std::string path_;
    std::map<std::string, std::string> values_;
    struct Writer;
    std::unique_ptr<Writer> writer_;
};

}  // namespace eng

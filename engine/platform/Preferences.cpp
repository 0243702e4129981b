/*
 * Stores string pairs in memory alone or backed by a file of escaped "key=value" lines. The
 * file-backed kind answers reads from its map; a change encodes the whole map and leaves the text
 * for a background thread, which writes it atomically. The two threads meet only in Writer, under
 * its lock, and the map stays with the calling thread. Failures travel back the same way and are
 * logged by the next save() or flush().
 */
#include "engine/platform/Preferences.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace eng {

std::optional<std::string> MemoryPreferences::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPreferences::set(const std::string& key, const std::string& value) {
    values_[key] = value;
    return true;
}

bool MemoryPreferences::remove(const std::string& key) {
    values_.erase(key);
    return true;
}

namespace {

// Only a key needs its "=" escaped, since decoding splits at the first bare one: key "a=b" with
// value "c=d" becomes "a\=b=c=d".
void escapeInto(std::string& out, const std::string& text, bool isKey) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                if (isKey)
                    out += "\\=";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
}

char unescape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        default:
            return c;  // "\\" and "\=" stand for themselves
    }
}

}  // namespace

std::string FilePreferences::encode(const std::map<std::string, std::string>& values) {
    std::string out;
    for (const auto& [k, v] : values) {
        escapeInto(out, k, true);
        out += '=';
        escapeInto(out, v, false);
        out += '\n';
    }
    return out;
}

// Raw newlines separate records, as encode() escapes those inside text. Lines without a bare "="
// or with an empty key are dropped, bare carriage returns are skipped, and the later of two equal
// keys wins. A backslash ending a line is kept as it is.
std::map<std::string, std::string> FilePreferences::decode(const std::string& text) {
    std::map<std::string, std::string> values;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string key, value;
        bool inKey = true, sawEquals = false;
        for (size_t i = pos; i < end; ++i) {
            char c = text[i];
            if (c == '\\' && i + 1 < end) {
                (inKey ? key : value) += unescape(text[++i]);
            } else if (c == '=' && inKey) {
                inKey = false;
                sawEquals = true;
            } else if (c != '\r') {
                (inKey ? key : value) += c;
            }
        }
        if (sawEquals && !key.empty()) values[key] = value;
        pos = end + 1;
    }
    return values;
}

// The lock guards every field but the thread handle, which the owning side alone uses.
struct FilePreferences::Writer {
    std::mutex lock;
    std::condition_variable wake, done;
    std::optional<std::string> pending;  // the latest whole set not yet handed to the disk
    bool writing = false, stop = false;
    bool stored = true;   // the last write succeeded
    std::string failure;  // why a write failed, for the game thread's log
    std::thread thread;
};

FilePreferences::FilePreferences(std::string path)
    : path_(std::move(path)), writer_(std::make_unique<Writer>()) {
    // A "<path>.tmp" left by a crash mid-write is ignored: the rename never happened, so the
    // file itself still holds the last complete set.
    if (auto text = readWholeFile(path_)) values_ = decode(*text);
}

FilePreferences::~FilePreferences() {
    // Waits for the last set to be written before the thread is told to stop; joining must come
    // before the members it uses are destroyed.
    flush();
    {
        std::lock_guard<std::mutex> g(writer_->lock);
        writer_->stop = true;
    }
    writer_->wake.notify_all();
    if (writer_->thread.joinable()) writer_->thread.join();
}

std::optional<std::string> FilePreferences::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool FilePreferences::set(const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) {
        // An unchanged value skips the disk only if the last finished write succeeded; after a
        // failure, setting it again is a retry.
        std::lock_guard<std::mutex> g(writer_->lock);
        if (writer_->stored) return true;
    }
    values_[key] = value;
    return save();
}

bool FilePreferences::remove(const std::string& key) {
    if (values_.erase(key) == 0) {
        std::lock_guard<std::mutex> g(writer_->lock);
        if (writer_->stored) return true;
    }
    return save();
}

bool FilePreferences::save() {
    // Encoded here so that the writer never touches the map.
    std::string text = encode(values_);
    std::unique_lock<std::mutex> g(writer_->lock);
    // Replaces a set still waiting, so a burst of changes may cost a single write, holding the
    // newest values.
    writer_->pending = std::move(text);
    if (!writer_->thread.joinable()) writer_->thread = std::thread([this] { writeLoop(); });
    writer_->wake.notify_one();
    // Does not wait for this write: the result is that of the last one finished, or true before
    // the first. flush() gives the outcome of the change itself.
    return reportFailure(g);
}

bool FilePreferences::flush() {
    std::unique_lock<std::mutex> g(writer_->lock);
    // Both conditions matter: pending is already empty while its text is being written.
    writer_->done.wait(g, [this] { return !writer_->pending && !writer_->writing; });
    return reportFailure(g);
}

bool FilePreferences::reportFailure(std::unique_lock<std::mutex>& held) {
    // The log belongs to the game thread: a failure the writer met is told here.
    std::string why = std::move(writer_->failure);
    writer_->failure.clear();
    bool stored = writer_->stored;
    // Released before logging so that the writer is not held up.
    held.unlock();
    if (!why.empty()) {
        debugLog(why);
        debugLog("Preferences: could not store " + path_);
    }
    return stored;
}

void FilePreferences::writeLoop() {
    std::unique_lock<std::mutex> g(writer_->lock);
    for (;;) {
        writer_->wake.wait(g, [this] { return writer_->pending || writer_->stop; });
        // Pending text is checked ahead of stop, so a set handed over before the stop is still
        // written.
        if (!writer_->pending) return;
        std::string text = std::move(*writer_->pending);
        // Moving the text out leaves the optional engaged; without the reset the loop would write
        // again.
        writer_->pending.reset();
        // Raised before the lock is released, so flush() cannot slip in and find nothing pending
        // and nothing being written.
        writer_->writing = true;
        // The slow disk work runs unlocked, letting the game thread queue a newer set, which the
        // next round picks up.
        g.unlock();
        auto folder = std::filesystem::path(path_).parent_path();
        if (!folder.empty()) makeFolders(folder.string());
        std::string why;
        bool ok = writeFileAtomically(path_, text, &why);
        g.lock();
        writer_->writing = false;
        writer_->stored = ok;
        if (!ok) writer_->failure = why;
        writer_->done.notify_all();
    }
}

}  // namespace eng

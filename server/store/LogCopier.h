#pragma once
// Copies the store's write-ahead log back into it on a thread of its own, so no request waits
// for the disk flush that copying takes.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace grapple_server {

class LogCopier {
  public:
    // Writes that never pause keep the log from starting over, so past this length (32 MB of
    // 4 kB pages) the writer itself, between two requests, copies what is left and cuts it.
    static constexpr int kMostFrames = 8192;

    ~LogCopier() { stop(); }
    // Every 200 ms, while the log is within the bound, copies what no reader still needs.
    void start(const std::string& path);
    void stop();
    // The log's length at the last copy; the writer sets it to 0 once it has cut the log.
    std::atomic<int> frames{0};

  private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

}  // namespace grapple_server

#pragma once
#include <cstdio>
#include <string>

namespace eng {

// Per-frame costs for benchmarks (the --frame-times option), one tab-separated line each:
//   first-frame MS EPOCH   process start to the first presented frame; wall clock then (ms)
//   mark LABEL RSS_KB IMAGES_KB TEXTURES_KB
//                          a script's "label" line: the frames after it belong to LABEL; the
//                          resident memory, decoded pictures and renderer textures then
//   frame LABEL SCENE UPDATE_MS DRAW_MS CPU_MS   wall times; the main thread's processor time
//                                                of the whole frame (the machine's load aside)
//   end PEAK_RSS_KB        at exit
// Input handled between frames (a driver's tap) counts toward the next frame's update.
class FrameLog {
  public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool open(const std::string& path);
    bool active() const { return file_ != nullptr; }

    void firstFrame(double ms);
    void mark(const std::string& label);
    void frame(const std::string& scene, double updateMs, double drawMs, double cpuMs);
    // Time spent outside a frame that the next frame would have paid for.
    void addPending(double ms, double cpuMs) {
        pending_ += ms;
        pendingCpu_ += cpuMs;
    }
    void close();

    const std::string& label() const { return label_; }

  private:
    std::FILE* file_ = nullptr;
    std::string label_;
    double pending_ = 0, pendingCpu_ = 0;
};

// Resident and peak resident memory of this process in KiB (0 where unknown).
long residentKb();
// Processor time of the calling thread in ms.
double threadCpuMs();
long peakResidentKb();

}  // namespace eng

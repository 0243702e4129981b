/*
 * Writes the benchmark log as tab-separated lines and reads this process's memory figures and
 * thread processor time. A mark sets the label that later frame lines carry, and time added as
 * pending between frames is folded into the next one. While no file is open, nothing is written.
 */
#include "engine/app/FrameLog.h"

#include <time.h>

#include <cstdlib>
#include <cstring>

#include "engine/display/Resources.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
long statusField(const char* name) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, name, n) == 0 && line[n] == ':') {
            kb = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

// Labels and scene names go into one tab-separated field each.
std::string field(const std::string& s) {
    std::string out = s.empty() ? "-" : s;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}
}  // namespace

long residentKb() { return statusField("VmRSS"); }
long peakResidentKb() { return statusField("VmHWM"); }

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

FrameLog::~FrameLog() { close(); }

bool FrameLog::open(const std::string& path) {
    // Ends an earlier log first, so it still gets its closing line.
    close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void FrameLog::firstFrame(double ms) {
    if (!file_) return;
    // Also the wall clock, for a launcher that timed the start itself.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(file_, "first-frame\t%.2f\t%.3f\n", ms, now.tv_sec * 1000.0 + now.tv_nsec / 1e6);
    // A bench may stop the process as soon as this line is there.
    std::fflush(file_);
}

void FrameLog::mark(const std::string& label) {
    // The label is kept even with no file open, since label() reports it.
    label_ = label;
    if (file_)
        std::fprintf(file_, "mark\t%s\t%ld\t%lld\t%lld\n", field(label).c_str(), residentKb(),
                     (long long)(imageCacheBytes() / 1024), (long long)(Renderer::textureBytes() / 1024));
}

void FrameLog::frame(const std::string& scene, double updateMs, double drawMs, double cpuMs) {
    if (!file_) return;
    std::fprintf(file_, "frame\t%s\t%s\t%.3f\t%.3f\t%.3f\n", field(label_).c_str(), field(scene).c_str(),
                 updateMs + pending_, drawMs, cpuMs + pendingCpu_);
    // Cleared once written, so input time is charged to one frame: 2 ms pending and a 5 ms update
    // log 7.000, the next frame only its own.
    pending_ = pendingCpu_ = 0;
}

void FrameLog::close() {
    if (!file_) return;
    std::fprintf(file_, "end\t%ld\n", peakResidentKb());
    std::fclose(file_);
    // Null makes a second close, such as the destructor's, do nothing.
    file_ = nullptr;
}

}  // namespace eng

// The yardstick for the game's start-up: a bare SDL window with the game's hints, cleared and
// presented once. Writes the same "first-frame" line as the game's frame log (process start to
// the present, and the wall clock then) to the file given, or prints it. Not run by ctest.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
double uptimeMs() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char buf[2048];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    if (!p) return 0;
    // Field 22 (start time in ticks); the text after ")" begins at field 3.
    int field = 2;
    unsigned long long start = 0;
    for (const char* q = p + 1; *q; ++q) {
        if (*q == ' ' && ++field == 22) {
            start = std::strtoull(q + 1, nullptr, 10);
            break;
        }
    }
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    long ticks = sysconf(_SC_CLK_TCK);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6 - double(start) * 1000.0 / double(ticks > 0 ? ticks : 100);
}
}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Grapple", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960,
                                          SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    double ms = uptimeMs();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!out) return 1;
    std::fprintf(out, "first-frame\t%.2f\t%.3f\n", ms, now.tv_sec * 1000.0 + now.tv_nsec / 1e6);
    std::fflush(out);
    // Stays up like a game would until the bench stops it.
    if (argc > 1) {
        std::fclose(out);
        for (SDL_Event e;;) {
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) return 0;
            SDL_Delay(10);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Frame cost of a busy screen: update + software render of 200 images and 50 texts at
// 640 x 960, with heap allocations per frame and texture memory. Not run by ctest.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"

// GCC pairs the replaced global new with the free() inside the replaced delete and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Counts calls of the replaced operator new from the whole process, the engine and libraries
// included; atomic because other threads may allocate too.
std::atomic<long> gAllocs{0};
}

void* operator new(std::size_t n) {
    ++gAllocs;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
// Writes the test images into a directory named after the process id, so two runs side by side do
// not share files, and returns its path for use as the resource directory.
std::string makeSprites() {
    auto dir = std::filesystem::temp_directory_path() / ("grapple-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "images");
    for (int k = 0; k < 4; ++k) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Distance from the centre at (32, 32). On the middle row x = 3 gives 29 * 29 =
                // 841, inside 900, while x = 2 gives exactly 900 and stays transparent.
                int dx = x - 32, dy = y - 32;
                bool in = dx * dx + dy * dy < 30 * 30;  // a round sprite with a transparent edge
                // Red may pass 255: k = 3 and x = 61 give 302, whose extra bit lands in the alpha
                // byte that is already full, leaving red at 46.
                Uint32 c =
                    in ? (0xFF000000u | Uint32((k * 60 + x * 2) << 16) | Uint32(y * 3 << 8) | 0x80) : 0;
                // pitch is in bytes and a pixel takes four, hence the division to get an index in
                // pixels.
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = c;
            }
        IMG_SavePNG(s, (dir / "images" / ("Sprite" + std::to_string(k) + ".png")).c_str());
        SDL_FreeSurface(s);
    }
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(back, nullptr, 0xFF404850);
    IMG_SavePNG(back, (dir / "images" / "Back.png").c_str());
    SDL_FreeSurface(back);
    return dir.string();
}

// Resident memory of the process in kB, or 0 when the line cannot be found.
long rssKb() {
    std::ifstream f("/proc/self/status");
    for (std::string l; std::getline(f, l);)
        if (l.rfind("VmRSS:", 0) == 0) return std::atol(l.c_str() + 6);
    return 0;
}

// Google Benchmark may call this several times while it settles the iteration count, so each call
// builds its own app and images and removes the directory at the end.
void BM_Frame200Images50Texts(benchmark::State& state) {
    eng::AppOptions o;
    o.headless = true;
    o.resDir = makeSprites();
    eng::App app(o);
    if (!app.init()) {
        state.SkipWithError("app init failed");
        return;
    }
    auto screen = eng::Group::create();
    app.stage()->insert(screen);
    // Argument 0 draws the sprites at their natural size; 1 stretches them to 48 x 48 and adds the
    // two large backgrounds.
    const bool scaled = state.range(0) == 1;
    auto bg = eng::Rect::create(640, 960);
    bg->x = 320;
    bg->y = 480;
    bg->setFillColor(0.1f, 0.1f, 0.15f);
    screen->insert(bg);
    if (scaled) {
        // Two backgrounds stretched over the screen, the second half transparent.
        for (int k = 0; k < 2; ++k) {
            auto b = eng::Image::create("images/Back.png", 640, 960);
            b->x = 320;
            b->y = 480;
            b->alpha = k ? 0.5f : 1.0f;
            screen->insert(b);
        }
    }
    std::vector<std::shared_ptr<eng::Image>> sprites;
    for (int i = 0; i < 200; ++i) {
        auto img = eng::Image::create("images/Sprite" + std::to_string(i % 4) + ".png", scaled ? 48 : 0,
                                      scaled ? 48 : 0);
        // Fixed multipliers scatter the sprites the same way on every run: i = 17 gives 629 % 600
        // = 29, so x is 49.
        img->x = float(20 + (i * 37) % 600);
        img->y = float(20 + (i * 53) % 920);
        screen->insert(img);
        sprites.push_back(img);
    }
    for (int i = 0; i < 50; ++i) {
        auto t = eng::Text::create("Text line " + std::to_string(i), "Lato-Bold", 18 + float(i % 4) * 4);
        t->x = float(100 + (i * 71) % 440);
        t->y = float(20 + i * 18);
        if (i % 5 == 0) t->setStroke({0, 0, 0, 1});
        screen->insert(t);
    }
    // A few things move every frame, as on a live screen; one spins.
    for (int i = 0; i < 20; ++i)
        eng::Transition::to(sprites[size_t(i)], {.time = 1e9, .x = sprites[size_t(i)]->x + 1e6f});
    // At 33 per step a time of 1e9 lasts about 30 million frames, so the movement does not run out
    // while measuring.
    eng::Transition::to(sprites[20], {.time = 1e9, .rotation = 1e8f});
    for (int i = 0; i < 5; ++i) {  // warm the caches
        app.step(33);
        app.render();
    }
    long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        // Read right around the two calls, so allocations of the benchmark loop itself stay out of
        // the sum.
        long before = gAllocs.load();
        app.step(33);
        app.render();
        allocs += gAllocs.load() - before;
        ++frames;
    }
    // The guard avoids dividing by zero if no frame was run.
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
    state.counters["texture_MiB"] = double(eng::Renderer::textureBytes()) / (1024.0 * 1024.0);
    state.counters["textures"] = double(eng::Renderer::textureCount());
    state.counters["rss_MiB"] = double(rssKb()) / 1024.0;
    state.counters["draw_calls"] = app.renderer()->drawCalls();
    std::filesystem::remove_all(o.resDir);
}
BENCHMARK(BM_Frame200Images50Texts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();

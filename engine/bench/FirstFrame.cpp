// Opens the app in a window (SDL_VIDEODRIVER picks the display), draws a first frame of a
// typical screen and prints the time from process start to that frame. Not run by ctest.
#include <cstdio>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"

int main(int argc, char** argv) {
    eng::AppOptions o;
    std::string err;
    if (!eng::parseOptions(argc, argv, o, err)) {
        std::fprintf(stderr, "%s\n%s\n", err.c_str(), eng::optionsUsage());
        return 2;
    }
    eng::App app(o);
    if (!app.init()) return 1;
    auto bg = eng::Rect::create(640, 960);
    bg->x = 320;
    bg->y = 480;
    bg->setFillColor(0.2f, 0.2f, 0.25f);
    app.stage()->insert(bg);
    auto title = eng::Text::create("Loading...", "Lato-Bold", 30);
    title->x = 320;
    title->y = 480;
    app.stage()->insert(title);
    app.step(33);
    app.render();
    std::printf("first frame %.1f ms after process start; textures %lld bytes\n", app.firstFrameMs(),
                (long long)eng::Renderer::textureBytes());
    return 0;
}

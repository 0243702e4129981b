// Shrinks a full-size portrait mask into a square of the size portraits are drawn at:
// shrinkmask IN.png OUT.png SIZE. Each pixel is the average of the area of the picture it covers,
// weighted by how much of each pixel lies within it, so fine detail (stubble dots, strands) keeps
// its share of light however small the square is.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// For each pixel of an axis of n shrunk from `from`: the source pixels it covers and their weights.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> spans(int from, int n) {
    std::vector<Span> out(static_cast<size_t>(n));
    const double step = double(from) / n;
    for (int i = 0; i < n; ++i) {
        const double a = i * step, b = (i + 1) * step;
        Span& s = out[size_t(i)];
        s.first = int(a);
        for (int p = s.first; p < from && p < b; ++p)
            s.weights.push_back(std::min<double>(b, p + 1) - std::max<double>(a, p));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[3]) : 0;
    if (size < 1) {
        std::fprintf(stderr, "usage: %s IN.png OUT.png SIZE\n", argv[0]);
        return 2;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "shrinkmask: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Surface* raw = IMG_Load(argv[1]);
    SDL_Surface* in = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!in) {
        std::fprintf(stderr, "shrinkmask: cannot read %s: %s\n", argv[1], IMG_GetError());
        IMG_Quit();
        return 1;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    int rc = 1;
    if (out) {
        const std::vector<Span> cols = spans(in->w, size), rows = spans(in->h, size);
        const double area = double(in->w) / size * (double(in->h) / size);
        for (int y = 0; y < size; ++y) {
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < size; ++x) {
                double sum[3] = {0, 0, 0};
                const Span &r = rows[size_t(y)], &c = cols[size_t(x)];
                for (size_t j = 0; j < r.weights.size(); ++j) {
                    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) +
                                                                      (r.first + int(j)) * in->pitch);
                    for (size_t i = 0; i < c.weights.size(); ++i) {
                        const Uint32 p = src[c.first + int(i)];
                        const double w = r.weights[j] * c.weights[i];
                        sum[0] += w * ((p >> 16) & 0xFF);
                        sum[1] += w * ((p >> 8) & 0xFF);
                        sum[2] += w * (p & 0xFF);
                    }
                }
                auto channel = [&](int k) { return Uint32(std::clamp(sum[k] / area + 0.5, 0.0, 255.0)); };
                // Masks are opaque: what they hold is their grey.
                dst[x] = 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
            }
        }
        if (IMG_SavePNG(out, argv[2]) == 0)
            rc = 0;
        else
            std::fprintf(stderr, "shrinkmask: cannot write %s: %s\n", argv[2], IMG_GetError());
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(in);
    IMG_Quit();
    return rc;
}

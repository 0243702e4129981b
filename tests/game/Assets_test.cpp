// Every picture and sound the game names must be built, at the size the screens and the portrait
// maths rely on, with its "@2x" twin for high-density screens.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/classes/WrestlerPicture.h"

namespace fs = std::filesystem;

namespace {

// One line of the manifest. Width and height stay 0 when the line has no tab, so an entry without
// a size can still be listed.
struct Entry {
    std::string path;  // as the game asks for it, e.g. "images/ButtonCircleBack.png"
    int width = 0, height = 0;
};

// Returns the entries in file order, leaving out blank lines and those starting with "#". A
// manifest that cannot be opened gives an empty list, which the loops over it would pass without a
// check; the minimum count in ManifestListsEveryNameBuiltFromParts is what notices that.
std::vector<Entry> readManifest() {
    std::vector<Entry> out;
    std::ifstream in(fs::path(GRAPPLE_SOURCE_DIR) / "assets" / "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Entry e;
        auto tab = line.find('\t');
        // Without a tab, find gives npos and substr takes the whole line as the path.
        e.path = line.substr(0, tab);
        if (tab != std::string::npos) {
            char x = 0;
            // The char swallows the separator between the numbers: "120x80" gives width 120, x =
            // 'x', height 80.
            std::istringstream(line.substr(tab + 1)) >> e.width >> x >> e.height;
        }
        out.push_back(e);
    }
    return out;
}

fs::path resPath(const std::string& rel) { return fs::path(GRAPPLE_RES_DIR) / rel; }

std::string twin(const std::string& rel) {
    auto dot = rel.rfind('.');
    return rel.substr(0, dot) + "@2x" + rel.substr(dot);
}

// Returns at most n bytes. A shorter file gives a shorter string and a missing one an empty
// string, so callers must check the length before they index into it.
std::string readHead(const fs::path& p, size_t n) {
    std::ifstream f(p, std::ios::binary);
    std::string s(n, '\0');
    f.read(s.data(), std::streamsize(n));
    s.resize(size_t(f.gcount()));
    return s;
}

// Width and height from a PNG's header, or {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const fs::path& p) {
    // A PNG opens with an 8-byte signature, then the header chunk's length and type (4 bytes
    // each), then width at offset 16 and height at 20. So 24 bytes are enough, and the picture
    // need not be decoded.
    std::string h = readHead(p, 24);
    if (h.size() < 24 || h.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    // Reads four bytes, highest first: 00 00 01 40 gives 256 + 64 = 320. The cast to uint8_t
    // matters where char is signed, as a byte from 0x80 up would otherwise turn negative and spoil
    // the sum.
    auto be = [&](size_t i) {
        return int(uint8_t(h[i])) << 24 | int(uint8_t(h[i + 1])) << 16 | int(uint8_t(h[i + 2])) << 8 |
               int(uint8_t(h[i + 3]));
    };
    return {be(16), be(20)};
}

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "Pants1" .. "FacialMask10": the masks a portrait names.
std::vector<std::string> portraitMasks() {
    // Bare names, 29 in all (3 + 16 + 10). Callers add "images/" and ".png" for the full-size
    // picture, or give the name to ChooseMask for a reduced one.
    std::vector<std::string> out;
    for (int i = 1; i <= 3; ++i) out.push_back("Pants" + std::to_string(i));
    for (int i = 1; i <= 16; ++i) out.push_back("Hair" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) out.push_back("FacialMask" + std::to_string(i));
    return out;
}

// A picture as ARGB8888, or null.
SDL_Surface* loadArgb(const fs::path& p) {
    SDL_Surface* raw = IMG_Load(p.string().c_str());
    if (!raw) return nullptr;
    // The conversion makes a new surface, so the loaded one is freed here and the caller frees the
    // result. Every picture ends up with 32-bit pixels, whatever its file held, which pixel()
    // depends on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

// The pitch is the length of a row in bytes and may include padding, so it is divided by 4 to step
// in pixels instead of using the width. Only for surfaces from loadArgb, with x and y inside the
// picture: nothing is checked here.
Uint32 pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(Assets, ManifestListsEveryNameBuiltFromParts) {
    auto entries = readManifest();
    // A floor that stops the test early on an empty or cut-off manifest, before it reports every
    // name as missing.
    ASSERT_GT(entries.size(), 150u);
    auto has = [&](const std::string& p) {
        for (const auto& e : entries)
            if (e.path == p) return true;
        return false;
    };
    std::vector<std::string> expected;
    // Each button needs a normal and a pressed picture, so these 16 names give 32 paths.
    for (const char* b : {"Back", "Next", "Ok", "No", "Fire", "Hire", "Friend", "Matches", "Store", "Edit",
                          "History", "Settings", "Staff", "Trophy", "World", "Lock"}) {
        expected.push_back(std::string("images/ButtonCircle") + b + ".png");
        expected.push_back(std::string("images/ButtonCircle") + b + "Down.png");
    }
    for (const char* c : {"Grey", "Blue"})
        for (const char* p : {"TL", "ML", "BL", "TC", "MC", "BC", "TR", "MR", "BR"})
            expected.push_back(std::string("images/Panel") + c + p + ".png");
    for (int i = 1; i <= 12; ++i) expected.push_back("images/WrestlerBody" + std::to_string(i) + ".png");
    for (int i = 1; i <= 3; ++i) expected.push_back("images/Pants" + std::to_string(i) + ".png");
    for (int i = 1; i <= 16; ++i) expected.push_back("images/Hair" + std::to_string(i) + ".png");
    for (int i = 1; i <= 10; ++i) expected.push_back("images/FacialMask" + std::to_string(i) + ".png");
    // The reduced masks' paths come from ChooseMask itself, asked for each size in kMaskSizes, so
    // a change to the game's sizes or naming changes what is expected here too.
    for (const auto& m : portraitMasks())
        for (int size : game::WrestlerPicture::kMaskSizes)
            expected.push_back(game::WrestlerPicture::ChooseMask(m, size, size).path);
    for (int i = 1; i <= 10; ++i) expected.push_back("images/Trait" + std::to_string(i) + ".png");
    for (int i = 1; i <= 5; ++i) expected.push_back("images/Affinity" + std::to_string(i) + ".png");
    for (const char* s : {"Aerial", "Agility", "Charisma", "Consistency", "Defense", "Endurance", "Finishing",
                          "Illegal", "Power", "Recovery", "Will Power", "Wrestling", "Hit Points"})
        expected.push_back(std::string("images/SkillIcon") + s + ".png");
    for (const char* p : {"BRONZE", "SILVER", "GOLD", "DIAMOND"})
        expected.push_back(std::string("images/") + p + "Pack.png");
    for (const char* s : {"LoopingMusic", "Crowd", "Cheering", "Applause", "Bell", "Miss", "IllegalMove",
                          "Punch1", "Punch2", "Punch3", "Punch4"})
        expected.push_back(std::string("sounds/") + s + ".mp3");
    expected.push_back("images/Ring2.jpg");
    expected.push_back("gfx_particles/smoke4.png");
    // EXPECT, not ASSERT, so that one run names every missing path.
    for (const auto& p : expected) EXPECT_TRUE(has(p)) << p;
}

TEST(Assets, EveryPictureIsBuiltAtItsSizeWithItsTwin) {
    for (const auto& e : readManifest()) {
        if (startsWith(e.path, "sounds/")) continue;
        SCOPED_TRACE(e.path);
        fs::path one = resPath(e.path), two = resPath(twin(e.path));
        // Ends the whole test at the first missing file, because the size checks below would have
        // nothing to read.
        ASSERT_TRUE(fs::exists(one));
        ASSERT_TRUE(fs::exists(two));
        // The length check comes first because size() - 4 would wrap round on a shorter path and
        // make compare throw.
        if (e.path.size() > 4 && e.path.compare(e.path.size() - 4, 4, ".jpg") == 0) {
            // the ring is a real JPEG, not a PNG under another name
            EXPECT_EQ(readHead(one, 3), "\xFF\xD8\xFF");
            // pngSize gives {0, 0} for a JPEG, so the ring is decoded to learn its size, and the
            // continue below keeps it away from the PNG checks.
            SDL_Surface* s = IMG_Load(one.string().c_str());
            ASSERT_NE(s, nullptr) << IMG_GetError();
            EXPECT_EQ(s->w, e.width);
            EXPECT_EQ(s->h, e.height);
            SDL_FreeSurface(s);
            continue;
        }
        auto [w, h] = pngSize(one);
        EXPECT_EQ(w, e.width);
        EXPECT_EQ(h, e.height);
        auto [w2, h2] = pngSize(two);
        // The twin must be exactly double in both directions: an entry of 120x80 needs a twin of
        // 240x160.
        EXPECT_EQ(w2, 2 * e.width);
        EXPECT_EQ(h2, 2 * e.height);
    }
}

// Each sound must decode, as the game will load it, into at least a tenth of a second of audio.
TEST(Assets, EverySoundDecodes) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // decoding needs no sound card
    // The driver variable must be set before this call, which reads it to choose the audio driver.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other settings than those asked for, so the length of a sound is
    // worked out from what it really uses.
    Mix_QuerySpec(&freq, &format, &channels);
    for (const auto& e : readManifest()) {
        if (!startsWith(e.path, "sounds/")) continue;
        SCOPED_TRACE(e.path);
        std::string h = readHead(resPath(e.path), 3);
        bool id3 = h == "ID3";
        // Without an ID3 tag, an MP3 starts with a frame header whose first 11 bits are all set:
        // FF, then a byte with its top three bits on. FF FB passes (FB & E0 = E0), while a JPEG's
        // FF D8 does not (D8 & E0 = C0).
        bool frame = h.size() >= 2 && uint8_t(h[0]) == 0xFF && (uint8_t(h[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frame) << "not an MP3";
        Mix_Chunk* chunk = Mix_LoadWAV(resPath(e.path).string().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // alen counts bytes of decoded audio, so it is divided by the bytes per second. At 44100
        // Hz, stereo and 16 bits that is 44100 * 2 * 2 = 176400, and a tenth of a second is 17640
        // bytes.
        double seconds = double(chunk->alen) / (double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
        EXPECT_GT(seconds, 0.1);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Masks are drawn by multiplying their luminance by their alpha: a transparent background would
// hide the whole layer, so they must be opaque, and light somewhere (the buzz cut and the stubble
// are grey on purpose, so that the skin shows through).
TEST(Assets, PortraitMasksAreOpaqueBlackAndWhite) {
    std::vector<std::string> masks;
    for (const auto& m : portraitMasks()) {
        masks.push_back("images/" + m + ".png");
        for (int size : game::WrestlerPicture::kMaskSizes)
            masks.push_back(game::WrestlerPicture::ChooseMask(m, size, size).path);
    }
    for (const auto& m : masks) {
        SCOPED_TRACE(m);
        SDL_Surface* s = loadArgb(resPath(m));
        ASSERT_NE(s, nullptr) << IMG_GetError();
        auto px = [s](int x, int y) { return pixel(s, x, y); };
        int transparent = 0, lit = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint32 p = px(x, y);
                // The top byte is alpha, and anything below 0xFF counts as transparent. The low
                // byte is blue, which stands for the brightness since the masks are shades of
                // grey; above 0x60 (96 of 255) it counts as lit.
                if ((p >> 24) != 0xFF) ++transparent;
                if ((p & 0xFF) > 0x60) ++lit;
            }
        EXPECT_EQ(transparent, 0);
        // More than one pixel in 500 must be lit: a 256x256 mask has 65536 pixels, so it needs at
        // least 132.
        EXPECT_GT(lit, s->w * s->h / 500);
        EXPECT_EQ(px(0, 0) & 0xFFFFFF, 0u) << "the top left corner shows the tint";
        SDL_FreeSurface(s);
    }
}

// A reduced mask is the full-size one stretched to its square, not another crop or shape, and
// keeps its share of light: each of its pixels (and its twin's) matches the full-size picture (or
// its twin) averaged over the same area.
TEST(Assets, ReducedMasksShowWhatTheFullSizeOnesShow) {
    for (const auto& m : portraitMasks())
        for (bool twice : {false, true}) {
            const std::string fullPath = "images/" + m + ".png";
            SDL_Surface* full = loadArgb(resPath(twice ? twin(fullPath) : fullPath));
            ASSERT_NE(full, nullptr) << m;
            // The mean brightness of the full-size picture, from 0 to 255, worked out once and
            // compared with every reduced size below.
            double fullLight = 0;
            for (int y = 0; y < full->h; ++y)
                for (int x = 0; x < full->w; ++x) fullLight += pixel(full, x, y) & 0xFF;
            fullLight /= full->w * full->h;
            for (int size : game::WrestlerPicture::kMaskSizes) {
                const std::string path = game::WrestlerPicture::ChooseMask(m, size, size).path;
                const std::string file = twice ? twin(path) : path;
                SCOPED_TRACE(file);
                SDL_Surface* small = loadArgb(resPath(file));
                ASSERT_NE(small, nullptr);
                ASSERT_EQ(small->w, small->h);
                // Out of 255: the mean difference of the pixels, and the light of the whole.
                double diff = 0, light = 0;
                for (int y = 0; y < small->h; ++y)
                    for (int x = 0; x < small->w; ++x) {
                        // The columns of the full picture that this pixel covers. From 256 wide to
                        // 100, x = 1 covers 2 up to but not including 5, and x = 2 goes on from 5,
                        // so no column is skipped or counted twice. The max keeps at least one
                        // column, and so avoids a division by zero, if the small picture were the
                        // wider one.
                        const int x0 = x * full->w / small->w,
                                  x1 = std::max(x0 + 1, (x + 1) * full->w / small->w);
                        const int y0 = y * full->h / small->h,
                                  y1 = std::max(y0 + 1, (y + 1) * full->h / small->h);
                        double sum = 0;
                        for (int v = y0; v < y1; ++v)
                            for (int u = x0; u < x1; ++u) sum += pixel(full, u, v) & 0xFF;
                        diff += std::abs(sum / ((x1 - x0) * (y1 - y0)) - (pixel(small, x, y) & 0xFF));
                        light += pixel(small, x, y) & 0xFF;
                    }
                EXPECT_LT(diff / (small->w * small->h), 2.0);
                // Much tighter than the limit above, because errors up and down cancel out in the
                // mean while a steady shift does not. A mask one step darker everywhere has a mean
                // difference of 1.0 and passes the first check, but fails this one.
                EXPECT_NEAR(light / (small->w * small->h), fullLight, 0.25);
                SDL_FreeSurface(small);
            }
            SDL_FreeSurface(full);
        }
}

}  // namespace

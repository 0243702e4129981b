// The functions of SDL_ttf, SDL_image, SDL_mixer and libcurl that the engine calls, defined here
// for the game's executable, which does not link those libraries: each one looks up the real
// function once, in the library a thread loads from launch. The declarations come from the
// libraries' own headers, so a signature that drifts from theirs does not compile. Nothing here
// is exported: the libraries never see these definitions in place of their own.
#include "engine/platform/LateLibraries.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/Libraries.h"

namespace eng {

namespace {

struct Loaded {
    // The major versions the headers were written for: the names the linker would record.
    const char* soname;
    std::once_flag once;
    std::atomic<bool> done{false};
    void* handle = nullptr;
    std::string error;
};

// Indexed by Library: pictures and text for the first frame, then the server and sound, which
// wait until that frame is shown: loading takes the dynamic linker's lock, which the video
// system's start needs too, and maps memory while the first frame is being built.
Loaded gLibraries[4] = {
    {"libSDL2_image-2.0.so.0"},
    {"libSDL2_ttf-2.0.so.0"},
    {"libcurl.so.4"},
    {"libSDL2_mixer-2.0.so.0"},
};

Loaded& load(Library which) {
    Loaded& lib = gLibraries[int(which)];
    std::call_once(lib.once, [&lib] {
        // Everything resolved now, on the thread that loads, not in the game's first calls.
        lib.handle = dlopen(lib.soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib.handle) {
            const char* why = dlerror();
            lib.error = why ? why : "not found";
        }
        lib.done = true;
    });
    return lib;
}

struct Loader {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool firstFrameUp = false;
    bool stopping = false;

    void run() {
        load(Library::Images);
        load(Library::Fonts);
        {
            // Bounded: a start that never gets to its first frame still loads them.
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::seconds(2), [this] { return firstFrameUp || stopping; });
            if (stopping) return;
        }
        load(Library::Web);
        load(Library::Sound);
    }
    ~Loader() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
};
Loader gLoader;

[[noreturn]] void fail(const char* what, const std::string& why) {
    // As the dynamic linker would have at launch: the game cannot run without it.
    std::fprintf(stderr, "grapple: cannot load %s: %s\n", what, why.c_str());
    std::fflush(stderr);
    _exit(127);
}

void* symbol(Library which, const char* name) {
    Loaded& lib = load(which);
    if (!lib.handle) fail(lib.soname, lib.error);
    void* fn = dlsym(lib.handle, name);
    if (!fn) fail(name, std::string("not in ") + lib.soname);
    return fn;
}

}  // namespace

void startLoadingLibraries() {
    if (gLoader.thread.joinable()) return;
    setLibraryLoader({
        .ready = [](Library which) { return gLibraries[int(which)].done.load(); },
        .firstFrameShown =
            [] {
                {
                    std::lock_guard lock(gLoader.mutex);
                    gLoader.firstFrameUp = true;
                }
                gLoader.wake.notify_all();
            },
    });
    gLoader.thread = std::thread([] { gLoader.run(); });
}

}  // namespace eng

// One definition per function: its own pointer, looked up the first time it is called.
#define LATE(lib, ret, name, params, args)                                                        \
    ret name params {                                                                             \
        static const auto real = reinterpret_cast<decltype(&name)>(eng::symbol(eng::lib, #name)); \
        return real args;                                                                         \
    }

LATE(Library::Fonts, int, TTF_Init, (void), ())
LATE(Library::Fonts, int, TTF_WasInit, (void), ())
LATE(Library::Fonts, TTF_Font*, TTF_OpenFontRW, (SDL_RWops * src, int freesrc, int ptsize),
     (src, freesrc, ptsize))
LATE(Library::Fonts, void, TTF_CloseFont, (TTF_Font * font), (font))
LATE(Library::Fonts, void, TTF_SetFontOutline, (TTF_Font * font, int outline), (font, outline))
LATE(Library::Fonts, int, TTF_FontHeight, (const TTF_Font* font), (font))
LATE(Library::Fonts, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
     (font, text, w, h))
LATE(Library::Fonts, SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color fg),
     (font, text, fg))

LATE(Library::Images, int, IMG_Init, (int flags), (flags))
LATE(Library::Images, SDL_Surface*, IMG_Load, (const char* file), (file))
LATE(Library::Images, int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file))

LATE(Library::Sound, int, Mix_Init, (int flags), (flags))
LATE(Library::Sound, void, Mix_Quit, (void), ())
LATE(Library::Sound, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
     (frequency, format, channels, chunksize))
LATE(Library::Sound, void, Mix_CloseAudio, (void), ())
LATE(Library::Sound, int, Mix_AllocateChannels, (int numchans), (numchans))
LATE(Library::Sound, int, Mix_ReserveChannels, (int num), (num))
LATE(Library::Sound, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
LATE(Library::Sound, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
LATE(Library::Sound, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
     (channel, chunk, loops))
LATE(Library::Sound, int, Mix_FadeInChannel, (int channel, Mix_Chunk* chunk, int loops, int ms),
     (channel, chunk, loops, ms))
LATE(Library::Sound, int, Mix_Volume, (int channel, int volume), (channel, volume))
LATE(Library::Sound, int, Mix_HaltChannel, (int channel), (channel))
LATE(Library::Sound, void, Mix_Pause, (int channel), (channel))
LATE(Library::Sound, void, Mix_Resume, (int channel), (channel))
LATE(Library::Sound, int, Mix_Playing, (int channel), (channel))

LATE(Library::Web, CURLcode, curl_global_init, (long flags), (flags))
LATE(Library::Web, const char*, curl_easy_strerror, (CURLcode code), (code))
LATE(Library::Web, CURL*, curl_easy_init, (void), ())
LATE(Library::Web, void, curl_easy_cleanup, (CURL * curl), (curl))
LATE(Library::Web, CURLM*, curl_multi_init, (void), ())
LATE(Library::Web, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
LATE(Library::Web, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy))
LATE(Library::Web, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy))
LATE(Library::Web, CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
LATE(Library::Web, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left))

#undef LATE

// curl's header fixes these two signatures, with an enum before the "...": an int-sized one, so
// va_start finds the value where curl's own definitions do.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The two calls with a variable argument: one value each, whose type the option's number gives
// (curl's own numbering), read as that type and passed on as it.
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    using Setopt = CURLcode (*)(CURL*, CURLoption, ...);
    static const auto real = reinterpret_cast<Setopt>(eng::symbol(eng::Library::Web, "curl_easy_setopt"));
    va_list ap;
    va_start(ap, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(ap, curl_off_t));
    else
        result = real(curl, option, va_arg(ap, void*));
    va_end(ap);
    return result;
}

CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    using Getinfo = CURLcode (*)(CURL*, CURLINFO, ...);
    static const auto real = reinterpret_cast<Getinfo>(eng::symbol(eng::Library::Web, "curl_easy_getinfo"));
    va_list ap;
    va_start(ap, info);
    void* out = va_arg(ap, void*);  // always where to write the answer
    va_end(ap);
    return real(curl, info, out);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

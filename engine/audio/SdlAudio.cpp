#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Libraries.h"

namespace eng {

namespace {

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

Mix_Chunk* chunkAt(const std::vector<void*>& chunks, SoundHandle h) {
    return h >= 1 && size_t(h) <= chunks.size() ? static_cast<Mix_Chunk*>(chunks[h - 1]) : nullptr;
}

bool validChannel(int ch) { return ch >= 1 && ch <= Audio::kChannels; }

}  // namespace

SdlAudio::SdlAudio(std::string resourceDir) : resourceDir_(std::move(resourceDir)) {
    volumes_.fill(1.0f);
    // Not there yet (the game loads it after launch): opened by the first update that finds it.
    waiting_ = !libraryReady(Library::Sound);
    if (!waiting_) open();
}

void SdlAudio::open() {
    mixerStarted_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    open_ = openDevice();
    if (!open_) {
        // No sound card, no server, a sandbox: keep the game running on the silent driver.
        debugLog(std::string("Audio: no device (") + SDL_GetError() + "), using the dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = openDevice();
    }
    if (!open_) {
        debugLog(std::string("Audio: disabled (") + Mix_GetError() + ")");
        decoding_.clear();  // what waited for the library will never play
        return;
    }
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    Mix_AllocateChannels(kChannels);
    // What was asked while the library was loading.
    if (reserved_ > 0) Mix_ReserveChannels(reserved_);
    for (int ch = 1; ch <= kChannels; ++ch)
        if (volumes_[size_t(ch - 1)] != 1.0f) setVolume(ch, volumes_[size_t(ch - 1)]);
    if (!deferred_)
        for (auto& [h, d] : decoding_)
            if (!d.chunk.valid()) startDecoding(d);
}

SdlAudio::~SdlAudio() {
    for (auto& [h, d] : decoding_)
        if (d.chunk.valid())
            if (void* c = d.chunk.get()) chunks_[size_t(h - 1)] = c;
    decoding_.clear();
    if (open_) Mix_HaltChannel(-1);
    for (void* c : chunks_)
        if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
    chunks_.clear();
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (mixerStarted_) Mix_Quit();
}

SoundHandle SdlAudio::load(const std::string& path, bool aside) {
    if (!open_ && !waiting_) return 0;
    // Until the library is in, every sound waits to be decoded like a stream.
    aside = aside || waiting_;
    // Screens load their sounds on every visit; one decoded copy per file serves them all.
    if (auto it = loaded_.find(path); it != loaded_.end()) {
        if (!aside) finish(it->second, true);
        return it->second;
    }
    std::string full =
        (!resourceDir_.empty() && !path.empty() && path[0] != '/') ? resourceDir_ + "/" + path : path;
    if (aside) {
        // A missing file is known at once; the decoding itself runs beside the game.
        SDL_RWops* probe = SDL_RWFromFile(full.c_str(), "rb");
        if (!probe) {
            debugLog("Audio: cannot load " + path + ": " + SDL_GetError());
            return 0;
        }
        SDL_RWclose(probe);
        chunks_.push_back(nullptr);
        SoundHandle h = SoundHandle(chunks_.size());
        loaded_[path] = h;
        decoding_[h].path = path;
        decoding_[h].file = full;
        if (!deferred_ && !waiting_) startDecoding(decoding_[h]);
        return h;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        debugLog("Audio: cannot load " + path + ": " + Mix_GetError());
        return 0;
    }
    chunks_.push_back(chunk);
    loaded_[path] = SoundHandle(chunks_.size());
    return SoundHandle(chunks_.size());
}

// Streams are decoded into memory as well (SDL_mixer's one music stream cannot play on a
// numbered channel beside another: music on 1 and the crowd on 2 at once), but aside, so
// the start-up does not wait for the music: a play asked before the decoding is done starts
// when it is.
SoundHandle SdlAudio::loadStream(const std::string& path) { return load(path, true); }
SoundHandle SdlAudio::loadSound(const std::string& path) { return load(path, false); }

void SdlAudio::startDecoding(Decoding& d) {
    d.chunk =
        std::async(std::launch::async, [full = d.file]() -> void* { return Mix_LoadWAV(full.c_str()); });
}

void SdlAudio::deferStreams(bool on) {
    deferred_ = on;
    if (on || waiting_) return;
    for (auto& [h, d] : decoding_)
        if (!d.chunk.valid()) startDecoding(d);
}

bool SdlAudio::finish(SoundHandle h, bool wait) {
    auto it = decoding_.find(h);
    if (it == decoding_.end()) return true;
    Decoding& d = it->second;
    if (waiting_) return false;
    if (!d.chunk.valid()) {
        if (!wait) return false;
        // Wanted now although deferred: decoded here.
        d.chunk = std::async(std::launch::deferred,
                             [full = d.file]() -> void* { return Mix_LoadWAV(full.c_str()); });
    }
    if (!wait && d.chunk.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    auto* chunk = static_cast<Mix_Chunk*>(d.chunk.get());
    chunks_[size_t(h - 1)] = chunk;
    auto plays = std::move(d.plays);
    if (!chunk) debugLog("Audio: cannot load " + d.path);
    decoding_.erase(it);
    if (!chunk) return true;
    for (auto& p : plays) {
        int used = p.fadeInMs > 0 ? Mix_FadeInChannel(p.channel - 1, chunk, p.loops, p.fadeInMs)
                                  : Mix_PlayChannel(p.channel - 1, chunk, p.loops);
        if (used >= 0 && p.paused) Mix_Pause(used);
    }
    return true;
}

void SdlAudio::update() {
    if (waiting_ && libraryReady(Library::Sound)) {
        waiting_ = false;
        open();
    }
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        SoundHandle h = it->first;
        ++it;  // finish() erases the entry
        finish(h, false);
    }
}

int SdlAudio::play(SoundHandle sound, int channel, int loops, int fadeInMs) {
    if (!open_ && !waiting_) return -1;
    if (channel != -1 && !validChannel(channel)) return -1;
    // An effect is heard now or not at all; music and the crowd keep their channel until then.
    if (waiting_ && channel == -1) return -1;
    if (auto it = decoding_.find(sound); it != decoding_.end() && !finish(sound, channel == -1)) {
        // Played on its channel as soon as it is decoded; the channel counts as taken.
        for (auto& p : it->second.plays)
            if (p.channel == channel) p = {channel, loops < -1 ? -1 : loops, fadeInMs, false};
        if (std::none_of(it->second.plays.begin(), it->second.plays.end(),
                         [channel](const Decoding::Play& p) { return p.channel == channel; }))
            it->second.plays.push_back({channel, loops < -1 ? -1 : loops, fadeInMs, false});
        return channel;
    }
    Mix_Chunk* chunk = chunkAt(chunks_, sound);
    if (!chunk) return -1;
    int mixChannel = channel == -1 ? -1 : channel - 1;
    if (loops < -1) loops = -1;
    int used = fadeInMs > 0 ? Mix_FadeInChannel(mixChannel, chunk, loops, fadeInMs)
                            : Mix_PlayChannel(mixChannel, chunk, loops);
    if (used < 0) return -1;
    return used + 1;
}

void SdlAudio::setVolume(int channel, float v) {
    if (waiting_) {
        v = std::clamp(v, 0.0f, 1.0f);
        if (channel == -1) volumes_.fill(v);
        if (validChannel(channel)) volumes_[size_t(channel - 1)] = v;
        return;
    }
    if (!open_) return;
    int mixVolume = int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (channel == -1)
        Mix_Volume(-1, mixVolume);
    else if (validChannel(channel))
        Mix_Volume(channel - 1, mixVolume);
}

float SdlAudio::volume(int channel) const {
    if (waiting_ && validChannel(channel)) return volumes_[size_t(channel - 1)];
    if (!open_ || !validChannel(channel)) return 0.0f;
    return float(Mix_Volume(channel - 1, -1)) / MIX_MAX_VOLUME;
}

void SdlAudio::reserveChannels(int n) {
    reserved_ = std::clamp(n, 0, kChannels);
    if (open_) Mix_ReserveChannels(reserved_);
}

void SdlAudio::pauseAll() {
    if (!open_ && !waiting_) return;
    if (open_) Mix_Pause(-1);
    for (auto& [h, d] : decoding_)
        for (auto& p : d.plays) p.paused = true;
}

void SdlAudio::resumeAll() {
    if (!open_ && !waiting_) return;
    if (open_) Mix_Resume(-1);
    for (auto& [h, d] : decoding_)
        for (auto& p : d.plays) p.paused = false;
}

void SdlAudio::stop(int channel) {
    if (!open_ && !waiting_) return;
    for (auto& [h, d] : decoding_)
        std::erase_if(d.plays,
                      [channel](const Decoding::Play& p) { return channel == -1 || p.channel == channel; });
    if (!open_) return;
    if (channel == -1)
        Mix_HaltChannel(-1);
    else if (validChannel(channel))
        Mix_HaltChannel(channel - 1);
}

bool SdlAudio::isPlaying(int channel) const {
    if ((!open_ && !waiting_) || !validChannel(channel)) return false;
    for (auto& [h, d] : decoding_)
        for (auto& p : d.plays)
            if (p.channel == channel) return true;
    return open_ && Mix_Playing(channel - 1) != 0;
}

}  // namespace eng

/*
 * Keeps a silent model of the sound channels: each load, play, volume, reserve, pause, resume and
 * stop request is appended to calls_, and the channel state is updated beside it. load hands out
 * handles, play puts one on a channel, and isPlaying and playingOn read it back until stop clears
 * it or another play replaces it. Channels run from 1 to kChannels; -1 means all of them, or for
 * play any free one. callsOf and playsOf filter the log afterwards.
 */
#include <algorithm>

#include "engine/audio/Audio.h"

namespace eng {

NullAudio::NullAudio() { std::fill(std::begin(volume_), std::end(volume_), 1.0f); }

SoundHandle NullAudio::load(const std::string& op, const std::string& path) {
    paths_.push_back(path);
    Call c;
    c.op = op;
    c.path = path;
    // Handles count from 1, so the first load gives 1 and 0 stays free to mean no sound. Loading
    // the same path again gives a new handle.
    c.sound = SoundHandle(paths_.size());
    calls_.push_back(c);
    return c.sound;
}

SoundHandle NullAudio::loadStream(const std::string& path) { return load("loadStream", path); }
SoundHandle NullAudio::loadSound(const std::string& path) { return load("loadSound", path); }

const std::string& NullAudio::pathOf(SoundHandle sound) const {
    static const std::string none;
    return sound >= 1 && size_t(sound) <= paths_.size() ? paths_[sound - 1] : none;
}

int NullAudio::play(SoundHandle sound, int channel, int loops, int fadeInMs) {
    Call c;
    c.op = "play";
    c.sound = sound;
    c.path = pathOf(sound);
    c.loops = loops;
    c.fadeInMs = fadeInMs;
    int used = -1;
    if (!c.path.empty()) {
        if (channel >= 1 && channel <= kChannels) {
            used = channel;
        } else if (channel == -1) {
            // Reserved channels are passed over: with reserved_ at 2 the search begins at 3. A
            // channel asked for by number is taken even when it is reserved or busy.
            for (int ch = reserved_ + 1; ch <= kChannels && used < 0; ++ch)
                if (!channelSound_[ch]) used = ch;
        }
    }
    if (used > 0) {
        channelSound_[used] = sound;
        c.volume = volume_[used];
    }
    c.channel = used;
    // A refused play is logged as well, with channel -1.
    calls_.push_back(c);
    return used;
}

void NullAudio::setVolume(int channel, float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    Call c;
    c.op = "setVolume";
    c.channel = channel;
    c.volume = v;
    calls_.push_back(c);
    if (channel == -1)
        std::fill(std::begin(volume_), std::end(volume_), v);
    else if (channel >= 1 && channel <= kChannels)
        volume_[channel] = v;
}

float NullAudio::volume(int channel) const {
    return channel >= 1 && channel <= kChannels ? volume_[channel] : 0.0f;
}

void NullAudio::reserveChannels(int n) {
    Call c;
    c.op = "reserveChannels";
    c.count = n;
    calls_.push_back(c);
    reserved_ = std::clamp(n, 0, kChannels);
}

void NullAudio::pauseAll() {
    Call c;
    c.op = "pauseAll";
    calls_.push_back(c);
    paused_ = true;
}

void NullAudio::resumeAll() {
    Call c;
    c.op = "resumeAll";
    calls_.push_back(c);
    paused_ = false;
}

void NullAudio::stop(int channel) {
    Call c;
    c.op = "stop";
    c.channel = channel;
    calls_.push_back(c);
    if (channel == -1)
        std::fill(std::begin(channelSound_), std::end(channelSound_), 0);
    else if (channel >= 1 && channel <= kChannels)
        channelSound_[channel] = 0;
}

// Pausing does not matter here: a paused channel still counts as playing.
bool NullAudio::isPlaying(int channel) const {
    return channel >= 1 && channel <= kChannels && channelSound_[channel] != 0;
}

std::string NullAudio::playingOn(int channel) const {
    return isPlaying(channel) ? pathOf(channelSound_[channel]) : std::string();
}

std::vector<NullAudio::Call> NullAudio::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

std::vector<NullAudio::Call> NullAudio::playsOf(const std::string& path) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.op == "play" && c.path == path) out.push_back(c);
    return out;
}

}  // namespace eng

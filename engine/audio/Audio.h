#pragma once
#include <array>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace eng {

// A loaded sound: 0 means none (a missing or unreadable file). Handles stay valid for the
// life of the Audio object that made them.
using SoundHandle = int;

// Sound output. Channels are numbered from 1 to channelCount(); the first n reserved channels
// are only ever used when asked for by number, so effects played on "any" channel never take
// them (the game keeps channel 1 for its music).
class Audio {
  public:
    static constexpr int kChannels = 32;
    virtual ~Audio() = default;

    // A long piece (music, crowd) and a short effect. Both return 0 and log when the file is
    // missing; playing handle 0 does nothing.
    virtual SoundHandle loadStream(const std::string& path) = 0;
    virtual SoundHandle loadSound(const std::string& path) = 0;

    // channel: a number, or -1 for any free channel that is not reserved. loops: extra plays
    // after the first (0 plays once), -1 without end. Returns the channel used, or -1.
    virtual int play(SoundHandle sound, int channel = -1, int loops = 0, int fadeInMs = 0) = 0;
    // volume 0..1 of one channel, or of every channel when channel is -1.
    virtual void setVolume(int channel, float volume) = 0;
    virtual float volume(int channel) const = 0;
    virtual void reserveChannels(int n) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // One channel, or every channel when channel is -1.
    virtual void stop(int channel) = 0;
    // True while something is assigned to the channel, paused or not.
    virtual bool isPlaying(int channel) const = 0;

    int channelCount() const { return kChannels; }
    // Called once a frame by the app: finishes work left for later (a stream decoded aside).
    virtual void update() {}
    // While on, streams are not decoded (nor played) yet: the app keeps the processor for its
    // first frame and switches it off once that frame is on the screen.
    virtual void deferStreams(bool) {}
};

// Output through SDL_mixer. Opens the audio device (falling back to SDL's dummy driver when
// there is no usable device) and never fails hard: without any device every call is a no-op.
class SdlAudio : public Audio {
  public:
    // resourceDir is prefixed to relative paths ("sounds/Bell.mp3").
    explicit SdlAudio(std::string resourceDir = "");
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool deviceOpen() const { return open_; }
    const std::string& driverName() const { return driver_; }

    SoundHandle loadStream(const std::string& path) override;
    SoundHandle loadSound(const std::string& path) override;
    int play(SoundHandle sound, int channel = -1, int loops = 0, int fadeInMs = 0) override;
    void setVolume(int channel, float volume) override;
    float volume(int channel) const override;
    void reserveChannels(int n) override;
    void pauseAll() override;
    void resumeAll() override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    // Starts the plays of streams whose decoding has finished.
    void update() override;
    void deferStreams(bool on) override;

  private:
    SoundHandle load(const std::string& path, bool aside);
    // A stream still being decoded, and the plays asked of it meanwhile.
    struct Decoding {
        std::string path, file;
        std::future<void*> chunk;  // Mix_Chunk*; not valid while streams are deferred
        struct Play {
            int channel, loops, fadeInMs;
            bool paused;
        };
        std::vector<Play> plays;
    };
    void open();
    bool finish(SoundHandle h, bool wait);
    void startDecoding(Decoding& d);
    std::map<SoundHandle, Decoding> decoding_;
    bool deferred_ = false;
    std::string resourceDir_;
    bool open_ = false;
    // The sound library is still loading: loads and channel plays wait, volumes are kept.
    bool waiting_ = false;
    bool mixerStarted_ = false;
    int reserved_ = 0;
    std::array<float, kChannels> volumes_{};
    std::string driver_;
    std::vector<void*> chunks_;                  // Mix_Chunk*, handle h is chunks_[h - 1]
    std::map<std::string, SoundHandle> loaded_;  // by path as asked for
};

// Plays nothing; remembers every call and the state the calls leave, so tests can check what
// the game asked of the sound system.
class NullAudio : public Audio {
  public:
    struct Call {
        std::string op;    // "loadStream", "loadSound", "play", "setVolume", "reserveChannels",
                           // "pauseAll", "resumeAll", "stop"
        std::string path;  // load, and play (the sound's path)
        SoundHandle sound = 0;
        int channel = 0;  // play: the channel used (-1 when nothing played); others: as passed
        int loops = 0;
        int fadeInMs = 0;
        float volume = 0;  // setVolume; play: the channel's volume at the time
        int count = 0;     // reserveChannels
    };

    NullAudio();

    SoundHandle loadStream(const std::string& path) override;
    SoundHandle loadSound(const std::string& path) override;
    int play(SoundHandle sound, int channel = -1, int loops = 0, int fadeInMs = 0) override;
    void setVolume(int channel, float volume) override;
    float volume(int channel) const override;
    void reserveChannels(int n) override;
    void pauseAll() override;
    void resumeAll() override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const std::string& op) const;
    // Plays of the sound loaded from path, in order.
    std::vector<Call> playsOf(const std::string& path) const;
    const std::string& pathOf(SoundHandle sound) const;
    bool paused() const { return paused_; }
    int reserved() const { return reserved_; }
    // What the channel holds now ("" when idle).
    std::string playingOn(int channel) const;
    void clearCalls() { calls_.clear(); }

  private:
    SoundHandle load(const std::string& op, const std::string& path);
    std::vector<Call> calls_;
    std::vector<std::string> paths_;
    SoundHandle channelSound_[kChannels + 1] = {};
    float volume_[kChannels + 1];
    int reserved_ = 0;
    bool paused_ = false;
};

}  // namespace eng

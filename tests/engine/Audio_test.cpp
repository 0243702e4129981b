/*
 * Checks the two audio back ends: the SDL one against real mixer channels, and the null one by the
 * calls it records. The SDL tests write a WAV file to a temporary folder, load it by relative path
 * and watch how channels, pauses, deferred decoding and a late sound library act together. The
 * engine numbers channels from 1 and SDL_mixer from 0, so Mix_Playing(0) looks at engine channel
 * 1. Streams start from update(), so tests that wait for one keep calling it.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Libraries.h"

namespace fs = std::filesystem;
using eng::NullAudio;
using eng::SdlAudio;

namespace {

// A 16-bit mono 22 kHz WAV of a quiet tone, long enough to still be playing while a test looks.
void writeWav(const fs::path& path, int samples) {
    // WAV numbers are little-endian, so the low byte goes first whatever the machine.
    auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    std::vector<uint8_t> b;
    // Two bytes per sample, as the sound is 16-bit mono.
    const uint32_t rate = 22050, dataBytes = uint32_t(samples) * 2;
    for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 gives 36, plus the
    // data.
    put32(b, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
    // The format chunk is 16 bytes long: PCM, one channel, sample rate, bytes per second, bytes
    // per frame, bits per sample.
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, rate);
    put32(b, rate * 2);
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(uint8_t(c));
    put32(b, dataBytes);
    // A sawtooth from -1000 to 960 that repeats every 50 samples, which at 22050 Hz is 441 Hz.
    for (int i = 0; i < samples; ++i) put16(b, uint16_t(int16_t((i % 50) * 40 - 1000)));
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "sounds");
        // Five seconds of sound, longer than the waits of up to two seconds in the tests below.
        writeWav(dir / "sounds" / "tone.wav", 22050 * 5);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(SdlAudioTest, PlaysOnReservedAndFreeChannelsAndPausesAll) {
    SdlAudio audio(dir.string());
    ASSERT_TRUE(audio.deviceOpen()) << "the dummy driver must always open";
    audio.reserveChannels(1);
    eng::SoundHandle music = audio.loadStream("sounds/tone.wav");
    eng::SoundHandle effect = audio.loadSound("sounds/tone.wav");
    ASSERT_NE(music, 0);
    ASSERT_NE(effect, 0);

    audio.setVolume(1, 0.2f);
    // The mixer keeps volume as a whole number up to 128, so 0.2 comes back slightly off and needs
    // the tolerance.
    EXPECT_NEAR(audio.volume(1), 0.2f, 0.01f);
    // The arguments are sound, channel, loops and fade-in in milliseconds; -1 loops without end.
    // The result is the channel used.
    EXPECT_EQ(audio.play(music, 1, -1, 5000), 1);
    EXPECT_TRUE(audio.isPlaying(1));

    // Effects on "any" channel must never land on the reserved music channel.
    for (int i = 0; i < 5; ++i) {
        int ch = audio.play(effect);
        EXPECT_GE(ch, 2);
    }

    audio.pauseAll();
    EXPECT_TRUE(audio.isPlaying(1)) << "paused is not stopped";
    audio.resumeAll();
    audio.stop(1);
    EXPECT_FALSE(audio.isPlaying(1));
    // Here -1 means all channels, which the loop below checks one by one.
    audio.stop(-1);
    for (int ch = 1; ch <= audio.channelCount(); ++ch) EXPECT_FALSE(audio.isPlaying(ch));
}

TEST_F(SdlAudioTest, AFileIsDecodedOnceHoweverOftenItIsLoaded) {
    SdlAudio audio(dir.string());
    eng::SoundHandle first = audio.loadSound("sounds/tone.wav");
    ASSERT_NE(first, 0);
    // The same handle each time shows that the file was found again and not loaded anew.
    for (int visit = 0; visit < 5; ++visit) EXPECT_EQ(audio.loadSound("sounds/tone.wav"), first);
    // Streams and effects share one set of handles.
    EXPECT_EQ(audio.loadStream("sounds/tone.wav"), first);
    // The one copy still plays on two channels at once.
    int a = audio.play(first);
    int b = audio.play(first);
    EXPECT_GE(a, 1);
    EXPECT_GE(b, 1);
    EXPECT_NE(a, b);
}

TEST_F(SdlAudioTest, AStreamDecodedAsideStartsOnItsChannelWithThePauseAskedMeanwhile) {
    SdlAudio audio(dir.string());
    audio.reserveChannels(2);
    eng::SoundHandle music = audio.loadStream("sounds/tone.wav");
    ASSERT_NE(music, 0);
    // Whether or not the decoding is done yet, the play holds its channel at once.
    EXPECT_EQ(audio.play(music, 1, -1, 0), 1);
    EXPECT_TRUE(audio.isPlaying(1));
    audio.pauseAll();
    // Asked while everything is paused and then stopped, with no update() in between, so this play
    // must leave nothing behind that could start later.
    EXPECT_EQ(audio.play(music, 2, -1, 0), 2);
    audio.stop(2);
    EXPECT_FALSE(audio.isPlaying(2));
    // Waits up to 400 times 5 ms, two seconds, for the decoding. Mix_Playing also counts a paused
    // channel, so the loop ends even though the music starts paused.
    for (int i = 0; i < 400 && !Mix_Playing(0); ++i) {
        audio.update();
        SDL_Delay(5);
    }
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_TRUE(Mix_Paused(0)) << "paused before it could start, it starts paused";
    EXPECT_FALSE(audio.isPlaying(2)) << "stopped before it could start, it never starts";
    audio.resumeAll();
    EXPECT_FALSE(Mix_Paused(0));
    // A sound loaded as an effect afterwards is the same decoded copy.
    EXPECT_EQ(audio.loadSound("sounds/tone.wav"), music);
}

TEST_F(SdlAudioTest, DeferredStreamsWaitToBeDecodedUntilReleasedOrWantedNow) {
    SdlAudio audio(dir.string());
    audio.reserveChannels(1);
    audio.deferStreams(true);
    eng::SoundHandle music = audio.loadStream("sounds/tone.wav");
    ASSERT_NE(music, 0);
    EXPECT_EQ(audio.play(music, 1, -1, 0), 1);
    // About 100 ms of updates, which give a decoder that ignored the deferral a chance to show
    // itself.
    for (int i = 0; i < 20; ++i) {
        audio.update();
        SDL_Delay(5);
    }
    EXPECT_FALSE(Mix_Playing(0)) << "nothing decoded while deferred";
    audio.deferStreams(false);
    for (int i = 0; i < 400 && !Mix_Playing(0); ++i) {
        audio.update();
        SDL_Delay(5);
    }
    EXPECT_TRUE(Mix_Playing(0));

    // An effect of the same file wanted while deferred is decoded on the spot.
    SdlAudio other(dir.string());
    // A second player with a cache of its own is used, since the first has already decoded the
    // file.
    other.deferStreams(true);
    eng::SoundHandle again = other.loadStream("sounds/tone.wav");
    EXPECT_EQ(other.loadSound("sounds/tone.wav"), again);
    EXPECT_GE(other.play(again), 1);
}

TEST_F(SdlAudioTest, MissingFileAndBadArgumentsNeverCrash) {
    std::vector<std::string> log;
    // The sink holds a reference to the local log, so it is taken out again before the test ends.
    // The inner block destroys the player first, so what it logs on closing is still caught.
    eng::setLogSink([&](const std::string& l) { log.push_back(l); });
    {
        SdlAudio audio(dir.string());
        EXPECT_EQ(audio.loadStream("sounds/NoSuch.mp3"), 0);
        EXPECT_EQ(audio.play(0, 1, -1, 5000), -1);
        // A handle that was not handed out is refused like the empty handle 0.
        EXPECT_EQ(audio.play(999), -1);
        eng::SoundHandle s = audio.loadSound("sounds/tone.wav");
        // Channels 0 and 33 both lie outside the valid range and are refused with -1, not moved to
        // another channel.
        EXPECT_EQ(audio.play(s, 0), -1);
        EXPECT_EQ(audio.play(s, 33), -1);
        audio.setVolume(77, 0.5f);
        audio.stop(0);
        EXPECT_FALSE(audio.isPlaying(-5));
    }
    eng::setLogSink({});
    bool named = false;
    for (const auto& l : log) named = named || l.find("sounds/NoSuch.mp3") != std::string::npos;
    EXPECT_TRUE(named) << "a missing sound is logged by name";
}

namespace {
// Kept outside the test because the loader's lambda captures nothing.
std::atomic<bool> gSoundReady{false};
}

TEST_F(SdlAudioTest, UntilTheSoundLibraryIsInChannelPlaysWaitAndWhatWasSetIsKept) {
    // Set again here because the value outlives the test and would still be true on a repeated
    // run.
    gSoundReady = false;
    // Holds back just the sound library; the others report ready.
    eng::setLibraryLoader(
        {.ready = [](eng::Library l) { return l != eng::Library::Sound || gSoundReady.load(); }});
    {
        SdlAudio audio(dir.string());
        EXPECT_FALSE(audio.deviceOpen()) << "nothing is opened before the library is in";
        audio.reserveChannels(1);
        audio.setVolume(1, 0.25f);
        audio.deferStreams(false);
        eng::SoundHandle music = audio.loadStream("sounds/tone.wav");
        eng::SoundHandle effect = audio.loadSound("sounds/tone.wav");
        ASSERT_NE(music, 0);
        EXPECT_EQ(effect, music);
        EXPECT_EQ(audio.loadSound("sounds/NoSuch.wav"), 0) << "a missing file is known at once";
        // A play on a named channel is remembered and reported as playing, though no device is
        // open yet.
        EXPECT_EQ(audio.play(music, 1, -1, 0), 1);
        // With no channel given there is no place to hold the sound, and an effect heard late
        // would be out of step.
        EXPECT_EQ(audio.play(effect), -1) << "an effect is not kept for later";
        audio.update();
        EXPECT_TRUE(audio.isPlaying(1));
        EXPECT_FLOAT_EQ(audio.volume(1), 0.25f);
        EXPECT_FALSE(audio.deviceOpen());

        gSoundReady = true;
        // Two things must happen in turn, the device opening and the stream being decoded, so the
        // loop waits for both.
        for (int i = 0; i < 400 && !(audio.deviceOpen() && Mix_Playing(0)); ++i) {
            audio.update();
            SDL_Delay(5);
        }
        ASSERT_TRUE(audio.deviceOpen());
        EXPECT_TRUE(Mix_Playing(0)) << "the music asked meanwhile plays on its channel";
        EXPECT_NEAR(audio.volume(1), 0.25f, 0.01f);
        EXPECT_GE(audio.play(effect), 2) << "effects play beside the music";
    }
    // Puts the default loader back for later tests, after the player that used this one is gone.
    eng::setLibraryLoader({});
}

TEST(NullAudio, RecordsMusicStartThenHold) {
    NullAudio audio;
    audio.reserveChannels(1);
    auto music = audio.loadStream("sounds/LoopingMusic.mp3");
    auto crowd = audio.loadStream("sounds/Crowd.mp3");
    audio.setVolume(1, 0.2f);
    audio.play(music, 1, -1, 5000);
    audio.pauseAll();

    auto plays = audio.playsOf("sounds/LoopingMusic.mp3");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].channel, 1);
    EXPECT_EQ(plays[0].loops, -1);
    EXPECT_EQ(plays[0].fadeInMs, 5000);
    // The volume set before the play is recorded with it, so the order of the two calls matters.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.2f);
    EXPECT_TRUE(audio.paused());
    EXPECT_EQ(audio.reserved(), 1);
    // A pause does not take the sound off its channel.
    EXPECT_EQ(audio.playingOn(1), "sounds/LoopingMusic.mp3");

    audio.resumeAll();
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(audio.callsOf("pauseAll").size(), 1u);
    EXPECT_EQ(audio.callsOf("resumeAll").size(), 1u);
    EXPECT_EQ(audio.calls().back().op, "resumeAll");

    audio.setVolume(2, 0.4f);
    EXPECT_EQ(audio.play(crowd, 2, -1), 2);
    EXPECT_EQ(audio.playingOn(2), "sounds/Crowd.mp3");
    EXPECT_FLOAT_EQ(audio.volume(2), 0.4f);
}

TEST(NullAudio, AnyChannelSkipsReservedAndBusyOnes) {
    NullAudio audio;
    audio.reserveChannels(1);
    auto music = audio.loadStream("m.mp3");
    auto fx = audio.loadSound("fx.mp3");
    audio.play(music, 1, -1);
    audio.play(music, 2, -1);
    // Channel 1 is reserved and 2 is busy, so the first free one is 3, and the next play gets 4.
    EXPECT_EQ(audio.play(fx), 3);
    EXPECT_EQ(audio.play(fx), 4);
    audio.stop(3);
    // Once stopped, 3 is again the lowest free channel and is taken before 5.
    EXPECT_EQ(audio.play(fx), 3);
    EXPECT_EQ(audio.play(0), -1) << "no sound, nothing played";
    // The refused play is recorded too, with channel -1.
    EXPECT_EQ(audio.callsOf("play").back().channel, -1);
}

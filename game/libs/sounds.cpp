/*
 * Loads the two audio streams and controls playback through GameAudio(); when that gives no audio
 * object, each function returns without doing anything, so the game can run silent.
 */
#include "game/libs/sounds.h"

#include "game/libs/Platform.h"

namespace game {

// Both handles stay 0 until LoadSounds has run with audio present.
eng::SoundHandle gamebgmusic = 0;
eng::SoundHandle gamecrowd = 0;

void LoadSounds() {
    eng::Audio* audio = GameAudio();
    if (!audio) return;
    gamebgmusic = audio->loadStream("sounds/LoopingMusic.mp3");
    gamecrowd = audio->loadStream("sounds/Crowd.mp3");
    audio->reserveChannels(2);
}

void playgameMusic(eng::SoundHandle stream) {
    eng::Audio* audio = GameAudio();
    if (!audio) return;
    audio->setVolume(1, 0.2f);
    audio->play(stream, 1, -1, 5000);
}

void pauseMusic(eng::SoundHandle) {
    if (eng::Audio* audio = GameAudio()) audio->pauseAll();
}

void resumeMusic(eng::SoundHandle) {
    if (eng::Audio* audio = GameAudio()) audio->resumeAll();
}

}  // namespace game

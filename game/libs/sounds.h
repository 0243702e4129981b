#pragma once
// The music and crowd streams and the three music operations. Channel 1 is kept for the music
// and channel 2 for the crowd, so effects never take them.
#include "engine/audio/Audio.h"

namespace game {

extern eng::SoundHandle gamebgmusic;  // "sounds/LoopingMusic.mp3"
extern eng::SoundHandle gamecrowd;    // "sounds/Crowd.mp3"

// Opens both streams and reserves the two channels; start-up calls it once.
void LoadSounds();
void playgameMusic(eng::SoundHandle stream);
// Pauses every channel, whatever stream is passed.
void pauseMusic(eng::SoundHandle stream);
void resumeMusic(eng::SoundHandle stream);

}  // namespace game

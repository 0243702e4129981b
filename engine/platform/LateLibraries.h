#pragma once

namespace eng {

// The game's own executable does not link the font, image, web and sound libraries: loading
// them and their hundred dependencies took longer than opening the window. A thread loads them
// from launch: fonts and pictures beside the video system's start, the web and sound libraries
// once the first frame is shown (eng::firstFrameShown). Each of their functions waits, the
// first time, until its library is in; code that must not wait asks eng::libraryReady first
// (Libraries.h). Only the game links this; tests and tools link the libraries themselves.
void startLoadingLibraries();

}  // namespace eng

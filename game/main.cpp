/*
 * Starts the library loading before the game runs, then returns the game's result as the exit
 * code.
 */
#include "engine/platform/LateLibraries.h"
#include "game/app/Startup.h"

int main(int argc, char** argv) {
    eng::startLoadingLibraries();
    return game::RunGame(argc, argv);
}

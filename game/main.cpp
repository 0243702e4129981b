#include "game/app/Startup.h"

int main(int argc, char** argv) { return game::RunGame(argc, argv); }

// The local game server: filled in by its own sources.

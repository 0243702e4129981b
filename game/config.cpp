// Content settings and the game server's address; filled in by start-up.

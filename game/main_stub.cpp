// Keeps game_ui non-empty while screens are being added.

// Sound effects of the game's screens, by id (0-120).
#pragma once

void se_play(int id);
// The healing sound (57).
void se_play_kaifuku();

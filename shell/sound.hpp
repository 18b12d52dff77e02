// Music and voices, as the state machine uses them.
#pragma once
#include <cstdint>

void bgm_stop();
void bgm_request(int32_t track);
void voice_stop();

// Sound effects by id (0-120), and the healing sound (57).
void se_play(int32_t id);
void se_play_kaifuku();

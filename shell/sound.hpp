// Music and voices, as the state machine uses them.
#pragma once
#include <cstdint>

void bgm_stop();
void bgm_request(int32_t track);
void voice_stop();

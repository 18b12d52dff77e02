// The playback of an action, as the start of a real action sets it going.
#pragma once
#include <cstdint>

// The playback's state: 10 starts an action's playback, -1 has nothing to play.
extern int32_t btl_play_state;
// Items dropped by the enemies an action defeats.
extern int32_t btl_defeat_drop_count;

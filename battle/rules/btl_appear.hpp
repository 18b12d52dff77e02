// New enemies appear hidden, blink for a short while and then stand. The sequence shares the playback's state
// (400, 401, 402, 410) and counts the battle scene's phase timer in whole ticks.
#pragma once
#include <cstdint>

// The enemies placed by the current sequence.
extern int32_t btl_appear_list[];
extern int32_t btl_appear_count;

// The stage's own enemies appear: the state becomes 400.
void btl_appear_start();
// One step a frame; 1 when the sequence is over (state 410), else 0; nothing outside 400..410.
int32_t btl_appear_update();
// One step of the sequence, spawning with the mode in state 400 (the playback's reinforcements spawn with 1).
void btl_appear_step(int32_t spawn_mode);

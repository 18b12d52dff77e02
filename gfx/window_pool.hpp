// The off-screen windows, as far as the shell touches them.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;

// While set, the windows draw themselves directly; cleared when the gallery or a game starts.
extern uint8_t win_suspended;
// The second drawing method: while set, windows also draw themselves directly.
extern uint8_t win_draw_mode2;
// While non-zero every window is redrawn each frame (counted down once a frame).
extern int32_t win_redraw_all;

void win_pool_clear();
// Per frame: redraw the windows that asked for it, or, while drawing directly, only advance their timers.
void win_update_all();
void win_tick_all();
// Direct mode: the windows whose target is the slot draw themselves where the sprite stands.
void win_draw_direct(TEX_DATA* target, SPR_DATA* sprite);

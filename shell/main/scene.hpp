// The game's top-level state machine, run once per frame: the boot initialisations, the logo, the slot scan, the
// title, the gallery, the way back to the title and the in-game controller; then the per-frame tail (play time,
// message queue and window).
#pragma once
#include <cstdint>

extern int32_t scene_state;      // 0..98
extern int32_t scene_next_state; // taken when a fade wait ends
// Milliseconds played since the slot was loaded, saturating at 2^31.
extern uint32_t play_time_ms;
constexpr uint32_t kPlayTimeCap = 0x80000000u;

void scene_update();
void scene_req_boot();
void scene_req_title();
void scene_req_idle();
// Fade in (fade_req) or out (fade_req2) over the default duration, then go on in `next` (negative: the state
// that asked). Both return the fade's rate.
int32_t scene_fade_req(int32_t next);
int32_t scene_fade_req2(int32_t next);
bool scene_fade_done();

void logo_init();
void logo_update();
void logo_release();

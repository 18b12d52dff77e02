// The frame clock that game timers read, and its restart request.
#pragma once
#include <cstdint>

// Non-zero restarts the frame-rate statistics (long file operations set 10).
extern int32_t frame_resync;
// Whole logic ticks of this frame.
extern int32_t logic_ticks;
// Logic time of this frame in sixteenths of a tick: 16 at 60 frames per second, 32 at 30, at most 80.
int32_t frame_step();

// The game's random number, 0-65535; choices take it modulo the number of candidates.
uint16_t rnd_get();

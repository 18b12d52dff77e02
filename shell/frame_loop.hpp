// The frame clock that game timers read, and its restart request.
#pragma once
#include <cstdint>

// Non-zero restarts the frame-rate statistics (long file operations set 10).
extern int32_t frame_resync;
// Whole logic ticks of this frame.
extern int32_t logic_ticks;
// Logic time of this frame in sixteenths of a tick: 16 at 60 frames per second, 32 at 30, at most 80.
int32_t frame_step();
// Seconds the last frame took.
extern float frame_seconds;

// Set by game code to end the frame loop; the loop clears it after each pump.
extern int32_t game_quit_req;

// Written by the window procedure, read by the input service: the wheel's running total (120 per notch) and the
// double clicks of the left, right and middle buttons.
extern int32_t mouse_wheel_total;
extern uint8_t mouse_dblclick[3];

// The game's random generator: 0..65535.
uint16_t rnd_get();

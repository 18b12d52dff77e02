// The frame clock: how much game time each frame carries, and the rate statistics.
#pragma once
#include <cstdint>

// Non-zero restarts the frame-rate statistics (long file operations set 10).
extern int32_t frame_resync;
// Whole logic ticks of this frame, and the sixteenths left over.
extern int32_t logic_ticks;
extern int32_t tick_accum;
// Frames per second of the last full second, 0 until one second was measured.
extern int32_t measured_fps;
extern float frame_seconds;
extern float frame_time_total;

// Logic time of this frame in sixteenths of a tick: 16 at 60 frames per second, 32 at 30, at most 80.
int32_t frame_step();
void frame_time_reset();
int32_t frame_time_ms();
int64_t ReadPerfCounter();
void UpdateFrameTime();
// Restarts the frame clock from now (engine start).
void frame_clock_start();
// While title_stats is on, called once a second with the statistics window just measured: its length in counter
// ticks, its frames and the counter's frequency. The engine's start sets it.
extern void (*frame_statistics)(int64_t window_ticks, uint32_t frames, int64_t frequency);

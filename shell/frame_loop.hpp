// The game's main function, the frame loop with its message pump, the window procedure and the frame clock.
#pragma once
#include <cstdint>

#include "platform/window.hpp"

// Non-zero restarts the frame-rate statistics (long file operations set 10).
extern int32_t frame_resync;
// Whole logic ticks of this frame, and the sixteenths left over.
extern int32_t logic_ticks;
extern int32_t tick_accum;
// Frames per second of the last full second, 0 until one second was measured.
extern int32_t measured_fps;
extern float frame_seconds;
extern float frame_time_total;

// Set by game code to end the loop.
extern int32_t game_quit_req;
extern int32_t fullscreen_delay;
// 0 normal, 1 the window has just become inactive, 2 idling until it is active again.
extern int32_t inactive_mode;
extern int32_t menu_attached;
extern uint8_t menu_hover;
// What the window procedure collects for the input code.
extern int32_t mouse_wheel_total;
extern uint8_t mouse_dblclick[3]; // left, right, middle

// Logic time of this frame in sixteenths of a tick: 16 at 60 frames per second, 32 at 30, at most 80.
int32_t frame_step();
void frame_time_reset();
int32_t frame_time_ms();
int64_t ReadPerfCounter();
void UpdateFrameTime();
// Restarts the frame clock from now (engine start).
void frame_clock_start();

// Runs the game; false when its start failed (a box has said why).
bool game_main();
bool PumpMessages(bool one_message);
intptr_t WindowProc(plat::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void scene_frame();

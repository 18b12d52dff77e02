// The game's main function, the frame loop with its message pump and the window procedure.
#pragma once
#include <cstdint>

#include "platform/window.hpp"
// The loop's clock lives in the common layer, where file routines and effects read it too.
#include "shell/common/frame_clock.hpp"

// Set by game code to end the loop.
extern int32_t game_quit_req;
// The title and camp menus' name for the same flag: quitting there ends the loop.
inline constexpr int32_t& etc_quit_flag = game_quit_req;
extern int32_t fullscreen_delay;
// 0 normal, 1 the window has just become inactive, 2 idling until it is active again.
extern int32_t inactive_mode;
extern int32_t menu_attached;

// Runs the game; false when its start failed (a box has said why).
bool game_main();
bool PumpMessages(bool one_message);
intptr_t WindowProc(plat::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Called first for every message of the window; carries out menu commands.
bool game_menu_proc(plat::Window* window, uint32_t message, uintptr_t wparam);
void scene_frame();
// The frame once its input and sounds are read: the scene, the hit areas, the fade, then the drawing (the windows'
// redraws, or their ticks while suspended, the sprites and the fade's layer).
void scene_frame_run();
// Its part before the drawing: the scene, the hit areas and the fade (the hit areas also before the scene when a
// button was pressed as the pointer moved: hit_update_for_press).
void scene_frame_logic();
// The statistics line of the frame clock: the window title with the frame's figures.
void title_statistics(int64_t window_ticks, uint32_t frames, int64_t frequency);

// The one-line window across the bottom of the battle screen that explains the skill an own unit is about to use
// (its name, what it costs, the first line of its description), and the sound that goes with an action.
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

// The window, null while closed.
extern WAKU_WINDOW* btl_skill_win;

// Builds and shows the window for the unit's active skill (a window already open goes first).
void btl_skill_win_open(const uint8_t* unit);
void btl_skill_win_close();
// The sound of the actor's selected skill against the target.
void skl_play_sound(const uint8_t* actor, const uint8_t* target);

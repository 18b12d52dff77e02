// The in-game controller: starts the scene "main", plays story events and the ending, reloads a slot.
#pragma once
#include <cstdint>

extern int32_t ingame_state; // 0..14

void ingame_init();
void ingame_update();
void ingame_reset_all();
// Reset every module and reload the current slot.
void ingame_req_reset();

// The save block of the current game, reached only through these two pointers: game_para at the block's start,
// sys_para at its world record (game_para + 80).
#pragma once
#include <cstdint>

extern uint8_t* game_para;
extern uint8_t* sys_para;

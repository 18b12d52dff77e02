// Stand-in for the save block until its binding and saving are built: both pointers stay bound to a zero-filled
// fallback block.
#include "data/save_block.hpp"
#include "data/save_layout.hpp"

namespace {
uint8_t fallback_block[SAVE::GAME_PARA_SIZE];
}

uint8_t* game_para = fallback_block;
uint8_t* sys_para = fallback_block + SAVE::OFF_SYS_PARA;

// The input devices and the game's key words, as the engine and the frame loop call them.
#pragma once
#include <cstdint>

namespace GameInput {
bool Initialize();
void Release();
void UpdateKeyboard();
void UpdatePads();
} // namespace GameInput

void key_map_init();
void key_update();
// Function keys newly pressed this frame (F1 = bit 20 ... F12).
extern uint32_t key_fn_trg;

// Stand-ins for the input devices and key words until they are built: no key is ever pressed.
#include "pending/pending_record.hpp"
#include "shell/game_input.hpp"

uint32_t key_fn_trg = 0;

bool GameInput::Initialize() {
    return pending_record("GameInput::Initialize");
}
void GameInput::Release() {
    pending_record("GameInput::Release");
}
void GameInput::UpdateKeyboard() {}
void GameInput::UpdatePads() {}
void key_map_init() {
    pending_record("key_map_init");
}
void key_update() {}

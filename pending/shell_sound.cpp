// Stand-ins for the sound device and the sound services until they are built: silence.
#include "pending/pending_record.hpp"
#include "shell/game_sound.hpp"

bool GameSound::Initialize() {
    return pending_record("GameSound::Initialize");
}
void GameSound::Release() {
    pending_record("GameSound::Release");
}
void bgm_init() {
    pending_record("bgm_init");
}
void se_init() {
    pending_record("se_init");
}
void voice_init() {
    pending_record("voice_init");
}
void se_preload_sys() {
    pending_record("se_preload_sys");
}
void se_update() {}
void bgm_update() {}
void voice_update() {}
void se_stop_all() {
    pending_record("se_stop_all");
}
void bgm_release_all() {
    pending_record("bgm_release_all");
}
void voice_release_all() {
    pending_record("voice_release_all");
}

// Stand-ins for the sound device and the sound services until they are built: silent; each records its call.
#include "pending/call_record.hpp"
#include "shell/sound.hpp"

bool GameSound::Initialize() {
    return stand_in_answer("GameSound::Initialize");
}
void GameSound::Release() {
    stand_in_record("GameSound::Release");
}
void bgm_init() {
    stand_in_record("bgm_init");
}
void se_init() {
    stand_in_record("se_init");
}
void voice_init() {
    stand_in_record("voice_init");
}
void se_preload_sys() {
    stand_in_record("se_preload_sys");
}
void se_update() {}
void bgm_update() {}
void voice_update() {}
void se_stop_all() {
    stand_in_record("se_stop_all");
}
void bgm_release_all() {
    stand_in_record("bgm_release_all");
}
void voice_release_all() {
    stand_in_record("voice_release_all");
}
void bgm_stop() {
    stand_in_record("bgm_stop");
}
void bgm_request(int32_t) {
    stand_in_record("bgm_request");
}
void voice_stop() {
    stand_in_record("voice_stop");
}

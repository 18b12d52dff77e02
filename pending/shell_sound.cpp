// Stand-ins for music and voices: silent; each records its call.
#include "pending/call_record.hpp"
#include "shell/sound.hpp"

void bgm_stop() {
    stand_in_record("bgm_stop");
}
void bgm_request(int32_t) {
    stand_in_record("bgm_request");
}
void voice_stop() {
    stand_in_record("voice_stop");
}
void se_play(int32_t) {
    stand_in_record("se_play");
}
void se_play_kaifuku() {
    stand_in_record("se_play_kaifuku");
}

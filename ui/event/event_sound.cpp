// The music and sound-effect commands of the event scripts.
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"

namespace {

EVENT_RUNNER& R = event_runner;

constexpr int32_t kBgmFadeInTime = 1920;

// The converted track; a number read from the world record outside the tracks asks for none.
BGM_TRACK track() {
    return R.music >= 0 && R.music < kBgmTrackCount ? R.music : 0;
}

void world_word(uint32_t off, uint32_t value) {
    if (sys_para) plat::wr_u32(sys_para, off, value); // no game is bound in the gallery
}

} // namespace

void event_exec_bgm(int32_t code) {
    bgm_request(track());
    if (code == kEvBgmFadeIn) bgm_fade_in(kBgmFadeInTime);
    R.line++;
}

void event_exec_bgm_off(int32_t) {
    bgm_stop();
    R.line++;
}

void event_exec_bgm_fade_out(int32_t) {
    bgm_fade_out();
    R.line++;
}

void event_exec_bgm_replay(int32_t) {
    bgm_replay();
    R.line++;
}

// The music the field battle and the castle defence play.
void event_exec_world_bgm(int32_t) {
    world_word(SP::OFF_MUSIC_WORLD, static_cast<uint32_t>(R.music));
    R.line++;
}

void event_exec_bgm_autostop(int32_t code) {
    world_word(SP::OFF_MUSIC_AUTO_STOP, code == kEvAutostopOn ? 1 : 0);
    R.line++;
}

// SE, SE_WAIT: the single sound slot plays the label (its last sound stops); SE_WAIT then waits for it, as SE_MATI.
void event_exec_se(int32_t code) {
    if (code != kEvSeMati && R.se_label[0]) se_play_single(R.se_label);
    R.line++;
    if (code != kEvSe) event_wait_begin(2);
}

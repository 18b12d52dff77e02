// The end of the day (phase 21): the night's music plays until the player confirms, then the field is cleared and
// filled again, and the day costs half the reserve and five adventure levels.
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle/scene/flow/btl_advance.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/numbers.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"

namespace {

enum Step : int32_t { kStart = 0, kNight = 100, kWaiting = 101, kOver = 1000 };
constexpr BGM_TRACK kNightMusic = 4;
constexpr int64_t kLevelsLost = 5;
// The columns filled again, from the spawn side inwards.
constexpr int32_t kRefillFirst = 15, kRefillLast = 7;

} // namespace

void btl_day_end() {
    btl_enemies_clear();
    deploy_mission_end();
    if (!sys_para) return;
    plat::wr_i64(sys_para, SP::OFF_DAYS_PASSED, add_cap64(plat::rd_i64(sys_para, SP::OFF_DAYS_PASSED), 1));
    plat::wr_i64(sys_para, SP::OFF_RATED_POINTS, plat::rd_i64(sys_para, SP::OFF_RATED_POINTS) / 2);
    // Signed: a level of 3 or less would wrap below zero as an unsigned count.
    const int64_t level = add_clamp64(plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL), -kLevelsLost);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level < 2 ? 1 : level);
    for (int32_t col = kRefillFirst; col >= kRefillLast; col--) btl_spawn_column(col);
}

void btl_day_end_update() {
    switch (btl_phase_step) {
    case kStart:
    case kNight:
        bgm_request(kNightMusic);
        btl_timer = 0;
        btl_phase_step = kWaiting;
        break;
    case kOver:
        btl_day_end();
        if (sys_para) bgm_request(static_cast<BGM_TRACK>(plat::rd_u32(sys_para, SP::OFF_MUSIC_WORLD)));
        btl_phase = kPhasePlayer;
        btl_phase_step = 0;
        btl_player_state = 0;
        return;
    default:
        break;
    }
    btl_ui_mark_set();
    btl_timer += frame_step();
    if (key_trg & KEY_CONFIRM) btl_phase_step = kOver;
}

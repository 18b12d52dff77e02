// The demon king's clear (phase 71): the clear cut-in, the chapter's rewards by the adventure level (experience,
// gold, a demon-king map), the floor taken down, the ending, the story event that follows it and a fresh home
// field.
#include <algorithm>

#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/flow/btl_advance.hpp"
#include "battle/scene/flow/btl_results.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/chr_gfx.hpp"
#include "data/event_ids.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/growth/experience.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/fade.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/map_floor.hpp"
#include "quest/map_strip.hpp"
#include "quest/tizu_create.hpp"
#include "shell/common/numbers.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/story/ending.hpp"

namespace {

// The handler does one step a call, and the step stays in btl_phase_step between calls. A step
// that is still waiting leaves the value alone and is entered again on the next call.
enum Step : int32_t {
    kStart = 0,
    kFade = 1,
    kRead = 10,
    kDown = 100,
    kEnding = 150,
    kEvent = 190,
    kHome = 200,
    kBack = 300
};
constexpr SE_ID kSoundWon = static_cast<SE_ID>(35);
constexpr int32_t kMusicFade = 960;
// Gold grows with the level up to 500: level 40 pays 40 * 200 = 8000, and level 500 or above pays
// 500 * 200 = 100000. Experience has no such level cap.
constexpr int64_t kExpTimes = 20, kGoldLevelCap = 500, kGoldPerLevel = 200;

// Must run before floor_down, which raises the adventure level these amounts are worked out from.
// The amounts are stored in sys_para as well as paid, and sys_para is not checked here because the
// update returns early without it.
void rewards() {
    const int64_t level = btl_adventure_level();
    const int64_t exp = mul_clamp64(level_curve(level), kExpTimes);
    const int64_t gold = mul_clamp64(std::min(level, kGoldLevelCap), kGoldPerLevel);
    plat::wr_i64(sys_para, SP::OFF_STAGE_EXP, exp);
    plat::wr_i64(sys_para, SP::OFF_STAGE_GOLD, gold);
    btl_result_lines_begin();
    btl_result_exp_gold(exp, gold);
    // A map id of 0 is passed on as it is: the line then says that no more maps can be held.
    btl_result_map_line(tizu_create_maou());
    btl_result_lines_end();
    se_play(kSoundWon);
}

// The floor of the chapter is over: its pictures and units go, the level moves past the boss and the ending plays.
void floor_down() {
    mes_queue_close();
    mes_queue_reset();
    bgm_stop();
    btl_maou_banner_release();
    chr_gfx_release_all();
    map_teardown();
    btl_enemies_clear();
    deploy_mission_end();
    map_floor_clear_count();
    // The boss of a chapter stands at a multiple of 100, so level 100 becomes 101 and the walk
    // does not meet the same boss again.
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, add_clamp64(btl_adventure_level(), 1));
    ending_setup();
}

} // namespace

void btl_maou_clear_update() {
    if (!sys_para) return;
    switch (btl_phase_step) {
    case kStart:
        // The cut-in's fade reads its progress from btl_timer, so the count has to start from
        // zero.
        btl_timer = 0;
        btl_maou_cutin_load();
        bgm_fade_down(kMusicFade);
        btl_phase_step = kFade;
        break;
    case kFade:
        if (!btl_maou_cutin_fade()) break;
        // Leaving kFade in the call that pays keeps the rewards from being paid twice.
        btl_phase_step = kRead;
        rewards();
        break;
    case kRead:
        // A press of confirm counts only once the queue has shown its lines; an earlier one is
        // ignored.
        if (!mes_queue_done() || !(key_trg & KEY_CONFIRM)) break;
        scene_fade_req2(-1);
        btl_phase_step = kDown;
        break;
    case kDown:
        floor_down();
        btl_phase_step = kEnding;
        break;
    case kEnding:
        if (!ending_update()) break;
        ending_release();
        bgm_stop();
        fade_set_black();
        btl_phase_step = kEvent;
        break;
    case kEvent:
        // The home field is built by a later call, after the event has been requested.
        btl_phase_step = kHome;
        event_request(0, kEventAfterEnding);
        break;
    case kHome:
        btl_timer = 0;
        // The old encounter ends before the home map is set up, and the units are spawned last,
        // onto the new map.
        encounter_end();
        map_setup(kStageHomeField);
        btl_spawn_initial();
        btl_phase_step = kBack;
        break;
    case kBack:
        // The step does not move on, so each further call in this phase asks for the field again.
        btl_screen_request(MAIN_MODE_FIELD);
        break;
    default:
        break;
    }
}

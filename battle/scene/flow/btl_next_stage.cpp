// The first step of every result phase, the mission flag's reset, and the next stage (phase 41 and the update of
// the stage mode 44): the stage builder lays out the sortie's stage and the field is entered again on it.
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/flow/btl_advance.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/stage_build.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/notices/field_info.hpp"

namespace {
enum Step : int32_t { kStart = 0, kBuild = 100, kEnter = 102 };
} // namespace

void btl_stage_flag_clear() {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
}

void btl_result_prep() {
    btl_panels_hide();
    btl_timer = 0;
    btl_phase_step = 0;
    sysbar_input_off();
    btl_grid_win_input_off();
    comk_input_off();
}

void btl_stage_built() {
    btl_grid_win_build();
    comk_input_on();
    sysbar_build();
    comk_build();
    btl_timer = 0;
    bgm_stop();
}

void btl_next_stage() {
    switch (btl_phase_step) {
    case kStart:
        btl_phase_step = kBuild;
        break;
    case kBuild:
        if (sys_para) plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
        quest_stage_build();
        btl_stage_built();
        btl_phase_step = kEnter;
        break;
    case kEnter:
        btl_phase = kPhasePlayer;
        field_info_reset();
        btl_screen_request(MAIN_MODE_FIELD);
        break;
    default:
        break;
    }
}

void btl_screen_request(int32_t mode) {
    main_input_lock = 1;
    main_fadein_pending = 1;
    main_mode_request(mode);
}

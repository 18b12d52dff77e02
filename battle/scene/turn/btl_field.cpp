// The home field as the scene "main" runs it: the mode's enter and leave, and the phase machine, one case a frame,
// each case a handler that writes the phase that follows.
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/deploy.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"

// A handler moves the flow on by writing this. btl_update switches on it once a call, so a phase
// written by one handler first runs on the next call.
int32_t btl_phase = kPhasePlayer;
// The phase btl_enter starts in. It is used up there and put back to kPhasePlayer, so another
// start has to be asked for before each enter.
int32_t btl_phase_next = kPhasePlayer;
// Changing btl_phase does not reset this step, so whoever starts a stepped phase writes it too, as
// btl_enemy_turn writes 0 on its way to kPhaseEnemiesAct.
int32_t btl_phase_step = 0;
int32_t btl_player_state = 0;
int32_t btl_timer = 0;
int32_t btl_sel_unit = -1;
int32_t btl_sel_unit2 = -1;
int32_t btl_bar_focus = 0;
int32_t btl_recheck = 0;
int32_t btl_hover_unit = -100;
// Optional observer, called with the phase about to run, before its handler can change it; null
// means nobody listens.
void (*btl_phase_seen)(int32_t phase) = nullptr;

namespace {

constexpr uint8_t kHiddenAlpha = 128;

// Without a world record every word reads as 0, which suits comparisons with 0; code that writes
// must still test sys_para itself.
uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}

// Unlike btl_field_restore, this makes the grid window anew, so its cells and position are taken
// afresh.
void bars_and_grid_on() {
    btl_bar_focus = 0;
    sysbar_input_on();
    btl_grid_win_build();
    comk_input_on();
    btl_grid_win_show();
}

// The shared field sprites the turn flow shows hide whenever the field is entered.
void hide_field_sprites() {
    for (SPR_DATA* s : {btl_spr_field, btl_spr_turn_banner}) {
        if (!s) continue;
        s->a = kHiddenAlpha;
        s->visible = 0;
    }
}

// The round's end: a defence battle is due when units wait in its list and none runs yet; a list whose units are
// all gone is emptied.
void round_end() {
    btl_party_round_end();
    // The turn reset is the default successor; only a defence list with units in it overrides it
    // below.
    btl_phase = kPhaseTurnReset;
    if (!sys_para || world_u32(SP::OFF_DEFENCE_FLAG) != 0 || world_u32(SP::OFF_DEFENCE_COUNT) == 0) return;
    // The stored count is not 0 here, yet the list may hold nobody. Zeroing the count then lets
    // the next round end return early instead of looking at the list again.
    if (bouei_list_count() > 0)
        btl_phase = kPhaseBoueiPrep;
    else
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, 0);
}

// btl_turn_reset also puts btl_phase_step back to 0, so kPhaseAllyStart begins at its first step.
// Without a world record the turn is not counted, but the flow still moves on.
void turn_reset() {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_TURNS_PASSED, world_u32(SP::OFF_TURNS_PASSED) + 1);
    btl_turn_reset();
    deploy_dedupe();
    btl_phase = kPhaseAllyStart;
}

// The enemies moved first: the allies' banner, then the field is the player's and the enemies move second from now.
void ally_banner() {
    if (!btl_turn_banner_step()) return;
    btl_grid_win_build();
    sysbar_build();
    sysbar_input_on();
    btl_grid_win_input_on();
    comk_input_on();
    // While this byte is set, btl_side_turn_prep skips the drains and btl_enemy_turn leads to
    // kPhaseEnemyFirstAct. Once it is cleared, the next enemy turn begins at kStart and leads to
    // kPhaseEnemiesAct.
    if (sys_para) sys_para[SP::OFF_FIELD_PHASE5] = 0;
    btl_phase = kPhasePlayer;
}

// The day has ended: saved, and the field is the player's again.
void day_end() {
    btl_day_end_update();
    // The update is called again each frame until it writes kPhasePlayer itself, so the save and
    // the rebuilt grid come once, on that frame.
    if (btl_phase != kPhasePlayer) return;
    save_auto();
    bars_and_grid_on();
}

} // namespace

// Relies on a grid window that already exists: btl_grid_win_show does nothing when none is live.
void btl_field_restore() {
    btl_bar_focus = 0;
    sysbar_input_on();
    comk_input_on();
    btl_grid_win_show();
}

// A running stage takes precedence over an encounter, and an encounter over the field; the track
// number itself is read from the world record.
void btl_music_resume() {
    const uint32_t music = btl_mission_running()   ? SP::OFF_MUSIC_STAGE
                           : encounter_kind() != 0 ? SP::OFF_ENCOUNTER_MUSIC
                                                   : SP::OFF_MUSIC_FIELD;
    bgm_request(static_cast<BGM_TRACK>(btl_world_u32(music)));
}

void btl_enter() {
    btl_bar_focus = 0;
    btl_player_state = 0;
    // Has to come before btl_grid_win_build, which places the window at these offsets.
    btl_map_ofs_x = btl_map_ofs_y = 0;
    btl_recheck = 1;
    serifu_close();
    nakama_win_close();
    hide_field_sprites();
    deploy_lift_all();
    btl_grid_win_build();
    sysbar_build();
    sysbar_input_on();
    btl_grid_win_input_on();
    comk_input_on();
    btl_phase = btl_phase_next;
    btl_phase_next = kPhasePlayer;
    btl_hover_unit = -1;
}

void btl_leave() {
    serifu_close();
    nakama_win_close();
    yuki_win_close();
    info_close();
    btl_map_ofs_x = 0;
    btl_bar_focus = 0;
    sysbar_input_off();
    comk_input_off();
    btl_grid_win_input_off();
    // The window is only hidden, not destroyed; the next build closes it before making another.
    btl_grid_win_hide();
}

void btl_update() {
    if (btl_phase_seen) btl_phase_seen(btl_phase);
    switch (btl_phase) {
    case kPhasePlayer:
        btl_player_phase();
        break;
    case kPhasePlayerEnd:
        deploy_dedupe();
        btl_party_turn_end();
        btl_bar_focus = 0;
        sysbar_input_off();
        comk_input_off();
        btl_grid_win_hide();
        // Writes the btl_phase_step the enemy turn starts from, so it must run before the first
        // btl_enemy_turn.
        btl_side_turn_prep();
        btl_phase = kPhaseEnemyTurn;
        break;
    // Both phases share one handler, which chooses the successor from the OFF_FIELD_PHASE5 byte
    // and not from which of the two is running.
    case kPhaseEnemyTurn:
    case kPhaseEnemyFirstTurn:
        btl_enemy_turn();
        break;
    case kPhaseEnemyFirstPrep:
        btl_side_turn_prep();
        btl_phase = kPhaseEnemyFirstTurn;
        break;
    case kPhaseEnemyFirstAct:
    case kPhaseEnemiesAct:
        btl_units_act();
        break;
    case kPhaseAllyBannerLoad:
        btl_turn_banner_load("CID_TURN_MIKATA");
        btl_phase = kPhaseAllyBanner;
        break;
    case kPhaseAllyBanner:
        ally_banner();
        break;
    case kPhaseRoundEnd:
        round_end();
        break;
    case kPhaseTurnReset:
        turn_reset();
        break;
    case kPhaseAllyStart:
        btl_ally_turn_start();
        // The ally start may keep its phase or choose another one; the bars and grid come back
        // only when it hands the field to the player.
        if (btl_phase == kPhasePlayer) bars_and_grid_on();
        break;
    case kPhaseDayEnd:
        day_end();
        break;
    case kPhaseWalkPrep:
        btl_walk_prep();
        btl_phase = kPhaseWalk;
        break;
    case kPhaseWalk:
        btl_walk_update();
        if (btl_phase == kPhasePlayer) btl_field_restore();
        break;
    case kPhaseNextStagePrep:
    case kPhaseResultPrep:
    case kPhaseMaouPrep:
    case kPhaseBoueiPrep:
    case kPhaseBoueiResultPrep:
        btl_result_prep();
        // Relies on the enum order: each Prep value must stand directly before its running phase,
        // as kPhaseResultPrep before kPhaseResult. A value put between them would send the flow to
        // the wrong handler.
        btl_phase++;
        break;
    case kPhaseNextStage:
        btl_next_stage();
        if (btl_phase == kPhasePlayer) btl_field_restore();
        break;
    case kPhaseResult:
        btl_victory();
        break;
    case kPhaseMaou:
        btl_maou_clear_update();
        break;
    case kPhaseBouei:
        bouei_start();
        if (btl_phase == kPhasePlayer) btl_field_restore();
        break;
    case kPhaseBoueiResult:
        bouei_result();
        break;
    default:
        break;
    }
}

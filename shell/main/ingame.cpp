/*
 * Controls a running game through ingame_state: ingame_init prepares the modules and picks the
 * first state, and each ingame_update carries out one state and may choose the next. Several event
 * states assign no successor here and last until other code writes the variable. ingame_reset_all
 * is the common teardown for the ending, a reload and the return to the title. The ending and the
 * reload finish in ingame_init, so both start over like a freshly entered game.
 */
#include "shell/main/ingame.hpp"

#include <cstring>

#include "battle/rules/btl_log.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/clock.hpp"
#include "data/event_ids.hpp"
#include "data/save.hpp"
#include "data/screens/slot_screen.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/main_services.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/tobira.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/ui_services.hpp"

int32_t ingame_state = kInGameContinue;

namespace {

// The hero's name: entry 0 of the story characters' names of the world record.
constexpr uint32_t kNameBytes = SP::CHAR_NAME_LEN;
constexpr uint32_t kSysParaHeroName = SP::OFF_CHAR_NAMES;
// The copy below reads kNameBytes from the unit's name field and must not run past its end.
static_assert(kNameBytes <= CHR::NAME_LEN);

// A new game: the hero's name goes into the world record and from there into the system file's name table.
void store_hero_name() {
    uint8_t* hero = hero_unit_get();
    if (!sys_para) return;
    // Without a hero unit the name already in the world record is what reaches the system file.
    if (hero) {
        std::memcpy(sys_para + kSysParaHeroName, hero + CHR::OFF_NAME, kNameBytes);
        // A name that fills the whole field gives up its last byte to the terminator.
        sys_para[kSysParaHeroName + kNameBytes - 1] = 0;
    }
    std::memcpy(sys_save + OFF_SYS_SAVE_NAME_TABLE, sys_para + kSysParaHeroName, kNameBytes);
}

} // namespace

// Only marks the request. The teardown and the load happen in the next ingame_update, so the
// caller can finish its work with the modules still in place.
void ingame_req_reset() {
    ingame_state = kInGameReload;
}

void ingame_reset_all() {
    tutorial_close();
    event_release_textures();
    yesno_close();
    popup_close();
    map_kiri_reset();
    map_teardown();
    tobira_close();
    btl_log_used_clear();
    btl_banner_release();
    btl_maou_banner_release();
    bouei_banner_release();
    ending_release();
    save_slot_list_free();
    event_release_surfaces();
    field_info_free();
    main_term();
    chr_gfx_release_all();
}

void ingame_init() {
    field_info_load();
    clock_stamp_now();
    tutorial_reset();
    roster_build();
    mes_data_load(0);
    // Lifts a suspension left by whatever was interrupted; scene_frame_run redraws no windows
    // while this is set.
    win_suspended = 0;
    save_system_write();
    hit_suspended = 0;
    mes_type_cgwin();
    game_start_fix_name();
    main_reset();
    autosave_done = 0;
    party_state_words[0] = party_state_words[1] = 0;
    game_start_fix_para();
    // This overrides any state a caller assigned before ingame_init: after a reload or the ending,
    // the next update begins with kInGameContinue or kInGameNewGame.
    ingame_state = save_game_started() ? kInGameContinue : kInGameNewGame;
}

void ingame_update() {
    switch (ingame_state) {
    case kInGameContinue:
        clock_stamp_now();
        ingame_state = kInGameMainStart;
        break;
    case kInGameRelease:
        entryfree_run();
        break;
    case kInGameNewGame:
        clock_stamp_now();
        store_hero_name();
        main_fadein_pending = 1;
        // With the flag set, a later ingame_init chooses kInGameContinue, and the opening's end
        // takes the short way through kInGameEventDone.
        save_game_started_set();
        event_request(0, kEventOpening);
        break;
    case kInGameMainStart:
        main_init();
        ingame_state = kInGameMain;
        break;
    case kInGameMain:
        main_update();
        field_info_update();
        break;
    case kInGamePause:
        ingame_state = kInGameEventHold;
        break;
    case kInGameEventHold:
    case kInGameEventHoldB:
    case kInGameEventCheck:
        break;
    case kInGameEventRequest:
        event_begin();
        break;
    case kInGameEventRun:
        event_run();
        break;
    case kInGameEventDone:
        if (save_game_started()) {
            ingame_state = kInGameMainStart;
            // Leaves at once, so the field tick and the event effects below are skipped for this
            // one frame.
            return;
        }
        entryfree_run();
        ingame_state = kInGameMainStart;
        break;
    case kInGameEnding:
        // Everything of the running game goes before ending_setup builds the ending's own things.
        ingame_reset_all();
        voice_stop();
        entryfree_run();
        ending_setup();
        ingame_state = kInGameEndingRun;
        break;
    case kInGameEndingRun:
        if (ending_update()) {
            ending_release();
            // The negative target brings the fade back to the scene that asked for it, here
            // kSceneInGame. No ingame_update runs during the fade.
            scene_fade_req2(-1);
            bgm_stop();
            ingame_state = kInGameMainStart;
            ingame_init();
            clock_stamp_now();
        }
        break;
    case kInGameReload:
        ingame_reset_all();
        // Between the reset and ingame_init, so that the modules are built from the slot just
        // loaded.
        save_slot_load();
        ingame_state = kInGameMainStart;
        ingame_init();
        break;
    default:
        break;
    }
    main_field_tick();
    event_fx_update();
}

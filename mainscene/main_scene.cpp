// The scene "main": its set-up on the first frame, the mode switch at the start of each update, the enter, update
// and leave of every mode, the field tick and the release of the whole scene.
#include <cstdint>

#include "battle/rules/btl_drains.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_subwin.hpp"
#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_gfx.hpp"
#include "data/clock.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "editor/mapedit.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/camp_menu.hpp"
#include "mainscene/exp_rule.hpp"
#include "mainscene/item_book.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/quest_services.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/yesno.hpp"
#include "ui/ui_services.hpp"

// Runs one mode of the scene at a time. Callers store a mode in main_mode_req, and the next
// main_update that gets past its event and fade checks leaves the current mode, enters the
// requested one and updates it in the same frame. main_init has to run first, since it builds the
// shared parts and requests the field; main_reset lets it run again. main_field_tick then works on
// the bars, effects and panels as the update left them. main_term takes the parts down and sets
// the current mode and the request back to -1.
int32_t main_setup_done = 0;
// Selects the case in enter, update and leave; -1 matches no case of the leave, which then does
// nothing.
int32_t main_mode_cur = -1;
// A negative value means that no switch is waiting.
int32_t main_mode_req = -1;
int32_t main_mode_prev = -1;
// Goes to 0 at a switch and is raised by the enter of the new mode; the fade-in waits until it is
// exactly 1.
int32_t main_mode_entered = -1;
int32_t main_fadein_pending = 0;
int32_t main_input_lock = 0;

namespace {

constexpr int32_t kHomeStage = 445;
constexpr int32_t kMapDrawOfsY = -60;
constexpr int32_t kFieldPhaseEnemyFirst = 5;
constexpr BGM_TRACK kTavernMusic = 4;
constexpr int32_t kTavernTab = 49;
constexpr int32_t kSpecialDropItem = 2221, kSpecialDropCap = 21;
constexpr int32_t kFastActionSteps = 4;

bool in_event() {
    return ingame_state == kInGameEventRequest || ingame_state == kInGameEventRun;
}

// Without a world record every word reads as 0, so in_stage() is false and music() asks for track
// 0.
uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
bool in_stage() {
    return world_u32(SP::OFF_MISSION_FLAG) != 0;
}

void music(uint32_t off) {
    bgm_request(static_cast<BGM_TRACK>(world_u32(off)));
}
void field_music() {
    music(encounter_kind() != 0 ? SP::OFF_ENCOUNTER_MUSIC : SP::OFF_MUSIC_FIELD);
}

void bars_on() {
    sysbar_build();
    sysbar_input_on();
    comk_build();
}

// The screens reached from the system bar share their enter: indicator hidden, music, bars, then their own.
void screen_enter(BGM_TRACK track, void (*enter)()) {
    btl_ui_hide_indicator = 1;
    bgm_request(track);
    main_mode_entered++;
    bars_on();
    enter();
}

BGM_TRACK screen_music() {
    return static_cast<BGM_TRACK>(world_u32(SP::OFF_MUSIC_SCREEN));
}

void enter_field() {
    btl_start_recompute();
    btl_ui_hide_indicator = 0;
    if (in_stage())
        music(SP::OFF_MUSIC_STAGE);
    else
        field_music();
    main_mode_entered++;
    btl_enter();
    comk_build();
    comk_update();
    // Must follow btl_enter(), so that the phase set here replaces whatever phase the enter has
    // chosen.
    if (sys_para && sys_para[SP::OFF_FIELD_PHASE5] != 0) btl_phase = kFieldPhaseEnemyFirst;
}

// Negative 64-bit counters and gold come back to 0; the word at +790,924 is at least 2.
void repair_world() {
    if (!sys_para) return;
    for (uint32_t off : {SP::OFF_COUNTER_799640, SP::OFF_COUNTER_799648, SP::OFF_GOLD})
        if (plat::rd_i64(sys_para, off) < 0) plat::wr_i64(sys_para, off, 0);
    // Zero is the one value replaced: 0 becomes 2, while any other stored value is kept.
    if (plat::rd_u32(sys_para, SP::OFF_WORD_790924) == 0) plat::wr_u32(sys_para, SP::OFF_WORD_790924, 2);
}

void mode_update() {
    switch (main_mode_cur) {
    case MAIN_MODE_MENU:
        if (etc_menu_update() != 0) main_mode_request(MAIN_MODE_FIELD);
        break;
    case MAIN_MODE_QUEST:
        clock_stamp_now();
        quest_update();
        break;
    case MAIN_MODE_FIELD:
        btl_update();
        break;
    case MAIN_MODE_BUTAI:
    case MAIN_MODE_BUTAI2:
        butai_update();
        butai_draw();
        break;
    case MAIN_MODE_RENKIN:
        renkin_frame();
        break;
    case MAIN_MODE_SIRO:
        siro_update();
        break;
    case MAIN_MODE_TIZU:
        clock_stamp_now();
        tizu_update();
        break;
    case MAIN_MODE_MAMONO:
        mamono_update();
        break;
    case MAIN_MODE_EXPSEL:
        expsel_update();
        break;
    case MAIN_MODE_SAVE:
        save_note_update();
        break;
    // These modes have no work per frame and stay until other code makes a request.
    case 12:
    case 15:
    case 16:
    case 17:
        break;
    case 13:
    case 24:
        if (key_trg & KEY_CANCEL) main_mode_request(MAIN_MODE_FIELD);
        break;
    case MAIN_MODE_KAIWA_TEST:
        kais_test_update();
        kais_place(&kais_test_half[0]);
        kais_place(&kais_test_half[1]);
        break;
    case MAIN_MODE_NEXT_STAGE:
        btl_next_stage();
        break;
    case MAIN_MODE_DROP_EVENT:
        drop_item_event_update();
        break;
    // With main_mode_prev at -1 the request is negative and counts as none, so the mode then
    // simply stays.
    default:
        // A mode without its own update hands control back to the one before it.
        main_mode_request(main_mode_prev);
        break;
    }
}

} // namespace

// Stores the wish and nothing more: the switch happens in main_update, and the last request before
// it wins. Asking for the current mode is not filtered out; it leaves and enters that mode again.
void main_mode_request(int32_t mode) {
    main_mode_req = mode;
}

void main_mode_request_field() {
    main_mode_request(MAIN_MODE_FIELD);
}

// Leaves the mode words alone, because main_init sets them once the cleared flag lets it through.
// The pending fade-in also keeps main_update from counting down a frozen fade before the first
// mode has run.
void main_reset() {
    main_setup_done = 0;
    main_fadein_pending = 1;
    main_input_lock = 1;
    chr_drag_clear();
    ita_reset();
    hit_suspended = 0;
}

void main_init() {
    if (main_setup_done) return;
    autosave_done = 0;
    item_collect_flags();
    roster_build();

    // Set before the parts are built, so a second call returns at the top until main_reset or
    // main_term clears it.
    main_setup_done = 1;
    btl_phase_next = 0;
    btl_eff_reset_all();
    map_draw_ofs_x = 0;
    map_draw_ofs_y = kMapDrawOfsY;
    btl_ui_hide_indicator = 0;

    // Current mode and request are both the field, so the first switch calls btl_leave() before
    // any btl_enter(), and btl_leave() has to bear that. The same switch moves main_mode_prev from
    // -1 to the field, which gives later modes without an update a valid mode to fall back on.
    main_mode_prev = -1;
    main_mode_cur = MAIN_MODE_FIELD;
    main_mode_entered = 0;
    main_mode_req = MAIN_MODE_FIELD;

    // Done before the map, the units and the bars are set up, so that they start from the repaired
    // values.
    repair_world();
    entryfree_add(main_term);

    btl_ui_load();
    map_setup(kHomeStage);
    btl_spawn_initial();
    btl_font_create();
    btl_panels_reset();
    go_win_sprites_create();
    butai_init();
    btl_overlay_create();
    comk_create();
    sysbar_build();
    sysbar_input_off();

    // A count of 30 is written back as 21, while 21 or less is left alone. The entry is a 32-bit
    // word, 4 * 2221 = 8884 bytes into the stack counts.
    if (sys_para && bag_count_of(kSpecialDropItem) > kSpecialDropCap)
        plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * kSpecialDropItem, kSpecialDropCap);
}

void main_update() {
    // A request made before or during an event is not lost: it stays in main_mode_req until the
    // event is over.
    if (in_event()) return;
    // While a frozen fade runs out, neither speech nor modes advance. If frame_step() gives 16, an
    // alpha of 100 goes to 68, 36 and 4, and the fourth frame clamps it to 0 and finishes the
    // fade. That frame returns too, so a waiting switch happens one frame later.
    if (fade_work.frozen_alpha != 0 && main_fadein_pending == 0) {
        fade_work.frozen_alpha -= 2 * frame_step();
        if (fade_work.frozen_alpha > 0) return;
        fade_work.frozen_alpha = 0;
        fade_finish();
        return;
    }
    serifu_update();
    if (main_mode_req >= 0) {
        // The leave reads main_mode_cur and therefore has to come before the new mode is stored
        // there.
        main_mode_leave();
        main_mode_prev = main_mode_cur;
        hit_suspended = 0;
        main_mode_entered = 0;
        main_mode_cur = main_mode_req;
        // Cleared before the enter, so that a request made by the enter itself survives and is
        // served on the next frame.
        main_mode_req = -1;
        main_mode_enter();
        clock_latest_update();
    }
    mode_update();
    // Both conditions are tested after the update because the update may have asked for another
    // mode or started an event. The picture then stays black until a mode is entered and remains.
    if (main_mode_req < 0 && !in_event()) {
        if (main_mode_entered == 1 && main_fadein_pending) {
            main_fadein_pending = 0;
            scene_fade_req(-1);
        }
        chr_gfx_age_tick();
    }
}

void main_mode_enter() {
    const int32_t mode = main_mode_cur;
    // The attempt comes before the new mode sets anything up; going on to the next stage skips it.
    if (mode != MAIN_MODE_NEXT_STAGE) autosave_try();
    switch (mode) {
    case MAIN_MODE_MENU:
        btl_ui_hide_indicator = 1;
        // Inside a stage the menu asks for no track, so the stage's music plays on.
        if (!in_stage()) bgm_request(screen_music());
        main_mode_entered++;
        bars_on();
        etc_menu_open();
        break;
    case MAIN_MODE_QUEST:
        screen_enter(screen_music(), quest_enter);
        break;
    case MAIN_MODE_RENKIN:
        screen_enter(screen_music(), renkin_enter);
        break;
    case MAIN_MODE_TIZU:
        screen_enter(screen_music(), tizu_enter);
        break;
    case MAIN_MODE_MAMONO:
        screen_enter(screen_music(), mamono_enter);
        break;
    case MAIN_MODE_EXPSEL:
        screen_enter(screen_music(), expsel_enter);
        break;
    case MAIN_MODE_SIRO:
        // One tab of this screen has its own track, so siro_tab must be set before the mode is
        // requested.
        screen_enter(siro_tab == kTavernTab ? kTavernMusic : screen_music(), siro_enter);
        break;
    case MAIN_MODE_FIELD:
        enter_field();
        break;
    case MAIN_MODE_BUTAI:
    case MAIN_MODE_BUTAI2:
        if (!in_stage()) field_music();
        main_mode_entered++;
        sysbar_build();
        sysbar_input_on();
        butai_enter();
        comk_build();
        break;
    case MAIN_MODE_SAVE:
        main_mode_entered++;
        btl_ui_hide_indicator = 1;
        sysbar_build();
        // Both bars are built or kept but take no input while the notice is up; save_note_update
        // leads back to the field by itself.
        sysbar_input_off();
        comk_input_off();
        save_note_enter();
        break;
    case 13:
    case 24:
        bars_on();
        main_mode_entered++;
        break;
    case 15:
        main_mode_entered++;
        bars_on();
        break;
    // This enter does not raise main_mode_entered, so a pending fade-in is not started by it.
    case 16:
        bars_on();
        break;
    case MAIN_MODE_KAIWA_TEST:
        main_mode_entered++;
        sysbar_close();
        kais_test_enter();
        break;
    case MAIN_MODE_NEXT_STAGE:
        main_mode_entered++;
        btl_stage_flag_clear();
        btl_result_prep();
        comk_hide();
        sysbar_build();
        sysbar_input_on();
        break;
    case MAIN_MODE_DROP_EVENT:
        drop_item_event_enter();
        break;
    default:
        break;
    }
}

// Works on main_mode_cur and does not change it. Modes without a case here have nothing to undo on
// leaving.
void main_mode_leave() {
    switch (main_mode_cur) {
    case MAIN_MODE_MENU:
        etc_menu_close();
        break;
    case MAIN_MODE_QUEST:
        quest_leave();
        break;
    case MAIN_MODE_FIELD:
        btl_leave();
        break;
    case MAIN_MODE_BUTAI:
    case MAIN_MODE_BUTAI2:
        butai_leave();
        break;
    case MAIN_MODE_RENKIN:
        renkin_leave();
        break;
    case MAIN_MODE_SIRO:
        siro_leave();
        break;
    case MAIN_MODE_TIZU:
        tizu_leave();
        break;
    case MAIN_MODE_MAMONO:
        mamono_leave();
        break;
    case MAIN_MODE_EXPSEL:
        expsel_leave();
        break;
    case MAIN_MODE_SAVE:
        save_note_leave();
        break;
    case MAIN_MODE_KAIWA_TEST:
        kais_test_leave();
        break;
    default:
        break;
    }
}

void main_field_tick() {
    // Runs in every mode, not just the field, but needs the command bar that main_init creates and
    // main_term destroys.
    if (!comk_bar.created) return;
    sysbar_cursor();
    // The field reads its bar only while it waits for the player; a click it cannot take then is not dropped in
    // silence. A story event's window lies over the bar and takes the click itself.
    if (main_mode_cur == MAIN_MODE_FIELD && ingame_state == kInGameMain) sysbar_refuse_click();
    comk_update();
    btl_ui_timer_tick();
    // The option speeds up the effects alone: they take four steps in a frame, while the bars, the
    // timer and the panels still advance once.
    const int32_t steps = sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] != 0 ? kFastActionSteps : 1;
    for (int32_t i = 0; i < steps; i++) {
        btl_ui_mark_clear();
        btl_eff_update();
    }
    // Requests are flushed first, so that the refresh works on the panels as they stand after
    // them.
    btl_panel_requests_flush();
    btl_panels_refresh();
}

void main_term() {
    main_setup_done = 0;
    serifu_close();
    tutorial_resume();
    btl_phase_next = 0;
    // Has to run while main_mode_cur still names the open mode. The screen leaves below then run
    // whatever the mode was, so the open screen is left twice and the others without having been
    // entered; each leave must bear both.
    main_mode_leave();
    siro_leave();
    quest_leave();
    tizu_leave();
    renkin_leave();
    mamono_leave();
    expsel_leave();
    save_note_leave();
    btl_banner_release();

    sysbar_close();
    btl_grid_win_close();
    yesno_close();
    btl_subwin_destroy();
    icon_menu_sort_close();
    icon_menu_state_close();
    icon_menu_group_close();
    wdrop_release();
    event_choice_close();
    info_close();
    popup_close();

    // With the mode at -1 a second main_term() finds no mode to leave.
    main_mode_cur = main_mode_entered = main_mode_req = -1;
    // The shared parts go last, after the screens and windows above have been closed.
    comk_destroy();
    go_win_sprites_release();
    btl_overlay_release();
    btl_font_release();
    btl_panels_release();
    mapedit_tex_release();
    btl_ui_release();
}

// The treasure-map screen as a mode of the scene "main": its enter, leave and frame, the notices it shows, the tab
// buttons, and the set-up screen run inside it.
#include "quest/screens/tizu_screen.hpp"

#include <cstdio>
#include <initializer_list>

#include "data/ui_calls.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/main_mode.hpp"
#include "quest/formation.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/btl_setup.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_view.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/sprite_cut.hpp"

TIZU_SCREEN tizu_screen;
// Lives outside TIZU_SCREEN, so the reset in tizu_enter does not wipe it. It must be set before
// tizu_enter, which chooses the background and the list's behaviour by it.
int32_t tizu_tab = kTizuTabBattle;

namespace {

TIZU_SCREEN& T = tizu_screen;

constexpr int32_t kBgPriority = 11;
constexpr SE_ID kFullSound = SEID_GET_A; // sound 28
constexpr const char* kFullNormal = "宝の地図がいっぱいです。不要な宝の地図を売却するなどして減らしてください";
constexpr const char* kFullMaou = "魔王の地図がいっぱいです。不要な魔王の地図を売却するなどして減らしてください";

// The tabs this screen serves. tab_press ignores bar entries for others, and screen_build makes no
// list for them.
bool map_tab(int32_t tab) {
    return tab == kTizuTabBattle || tab == kTizuTabHaken || tab == kTizuTabTansaku || tab == kTizuTabFusion ||
           tab == kTizuTabSale || tab == kTizuTabLock;
}

// The number ends the background's label, so the sale tab loads CID_TIZU_BG_5. The battle tab
// shares picture 1 with the default.
int32_t background_index(int32_t tab) {
    switch (tab) {
    case kTizuTabHaken:
        return 2;
    case kTizuTabTansaku:
        return 3;
    case kTizuTabFusion:
        return 4;
    case kTizuTabSale:
        return 5;
    case kTizuTabLock:
        return 6;
    default:
        return 1;
    }
}

// The label sheet must be loaded before tizu_list_rebuild, because the filter and sort buttons are
// cut from it.
void screen_build() {
    char label[32];
    std::snprintf(label, sizeof(label), "CID_TIZU_BG_%d", background_index(tizu_tab));
    T.bg_tex = tex_load(label);
    T.sort_tex = tex_load("CID_TIZU_SORT_MOJI");
    T.bg = sprite_new_cut(T.bg_tex, 0, 0, picture_width(T.bg_tex), picture_height(T.bg_tex), kBgPriority);
    if (T.bg) T.bg->visible = 1;
    T.built = 1;
    if (map_tab(tizu_tab)) tizu_list_rebuild();
}

void bars_back() {
    comk_build();
    sysbar_build();
    sysbar_input_on();
}

// The notices: the speech balloon, then its notice; a notice, a bonus or a warning until a confirm; a fade in.
bool message_step() {
    // True means the notice owns this frame. That holds even on the frame that returns to idle, so
    // the confirm that closes a notice does not reach the list below.
    switch (T.message) {
    case kTizuMsgBalloon:
        if (serifu_active()) return true;
        if (tutorial_notice != 0) {
            tutorial_show();
            T.message = kTizuMsgNotice;
        } else {
            T.message = kTizuMsgIdle;
        }
        return true;
    case kTizuMsgNotice:
    case kTizuMsgBonus:
    case kTizuMsgFull:
        if (!(key_trg & KEY_CONFIRM)) return true;
        info_close();
        bars_back();
        // Must come before the state is set to idle, since the state tells a bonus from the other
        // notices.
        if (T.message == kTizuMsgBonus) bonus_mark_done();
        T.message = kTizuMsgIdle;
        return true;
    case kTizuMsgFadeIn:
        scene_fade_req(-1);
        T.message = kTizuMsgIdle;
        return true;
    default:
        return false;
    }
}

// Shows the warning and hands over to message_step through kTizuMsgFull, which holds the screen
// until a confirm. A result of 1 picks the ordinary text, other non-zero results the 魔王 one.
bool full_warning() {
    const int32_t which = tizu_full_warning();
    if (which == 0) return false;
    se_play(kFullSound);
    info_reset();
    info_add_line(which == 1 ? kFullNormal : kFullMaou);
    info_show();
    T.message = kTizuMsgFull;
    return true;
}

// A press on the current tab plays the sound and uses up the frame but rebuilds nothing. Changing
// tabs starts afresh: tizu_enter clears filters, sort key, scroll positions and picks.
bool tab_press() {
    const HIT_DATA* it = comk_bar.hit ? hit_current_item(comk_bar.hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return false;
    const int32_t tab = main_com_to_tab(it->value1);
    if (tab < 0 || !map_tab(tab)) return false;
    se_play(SEID_SYS_OK);
    if (tab != tizu_tab) {
        // Leaving comes first, while T still holds the old tab's windows and textures to release.
        // The command bar is rebuilt last, once the new tab is set.
        tizu_leave();
        tizu_tab = tab;
        tizu_enter();
        comk_build();
    }
    return true;
}

// Advances the set-up screen by one step a frame. Entering closes the list's windows, so both ways
// back rebuild the list.
void setup_step() {
    switch (btl_setup_outer) {
    case kSetupEnter:
        tizu_windows_close();
        btl_setup_enter(tizu_tab);
        btl_setup_bind_draw();
        btl_setup_outer = kSetupRunning;
        break;
    case kSetupRunning:
        btl_setup_update();
        break;
    case kSetupStarted:
        scene_fade_req(-1);
        btl_setup_term();
        tizu_list_rebuild();
        // Hit areas stay suspended until the next step resumes them, so the rebuilt list takes no
        // press on the frame of the return.
        hit_suspend_all();
        btl_setup_outer = kSetupStartedBack;
        break;
    case kSetupStartedBack:
        hit_resume_all();
        btl_setup_outer = kSetupEnter;
        break;
    // Any other state ends the set-up: the list returns at once, with no fade and no suspended
    // frame.
    default:
        btl_setup_term();
        tizu_list_rebuild();
        btl_setup_outer = kSetupEnter;
        break;
    }
}

} // namespace

// Overwrites T without releasing anything, so a screen that is already built must go through
// tizu_leave first or its windows and textures are lost.
void tizu_enter() {
    const int32_t tab = tizu_tab;
    T = TIZU_SCREEN{};
    tizu_tab = tab;
    // Done before screen_build, which draws the rows and their sale marks.
    if (tizu_tab == kTizuTabSale) tizu_sell_clear();
    screen_build();
}

// The background sprite goes before the texture it was cut from. The pointers are nulled because
// tizu_list_rebuild loads a mark only when its pointer is null.
void tizu_leave() {
    tizu_windows_close();
    spr_release(T.bg);
    T.bg = nullptr;
    for (TEX_DATA** t : {&T.bg_tex, &T.sort_tex, &T.mark_tex[0], &T.mark_tex[1], &T.sell_tex[0], &T.sell_tex[1]}) {
        tex_release(*t);
        *t = nullptr;
    }
    btl_setup_term();
    btl_setup_outer = kSetupEnter;
    T.built = 0;
}

void tizu_update() {
    if (tutorial_update() != 0) return;
    // Notices come before everything below, so the bars, tabs and list stand still while one is
    // up.
    if (message_step()) return;
    // The set-up screen's launches run to their end undisturbed.
    const bool setup = btl_setup_is_open() || btl_setup_outer == kSetupStartedBack;
    // With a launch under way, this block is skipped whole: no new notice, system bar press or tab
    // change can cut in.
    if (!setup || btl_setup_launch == 0) {
        if (tutorial_check() != 0) return;
        if (full_warning()) return;
        // As on the quest board: the input lock a sortie leaves ends where the player's input is read again.
        main_input_lock = 0;
        if (main_sysbar_click()) return;
        if (tab_press()) return;
    }
    // The set-up screen replaces the list's input for as long as it runs.
    if (setup) {
        setup_step();
        return;
    }
    tizu_list_input();
    if (tizu_tab == kTizuTabFusion) tizu_preview_update();
    // Built after the input, so a map marked this frame already counts in the total.
    if (tizu_tab == kTizuTabSale) tizu_sale_window_build();
}

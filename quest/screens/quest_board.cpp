// The quest board as a mode of the scene "main": its enter, leave and frame, the events a chosen quest plays and
// what their answers do, the set-up screen run inside it, and the developer's test offers.
#include "quest/screens/quest_board.hpp"

#include "data/event_ids.hpp"
#include "data/main_scene_calls.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_random.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_rewards.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/btl_setup.hpp"
#include "quest/siren.hpp"
#include "quest/stage_build.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_view.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/sprite_cut.hpp"

QUEST_BOARD quest_board;

namespace {

QUEST_BOARD& B = quest_board;

constexpr int32_t kBgPriority = 11, kDeclined = -100;
constexpr int32_t kMedalQuest = 120, kMedalQuestFull = 121;
constexpr int32_t kDevLevel = 200, kDevTrialLevel = 10000, kDevGenerated = 9, kDevTrials = 10, kDefinitions = 200;

int32_t answer() {
    return event_choice_result;
}

int32_t quest_kind_of(int32_t id) {
    const uint8_t* r = quest_find(id);
    return r ? quest_rec_kind(r) : 0;
}

// The chosen quest's event: the acceptance event of its target, the choice mode its kind, and the flag that
// tells the scripts whether it can be completed now.
void play_accept_event() {
    event_request(0, sys_para ? plat::rd_i32(sys_para, SP::OFF_QUEST_EVENT_ACCEPT) : 0);
    event_set_choice_mode(quest_kind_of(B.selected));
    event_quest_deliverable = quest_can_complete() ? 1 : 0;
}

void fade_back(int32_t next) {
    scene_fade_req(-1);
    B.event_state = next;
}

void event_step() {
    switch (B.event_state) {
    case kQuestEvAccept:
        play_accept_event();
        B.event_state = kQuestEvAnswer;
        break;
    case kQuestEvAnswer:
        if (answer() == kDeclined) {
            quest_list_collect();
            quest_list_filter();
            quest_list_sort();
            quest_list_window();
            B.event_state = kQuestEvBack;
        } else if (answer() == 0) {
            // The set-up screen opens; the state stays until it closes and the list is built again.
            if (!btl_setup_is_open()) {
                btl_setup_outer = kSetupEnter;
                btl_setup_target_set(B.tab, B.selected);
            }
        } else {
            B.event_state = kQuestEvBack;
        }
        break;
    case kQuestEvBack:
    case kQuestEvMedalBack:
    case kQuestEvTrialBack:
        fade_back(B.event_state + 1);
        break;
    case kQuestEvBackDone:
    case kQuestEvMedalBackDone:
    case kQuestEvTrialBackDone:
        B.event_state = kQuestEvIdle;
        break;
    case kQuestEvMedal:
    case kQuestEvMedalFull:
        play_accept_event();
        event_choice_result = 0;
        event_queue_push(B.event_state == kQuestEvMedal ? kEventMedalHandedIn : kEventMedalHandedInFull);
        B.event_state += 3;
        break;
    case kQuestEvMedalAnswer:
    case kQuestEvMedalFullAnswer:
        if (answer() != 0) {
            quest_complete(B.selected);
            quest_offer_fixed(B.event_state == kQuestEvMedalAnswer && !medal_is_full() ? kMedalQuest : kMedalQuestFull);
            quest_list_rebuild();
        }
        B.event_state = kQuestEvMedalBack;
        break;
    case kQuestEvTrial:
        play_accept_event();
        B.event_state = kQuestEvTrialAnswer;
        break;
    case kQuestEvTrialAnswer:
        if (answer() == 0) quest_accept();
        if (answer() == 0 || answer() == kDeclined) quest_list_rebuild();
        B.event_state = kQuestEvTrialBack;
        break;
    default:
        B.event_state = kQuestEvIdle;
        break;
    }
}

// The set-up screen of the chosen quest, run inside the board.
void setup_step() {
    switch (btl_setup_outer) {
    case kSetupEnter:
        quest_windows_close();
        btl_setup_enter(B.tab);
        btl_setup_outer = kSetupRunning;
        btl_setup_bind_draw();
        scene_fade_req(-1);
        break;
    case kSetupRunning:
        btl_setup_update();
        break;
    default:
        btl_setup_term();
        if (B.tab == kQuestTab) {
            quest_info_close();
            quest_list_rebuild();
        }
        btl_setup_outer = kSetupEnter;
        break;
    }
}

// The command bar's tab buttons.
bool tab_press() {
    const HIT_DATA* it = comk_bar.hit ? hit_current_item(comk_bar.hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return false;
    // The sortie hub's tabs: the treasure-map screen's six.
    const int32_t tab = main_com_to_tab(it->value1);
    if (tab < kTizuTabBattle || tab > kTizuTabLock) return false;
    se_play(SEID_SYS_OK);
    if (tab != B.tab) {
        quest_windows_close();
        quest_board_unload();
        B.tab = tab;
        quest_board_build();
    }
    return true;
}

// The developer's test: every definition offered and a set of generated quests at level 200, ten trials at
// level 10,000; the real level back and the switch off again.
void developer_offers() {
    const int64_t real = plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, kDevLevel);
    for (int32_t d = 1; d < kDefinitions; d++) quest_offer_fixed(d);
    for (int32_t i = 0; i < kDevGenerated; i++) quest_random_generate();
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, kDevTrialLevel);
    for (int32_t i = 0; i < kDevTrials; i++) quest_trial_create(1);
    if (key_hold != 0) quest_check_dump();
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, real);
    sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE] = 0;
    sys_save_write();
}

} // namespace

void quest_enter() {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_NEW_QUEST_MARK, 0);
    if (B.tab == 0) B.tab = kQuestTab;
    quest_board_refresh();
    quest_board_build();
}

void quest_leave() {
    quest_windows_close();
    quest_board_unload();
}

void quest_board_refresh() {
    B.event_state = kQuestEvIdle;
    quest_purge_invalid();
    if (sys_para && dev_test_mode()) developer_offers();
}

void quest_board_build() {
    quest_board_unload();
    quest_offer_limit_break();
    B.bg_tex = tex_load("CID_QUEST_BG");
    B.sort_tex = tex_load("CID_TIZU_SORT_MOJI");
    B.bg = sprite_new_cut(B.bg_tex, 0, 0, picture_width(B.bg_tex), picture_height(B.bg_tex), kBgPriority);
    if (B.bg) B.bg->visible = 1;
    B.built = 1;
    if (B.tab == kQuestTab) quest_list_rebuild();
}

void quest_board_unload() {
    btl_setup_term();
    btl_setup_outer = kSetupEnter;
    spr_release(B.bg);
    B.bg = nullptr;
    tex_release(B.bg_tex);
    tex_release(B.sort_tex);
    B.bg_tex = B.sort_tex = nullptr;
    B.built = 0;
}

void quest_update() {
    if (tutorial_update() != 0) return;
    if (B.event_state == kQuestEvIdle) {
        if (tutorial_check() != 0) return;
        // A sortie comes back here with the scene's input locked; this screen reads the player's input as the field's
        // player phase does, so the castle's and the houses' lists reached from here are not left locked for good.
        main_input_lock = 0;
        if (main_sysbar_click()) return;
        if (tab_press()) return;
    }
    if (btl_setup_is_open()) {
        setup_step();
    } else if (B.event_state != kQuestEvIdle) {
        event_step();
    } else if (B.tab == kQuestTab) {
        quest_list_update();
    }
}

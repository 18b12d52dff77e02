// Stand-ins for the UI toolkit and story presentation: each records its call; the title, gallery, events and
// ending answer as the test script says, through the same requests the real screens make.
#include "ui/ui_services.hpp"

#include <string>

#include "data/save.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "ui/story_services.hpp"

void cgmode_init() {
    stand_in_record("cgmode_init");
}
void cgmode_enter() {
    stand_in_record("cgmode_enter");
}
void cgmode_update() {
    stand_in_record("cgmode_update");
    if (stand_in_script().cgmode_leave) scene_fade_req2(kSceneGalleryEnd);
}
void cgmode_leave() {
    stand_in_record("cgmode_leave");
}
void ending_setup() {
    stand_in_record("ending_setup");
}
int32_t ending_update() {
    stand_in_record("ending_update");
    return stand_in_script().ending_done;
}
void ending_release() {
    stand_in_record("ending_release");
}
void event_fx_update() {
    stand_in_record("event_fx_update");
}
void field_info_load() {
    stand_in_record("field_info_load");
}
void field_info_update() {
    stand_in_record("field_info_update");
}
void field_info_free() {
    stand_in_record("field_info_free");
}
void title_init() {
    stand_in_record("title_init");
}
int32_t title_mode_select() {
    stand_in_record("title_mode_select");
    return 1;
}
void title_update() {
    stand_in_record("title_update");
    int to = stand_in_script().title_leave_to;
    if (to == 0 && (key_trg & 0x11200)) to = stand_in_script().title_confirm_to; // a confirm press chooses
    if (to == -1) {
        game_quit_req = 1;
    } else if (to == kSceneGameStart || to == kSceneGalleryStart) {
        if (to == kSceneGameStart) plat::wr_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE, 0);
        if (to == kSceneGameStart && stand_in_script().title_new_game > 0) {
            // A new game as the title makes it: the slot chosen, the game made there and written.
            const int32_t slot = stand_in_script().title_new_game;
            save_slot_set(slot);
            save_menu_slot = slot;
            save_mode_slot_from_menu();
            save_bind();
            save_new_game(9, 3, "ゆうしゃ");
            save_slot_write();
        }
        scene_fade_req2(to);
    }
}

// The held unit icon, the pop-up label, the drop-target board, the conversation test and the gallery's unlock.
void chr_drag_clear() {
    stand_in_record("chr_drag_clear");
}
void ita_reset() {
    stand_in_record("ita_reset");
}
void wdrop_release() {
    stand_in_record("wdrop_release");
}
void kais_test_enter() {
    stand_in_record("kais_test_enter");
}
void kais_test_update() {
    stand_in_record("kais_test_update");
}
void kais_test_leave() {
    stand_in_record("kais_test_leave");
}
void kais_place(int32_t half) {
    stand_in_record(("kais_place " + std::to_string(half)).c_str());
}
void cg_unlock_all() {
    stand_in_record("cg_unlock_all");
}

// The gallery's flag.
uint8_t cgmode_flag = 0;

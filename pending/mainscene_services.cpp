// Stand-ins for the scene "main": each records its call.
#include "mainscene/main_services.hpp"

#include <string>

#include "pending/call_record.hpp"

int32_t party_state_words[2] = {};

uint32_t cur_item_handle = 0;
uint32_t forge_sel_handle = 0;
uint32_t item_use_count = 1;
uint32_t skill_sel_id = 0;
uint32_t job_sel = 0;
int32_t go_win_purpose = 0;

void go_win_page_calc() {
    stand_in_record("go_win_page_calc");
}

// The character window's pictures, the squad screen and three icon menus.
void go_win_sprites_create() {
    stand_in_record("go_win_sprites_create");
}
void go_win_sprites_release() {
    stand_in_record("go_win_sprites_release");
}
void butai_init() {
    stand_in_record("butai_init");
}
void butai_enter() {
    stand_in_record("butai_enter");
}
void butai_update() {
    stand_in_record("butai_update");
}
void butai_draw() {
    stand_in_record("butai_draw");
}
void butai_leave() {
    stand_in_record("butai_leave");
}
void icon_menu_sort_close() {
    stand_in_record("icon_menu_sort_close");
}
void icon_menu_state_close() {
    stand_in_record("icon_menu_state_close");
}
void icon_menu_group_close() {
    stand_in_record("icon_menu_group_close");
}

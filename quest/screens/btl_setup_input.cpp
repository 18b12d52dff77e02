// The set-up screen's input: the click handler the character window calls every idle frame (a unit picked from a
// cell, a group chosen, the button row, the preview and the target's information window), and the two drags that
// end on the formation cells.
#include "data/chr_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/btl_setup.hpp"
#include "quest/screens/btl_setup_parts.hpp"
#include "quest/screens/quest_board.hpp"
#include "quest/screens/tizu_screen.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

BTL_SETUP_SCREEN& S = btl_setup_screen;

constexpr int32_t kCell = 80;
// The board that takes a unit off the set-up; the castle posts' board lies on the same place and is found first.
constexpr int32_t kBoardPosts = 3, kBoardSetup = 4;

bool pressed() {
    return (key_trg & KEY_CONFIRM) != 0;
}
bool released() {
    return (key_hold & KEY_LBUTTON) == 0;
}

const HIT_DATA* current(WAKU_WINDOW* w) {
    return w && w->hit ? hit_current_item(w->hit) : nullptr;
}

// The drag state of a unit picked from a cell, by purpose.
int32_t cell_drag_state() {
    switch (btl_setup_purpose) {
    case kSortieTizu:
        return 13;
    case kSortieHaken:
        return 15;
    case kSortieTansaku:
        return 17;
    default:
        return 11;
    }
}

void drag_end() {
    go_win_drop_end();
}

// The icon goes back; the character window lets go of it on its next frame.
void drag_back() {
    go_win_drag_state = kGoDragRefused;
    go_win_step = 0;
}

void snap_to(int32_t cell) {
    btl_setup_cell_pos(cell, &chr_drag.icon_x, &chr_drag.icon_y);
}

void pick_from_cell(int32_t cell, uint8_t* u) {
    S.pick_group = btl_setup_group;
    S.pick_slot = cell;
    se_play(SEID_TORU);
    btl_setup_unit_remove(u);
    go_win_lift(u, cell_drag_state());
    btl_setup_info_refresh();
}

void button_press(int32_t button) {
    switch (button) {
    case kSetupBtnHazusu:
        if (btl_setup_group_ready_count(btl_setup_group) == 0) return;
        btl_setup_group_clear();
        se_play(SEID_MA_OK);
        go_win_rows_refresh();
        return;
    case kSetupBtnNot:
        btl_setup_close_request();
        se_play(SEID_SYS_OK);
        return;
    default:
        btl_setup_launch_press(button);
        return;
    }
}

// The drop boards under a released unit; true when the pointer is over one.
bool board_drop(uint8_t* u, bool from_cell) {
    int32_t cx = 0, cy = 0;
    const int32_t target = wdrop_hit(&cx, &cy);
    if (target < 0) return false;
    if (!released()) return true;
    if (target == kBoardSetup || target == kBoardPosts) {
        btl_setup_unit_remove(u);
        drag_end();
        btl_setup_info_refresh();
        se_play(SEID_MA_OK);
        return true;
    }
    if (from_cell) se_play(SEID_SYS_ERR);
    drag_end();
    return true;
}

} // namespace

int32_t btl_setup_cell_at_mouse() {
    for (int32_t cell = 0; cell < kSetupCells; cell++) {
        int32_t x = 0, y = 0;
        btl_setup_cell_pos(cell, &x, &y);
        if (mouse_x >= x && mouse_x < x + kCell && mouse_y >= y && mouse_y < y + kCell) return cell;
    }
    return -1;
}

void btl_setup_click() {
    if (pressed()) {
        const int32_t cell = btl_setup_cell_at_mouse();
        uint8_t* u = cell >= 0 ? btl_setup_slot_unit(btl_setup_group, cell) : nullptr;
        if (u && btl_setup_unit_free(u)) {
            pick_from_cell(cell, u);
            return;
        }
        if (const HIT_DATA* g = current(S.groups)) {
            se_play(SEID_SYS_OK);
            btl_setup_group = g->value1;
            btl_setup_rows_build();
            go_win_rows_refresh();
            btl_setup_info_refresh();
            return;
        }
        if (const HIT_DATA* b = current(S.buttons)) {
            button_press(b->value1);
            return;
        }
    }
    const bool battle = btl_setup_purpose == kSortieQuest || btl_setup_purpose == kSortieTizu;
    if (S.preview_sprite)
        S.preview_sprite->visible =
            battle && ui_mouse_in_rect(kSetupViewX, kSetupViewY, kSetupViewW, kSetupViewH) ? 1 : 0;
    if (equ_win_is_open())
        btl_setup_info_close();
    else
        btl_setup_info_open();
}

void btl_setup_drag_from_list() {
    uint8_t* u = chr_drag.chr;
    if (board_drop(u, false)) return;
    const int32_t cell = btl_setup_cell_at_mouse();
    if (cell >= 0 && btl_setup_can_drop(cell, u)) snap_to(cell);
    if (!released()) return;
    if (cell < 0) return drag_back();
    if (btl_setup_drop(cell, u)) {
        se_play(SEID_OKU);
        drag_end();
    } else {
        se_play(SEID_SYS_ERR);
        drag_back();
    }
}

void btl_setup_drag_from_cell() {
    uint8_t* u = chr_drag.chr;
    if (board_drop(u, true)) return;
    const int32_t cell = btl_setup_cell_at_mouse();
    if (cell >= 0 && btl_setup_can_drop(cell, u)) snap_to(cell);
    if (!released()) return;
    if (cell < 0) {
        // Let go outside the cells: back where it was picked from.
        if (u) formation_slot_set(btl_setup_area, S.pick_group, S.pick_slot, plat::rd_i32(u, CHR::OFF_UNIT_ID));
        se_play(SEID_HANASU);
        drag_end();
        btl_setup_info_refresh();
        return;
    }
    if (btl_setup_drop(cell, u)) {
        se_play(SEID_OKU);
    } else {
        se_play(SEID_SYS_ERR);
    }
    drag_end();
}

void btl_setup_info_open() {
    if (btl_setup_purpose == kSortieQuest)
        quest_info_open(btl_setup_target);
    else
        tizu_info_show_selected();
}

void btl_setup_info_close() {
    if (btl_setup_purpose == kSortieQuest)
        quest_info_close();
    else
        tizu_info_close();
}

// The character selection window's icon menus: their tables, and each built from the current setting.
#include "mainscene/go_win/icon_menus.hpp"

#include <iterator>

#include "battle/scene/btl_scene_services.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Builds the five icon menus from one table: each row of icon_menus gives a menu's window grid,
// its setting in the save record, its values and its place. The shared open function makes the
// window, adds one cell and one sprite per value and draws the current value's icon from a shifted
// source. The handles live in icon_menu_win, indexed like the table, and close destroys and clears
// them. The highlight is fixed when a menu is built, so a changed setting shows only after the
// menu is opened again.
constexpr int32_t kSortValues[] = {0,  1,  21, 20, 3,  4,  5,  6,  7,  8,  9,  10,
                                   11, 12, 13, 14, 15, 16, 17, 18, 19, 26, 24, 27};
constexpr int32_t kGroupValues[] = {0, 1, 2, 3, 4, 5, 6, 9};
constexpr int32_t kStateValues[] = {0, 1, 2, 3, 4, 5};
constexpr int32_t kClassValues[] = {0, 1, 2, 3};
constexpr int32_t kLayoutValues[] = {0, 1};
constexpr int32_t kPriority = 27;
constexpr int32_t kFont = 16;

// The sort order's icons that do not follow the 24-pixel column of their value.
struct SortIcon {
    int32_t value, x, y;
};
constexpr SortIcon kSortIcons[] = {{0, 0, 256},    {1, 24, 256},   {20, 480, 256}, {21, 480, 336},
                                   {24, 408, 336}, {26, 360, 336}, {27, 336, 336}};

// Without a save record the setting reads as 0.
int32_t setting(int32_t menu) {
    return sys_para ? plat::rd_i32(sys_para, icon_menus[menu].setting) : 0;
}

// Clearing the handle keeps a later open or close from destroying the same window twice.
void close(int32_t menu) {
    waku_destroy(icon_menu_win[menu]);
    icon_menu_win[menu] = nullptr;
}

// Starts by closing the old window, so it also serves as a rebuild. If no window can be made, the
// handle stays null.
void open(int32_t menu) {
    close(menu);
    const ICON_MENU& m = icon_menus[menu];
    WAKU_WINDOW* w = waku_cell_window(kFont, m.columns, m.rows, m.chars_per_cell, kPriority, m.grid);
    if (!w) return;
    icon_menu_win[menu] = w;
    const int32_t current = setting(menu);
    for (int32_t n = 0; n < m.count; n++) {
        const int32_t value = m.values[n];
        const ICON_MENU_CELL c = icon_menu_cell(menu, value);
        // The cell carries both its position and its value. They differ in the sort menu, where
        // position 2 holds value 21.
        waku_add_cell(w, n, value, 1, c.w, c.h, icon_menu_item_x(menu, n), m.y);
        SPR_DATA* s = waku_sprite_alloc(w);
        // Without a sprite the cell stays in the menu but has no picture.
        if (!s) continue;
        // A stored setting that is not in the menu's list lights no icon.
        const bool lit = value == current;
        // Group value 3 is cut from (0, 72) and, when current, from (64, 72); state value 2 moves
        // from (48, 416) to (48, 456).
        spr_setup(s, btl_tex_sort_ita, icon_menu_item_x(menu, n), m.y, c.src_x + (lit ? m.hl_x : 0),
                  c.src_y + (lit ? m.hl_y : 0), c.w, c.h, kPriority);
        s->visible = 1;
    }
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
    // These two hold no text: their text texture is let go at once.
    if (menu == kIconState || menu == kIconLayout) {
        // The window and its text sprite both refer to this texture, so both references are
        // cleared along with the release.
        tex_release(w->text_tex);
        w->text_tex = nullptr;
        spr_set_texture(w->text_sprite, nullptr);
    }
}

} // namespace

// The rows must stay in IconMenu order, because the enum value is the index. In each row columns
// times rows equals the number of values: the sort menu has 2 x 12 for 24.
const ICON_MENU icon_menus[kIconMenus] = {
    {"S_CHR", SP::OFF_LIST_SORT_MODE, 342, 30, kSortValues, static_cast<int32_t>(std::size(kSortValues)), 16, 4, 2, 12,
     0, 40},
    {"S_BUTAI", SP::OFF_LIST_GROUP_TAB, 497, 7, kGroupValues, static_cast<int32_t>(std::size(kGroupValues)), 48, 6, 8,
     1, 64, 0},
    {"S_BUTAI", SP::OFF_LIST_STATE_FILTER, 752, 30, kStateValues, static_cast<int32_t>(std::size(kStateValues)), 16, 6,
     6, 1, 0, 40},
    {"S_BUTAI", SP::OFF_LIST_CLASS_FILTER, 366, 7, kClassValues, static_cast<int32_t>(std::size(kClassValues)), 20, 6,
     4, 1, 32, 0},
    {"S_BUTAI", SP::OFF_LIST_LAYOUT_MODE, 873, 30, kLayoutValues, static_cast<int32_t>(std::size(kLayoutValues)), 16, 6,
     2, 1, 0, 40},
};
WAKU_WINDOW* icon_menu_win[kIconMenus] = {};

// Gives the unlit icon; open adds the highlight shift. The value is not checked, so one outside
// the menu's list yields a rectangle outside its icons.
ICON_MENU_CELL icon_menu_cell(int32_t menu, int32_t value) {
    switch (menu) {
    case kIconSort:
        // The exceptions are searched first: value 24 would fall on x 576 by the column rule but
        // is cut from (408, 336).
        for (const SortIcon& i : kSortIcons)
            if (i.value == value) return {16, 34, 0, 0, i.x, i.y};
        return {16, 34, 0, 0, 24 * value, 256};
    case kIconGroup:
        return {48, 17, 0, 0, 0, 24 * value};
    case kIconState:
        return {16, 34, 0, 0, 24 * value, 416};
    case kIconClass:
        return {20, 17, 0, 0, 128, 24 * value};
    default:
        return {16, 34, 0, 0, 216 + 24 * value, 336};
    }
}

// Used for both the cell and its sprite, which keeps the hover area on the picture: sort position
// 3 lies at 342 + 16 x 3 = 390.
int32_t icon_menu_item_x(int32_t menu, int32_t n) {
    return icon_menus[menu].x + icon_menus[menu].step * n;
}

void icon_menu_sort_open() {
    open(kIconSort);
}
void icon_menu_group_open() {
    open(kIconGroup);
}
void icon_menu_state_open() {
    open(kIconState);
}
void icon_menu_class_open() {
    open(kIconClass);
}
void icon_menu_layout_open() {
    open(kIconLayout);
}
void icon_menu_sort_close() {
    close(kIconSort);
}
void icon_menu_group_close() {
    close(kIconGroup);
}
void icon_menu_state_close() {
    close(kIconState);
}
void icon_menu_class_close() {
    close(kIconClass);
}
void icon_menu_layout_close() {
    close(kIconLayout);
}

// Safe to repeat while the menus are open, since each one closes its old window first.
void go_win_icons_open_all() {
    icon_menu_sort_open();
    icon_menu_group_open();
    icon_menu_state_open();
    icon_menu_class_open();
    icon_menu_layout_open();
}

void go_win_icons_close_all() {
    icon_menu_sort_close();
    icon_menu_group_close();
    icon_menu_state_close();
    icon_menu_class_close();
    icon_menu_layout_close();
}

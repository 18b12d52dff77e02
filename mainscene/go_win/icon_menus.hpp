// The five rows of small icons along the top of the character selection window: sort order, group (squad) tab,
// state filter, class filter and layout. Each is a frameless menu window whose items are icons of "CID_SORT_ITA";
// the icon of the current setting is drawn from its highlighted band. The menus show and take hover; the
// window's input stores the chosen value and rebuilds the list.
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

enum IconMenu : int32_t { kIconSort = 0, kIconGroup, kIconState, kIconClass, kIconLayout, kIconMenus };

struct ICON_MENU_CELL {
    int32_t w, h;
    int32_t zero1, zero2;
    int32_t src_x, src_y;
};

struct ICON_MENU {
    const char* grid;
    uint32_t setting; // SYS_PARA offset
    int32_t x, y;
    const int32_t* values;
    int32_t count;
    int32_t step;
    int32_t chars_per_cell, columns, rows;
    int32_t hl_x, hl_y; // the current value's icon is drawn from here on
};
extern const ICON_MENU icon_menus[kIconMenus];
extern WAKU_WINDOW* icon_menu_win[kIconMenus];

// The icon of a value of a menu.
ICON_MENU_CELL icon_menu_cell(int32_t menu, int32_t value);
// The item of a menu at position n lies at (x + step x n, y).
int32_t icon_menu_item_x(int32_t menu, int32_t n);

void icon_menu_sort_open();
void icon_menu_group_open();
void icon_menu_state_open();
void icon_menu_class_open();
void icon_menu_layout_open();
void icon_menu_sort_close();
void icon_menu_group_close();
void icon_menu_state_close();
void icon_menu_class_close();
void icon_menu_layout_close();
void go_win_icons_open_all();
void go_win_icons_close_all();

// The alchemy screen (mode 5): the recipes of the books owned under the category, mark and sort bars, a recipe
// chosen, the question with its quantity, and the items made.
#pragma once
#include <cstdint>

#include "castle/item_marks.hpp"
#include "castle/renkin.hpp"

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kRenkinMemory = 32; // as many marks as a bar holds
static_assert(kRenkinMemory >= kItemMarksMax);
constexpr int32_t kRenkinCategories[8] = {12, 1, 2, 3, 4, 5, 6, 7};
constexpr int32_t kRenkinSorts[3] = {1, 2, 4};

enum RenkinState : int32_t {
    kRenkinList = 0,
    kRenkinPause = 10,
    kRenkinConfirm = 15,
    kRenkinFull = 18,
    kRenkinCount = 30,
    kRenkinMade = 40,
};

struct RENKIN_SCREEN {
    int32_t open;
    int32_t category; // kept for the whole run
    int32_t mark[kRenkinMemory];
    int32_t first[kRenkinMemory];
    int32_t sort;
    int32_t quantity;
    uint32_t hovered;
    int32_t state;
    int32_t mark_count; // marks of the current category's bar
    int32_t marks[kRenkinMemory];
    SPR_DATA* bg;
    TEX_DATA* bg_tex;
    TEX_DATA* sort_tex; // CID_SHOP_SORT_MOJI
    SPR_DATA* highlight;
    WAKU_WINDOW* confirm;
    WAKU_WINDOW* count_win;
    WAKU_WINDOW* info;
    int32_t count_rows[16];
    int32_t count_row_count;
};
extern RENKIN_SCREEN renkin_screen;

// The three bars, the list window with its scroll bar, and the whole screen rebuilt.
void renkin_bars_build();
void renkin_list_build();
void renkin_refresh();
// The dialogs: the confirmation window for the current recipe and quantity, the quantity choices, its window.
void renkin_confirm_open();
void renkin_confirm_close();
int32_t renkin_count_max();
int32_t renkin_count_choices(int32_t largest, int32_t* out);
void renkin_count_open();
void renkin_count_close();
void renkin_update();
// One frame of the dialog states (15, 18, 30, 40).
void renkin_dialog_update();

// How the treasure-map screen sees a map on each of its tabs: whether a row can be picked or shows grey, whether it
// shows as cleared, which filters let it through, its sort keys and the grade of a drop chance; and the warnings of
// a full map bag.
#pragma once
#include <cstdint>

// The map screen's tabs (MAIN_TAB ids).
constexpr int32_t kTizuTabBattle = 54, kTizuTabHaken = 55, kTizuTabTansaku = 56, kTizuTabFusion = 57, kTizuTabSale = 66,
                  kTizuTabLock = 67;
constexpr int32_t kTizuSortKeys = 10;
// The sort keys the sort row offers, in its order.
extern const int32_t tizu_sort_key_ids[kTizuSortKeys];
// The maps of one kind that fill the bag.
constexpr int32_t kTizuBagFull = 100;

// The flag bit a tab shows "クリア済" for (the fusion tab: any of bits 0-2).
uint8_t tizu_tab_clear_bits(int32_t tab);
bool tizu_row_cleared(const uint8_t* rec, int32_t tab);
// The row may be confirmed on the tab (the fusion tab's second pick: not the first and not locked).
bool tizu_row_pickable(const uint8_t* rec, int32_t tab, int32_t first_pick);
// The row shows grey: it cannot be picked, or the tab has its own reason (a locked map as a second pick, a map
// marked for sale or locked on the sale tab, a locked map on the lock tab).
bool tizu_row_greyed(const uint8_t* rec, int32_t tab, int32_t first_pick);
// Kind filter 0 all, 1 treasure maps, 2 demon-king maps; clear filter 0 all, 1 not cleared, 2 cleared (by the
// tab's bits); star filter 0 all, 1-4 for 0-3 stars.
bool tizu_filter_pass(const uint8_t* rec, int32_t tab, int32_t kind_filter, int32_t clear_filter, int32_t star_filter);
// The 64-bit sort key (the list is sorted largest first); key 11 is compared unsigned.
int64_t tizu_sort_key(const uint8_t* rec, int32_t key, int32_t position);
// What a row says on the right by the map's status: cleared or new while idle, else what it is doing and the three
// clocks it has left (a static buffer the next call overwrites).
const char* tizu_status_text(const uint8_t* rec, int32_t tab);
// The words of a drop chance's grade: "出ない" ... "超出やすい".
const char* tizu_drop_grade(int32_t chance);

// The bag-full warning that is due (1 treasure maps, 2 demon-king maps, 0 none); its flag is set as it is given.
int32_t tizu_full_warning();
// A flag is cleared again while its kind holds fewer maps than a full bag.
void tizu_full_flags_refresh();

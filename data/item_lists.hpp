// Item display lists: the bag's handles grouped into rows (one row per unforged item id with its count, each forged
// instance a row of its own) and sorted by a screen's sort mode; and the best shop equipment for a unit kind.
#pragma once
#include <cstdint>

constexpr int32_t kItemViewMax = 12000;

struct ITEM_VIEW_ROW {
    int32_t index; // of its handle in the list's handles
    uint16_t count;
};
struct ITEM_VIEW_SORTED {
    uint32_t handle;
    uint16_t count;
};
struct ITEM_VIEW_LIST {
    uint32_t handles[kItemViewMax];
    int32_t handle_count;
    ITEM_VIEW_ROW rows[kItemViewMax];
    int32_t row_count;
    // What vitem_list_sort leaves for the screens.
    ITEM_VIEW_SORTED sorted[kItemViewMax];
    int32_t sorted_count;
};
extern ITEM_VIEW_LIST vitem_list;

// Groups the handles into rows (handles past kItemViewMax are left out).
void vitem_list_build(const uint32_t* handles, int32_t n);
// The rows in the order of the sort mode, the take-off entry first; worn items are left out.
void vitem_list_sort(int32_t mode);

// The best equipment of an equip group that a unit of the kind may wear from the shop lineup of the level;
// 0 when none.
int32_t shop_best_equip(int32_t kind, int32_t group, int64_t level);

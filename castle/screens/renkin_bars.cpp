// The alchemy screen's copies of the filter bars: category, mark and sort buttons cut from their sheets into the
// shared bar slots, left edge at x 303.
#include "castle/castle_services.hpp"
#include "castle/item_marks.hpp"
#include "castle/screens/renkin_screen.hpp"
#include "ui/slots/list_slots.hpp"

namespace {

RENKIN_SCREEN& R = renkin_screen;
constexpr int32_t kLeft = 303, kBarPriority = 27;
constexpr int32_t kCatW = 48, kCatH = 17, kCatY = 5, kCatSelected = 64;
constexpr int32_t kMarkSize = 20, kMarkY = 28, kMarkSelected = 256;
constexpr int32_t kSortW = 64, kSortH = 17, kSortY = 55, kSortX = 128, kSortSelected = 224;
constexpr int32_t kRowStep = 24;
constexpr int32_t kAnyMarkX = 120, kAnyMarkY = 120;

} // namespace

// Each bar is begun with its button count, filled and ended in the same way, and a bar that could
// not be begun has its loop skipped. The second value of each SLOT_BUTTON, 0, 1 or 2, is the bar's
// number, by which bars_input tells category, mark and sort clicks apart.
void renkin_bars_build() {
    TEX_DATA* sheet = R.sort_tex;
    WAKU_WINDOW* w = slot_bar_begin(shop_cat_bar_win, "S_CHR", 8, kBarPriority);
    // The button's place follows i but its picture follows the category value: category 12 comes
    // first, at x 303, with its picture at y 288 of the sheet.
    for (int32_t i = 0; w && i < 8; i++) {
        const int32_t v = kRenkinCategories[i];
        const SLOT_BUTTON b{v,           0, kLeft + kCatW * i, kCatY, kCatW, kCatH, v == R.category ? kCatSelected : 0,
                            kRowStep * v};
        slot_bar_button(w, i, b, sheet);
    }
    slot_bar_end(w);

    // Fetched again for the current category before the bar is made; bars_input steps through the
    // same R.marks, and list_state picks its page size by the count.
    R.mark_count = item_mark_list(R.category, true, R.marks);
    const int32_t cur = R.mark[R.category % kRenkinMemory];
    w = slot_bar_begin(shop_mark_bar_win, "S_MARK", R.mark_count, kBarPriority);
    for (int32_t i = 0; w && i < R.mark_count; i++) {
        const int32_t m = R.marks[i];
        // The sheet holds eight marks to a row of 20-pixel cells: mark 10 lies at x 40, y 20, and
        // in its selected look at x 296.
        const int32_t sx = m == kRenkinMarkAny ? kAnyMarkX : (m % 8) * kMarkSize;
        const int32_t sy = m == kRenkinMarkAny ? kAnyMarkY : (m / 8) * kMarkSize;
        const SLOT_BUTTON b{
            m, 1, kLeft + kMarkSize * i, kMarkY, kMarkSize, kMarkSize, sx + (m == cur ? kMarkSelected : 0), sy};
        slot_bar_button(w, i, b, shop_tex[0]);
    }
    slot_bar_end(w);

    w = slot_bar_begin(shop_sort_bar_win, "S_CHR", 3, kBarPriority);
    for (int32_t i = 0; w && i < 3; i++) {
        const int32_t v = kRenkinSorts[i];
        const SLOT_BUTTON b{
            v, 2, kLeft + kSortW * i, kSortY, kSortW, kSortH, v == R.sort ? kSortSelected : kSortX, kRowStep * v};
        slot_bar_button(w, i, b, sheet);
    }
    slot_bar_end(w);
}

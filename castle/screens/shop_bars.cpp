// The shop's copy of the item filter bars (category, mark and sort, in the shared bar slots), the highlight over
// the hovered button, the list's scroll bar and the row highlight of its list.
#include <algorithm>

#include "castle/screens/shop.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "shell/common/log.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Builds the filter bars, the list's scroll bar and the row band for the page in S.page, and
// applies what is chosen on the bars. Each bar button carries its value and its bar kind;
// shop_bar_highlight returns the hovered one, and the frame code passes its value to the matching
// select function. That function stores the choice in the page's SHOP_VIEW and rebuilds the page,
// so the view is the only place where a selection lives.
SHOP& S = shop;

constexpr int32_t kBarX = 366, kBarPriority = 27;
constexpr int32_t kCatY = 5, kCatW = 48, kCatH = 17, kCatSelectedX = 64, kCatAllY = 288;
constexpr int32_t kMarkY = 28, kMarkSize = 20, kMarksPerRow = 8, kMarkSelectedShift = 256;
constexpr int32_t kSortY = 55, kSortW = 64, kSortH = 17, kSortX = 128, kSortSelectedX = 224;
// Rows on the button sheet are 24 apart although a button is only 17 high.
constexpr int32_t kSheetRow = 24;
constexpr int32_t kListBarX = 940, kListBarY = 77, kListBarLength = 418, kListBarPage = 23, kListBarRange = 15;
constexpr int32_t kRowBandPriority = 29;
constexpr uint32_t kRowBandColour = 0x60FFFFFF;
constexpr int32_t kRowBandW = 606, kRowBandKaitoriW = 620, kRowBandH = 18, kRowBandIn = 2;

// Bar kinds, the buttons' second value.
constexpr int32_t kBarCategory = 0, kBarMark = 1, kBarSort = 2;

// The frame code keeps its own copy of this order for the category keys; the two have to stay
// equal.
constexpr int32_t kCategories[] = {12, 1, 2, 3, 4, 5, 6};
// The lengths of these three arrays are written out again in shop_sort_values and must be changed
// together.
constexpr int32_t kSortsBuy[] = {1, 2, 4, 16};
constexpr int32_t kSortsSell[] = {2, 4, 17};
constexpr int32_t kSortsKaitori[] = {2, 4};

// Keeps the index within the 32 remembered categories: 12 stays 12, while 33 would share slot 1.
int32_t slot(int32_t category) {
    return category & (kShopMemory - 1);
}

// Writes into the view itself, because the scroll page size and the mark key read the list and its
// count later.
void marks_refresh(SHOP_VIEW& v) {
    v.mark_count = item_mark_list(v.category, false, v.marks);
}

void rebuild_page() {
    shop_page_build(S.page);
}

} // namespace

// Hands out a pointer to a constant array, which the caller only reads; any page other than buy or
// sell gets the buy-back list.
int32_t shop_sort_values(int32_t page, const int32_t** values) {
    switch (page) {
    case kShopPageBuy:
        *values = kSortsBuy;
        return 4;
    case kShopPageSell:
        *values = kSortsSell;
        return 3;
    default:
        *values = kSortsKaitori;
        return 2;
    }
}

void shop_cat_bar_build() {
    const SHOP_VIEW& v = S.view[S.page];
    WAKU_WINDOW* w = slot_bar_begin(shop_cat_bar_win, "S_CHR", 7, kBarPriority);
    for (int32_t i = 0; w && i < 7; i++) {
        const int32_t c = kCategories[i];
        // For i = 2 the category is 2, so the button sits at x 366 + 96 = 462 and is cut from
        // sheet row y 48. The selected look is 64 pixels to the right.
        const SLOT_BUTTON b{c,
                            kBarCategory,
                            kBarX + kCatW * i,
                            kCatY,
                            kCatW,
                            kCatH,
                            c == v.category ? kCatSelectedX : 0,
                            c == 12 ? kCatAllY : kSheetRow * c};
        slot_bar_button(w, i, b, shop_tex[1]);
    }
    slot_bar_end(w);
}

void shop_mark_bar_build() {
    SHOP_VIEW& v = S.view[S.page];
    // Has to come first, since the bar is sized by the count it sets.
    marks_refresh(v);
    const int32_t current = v.mark[slot(v.category)];
    WAKU_WINDOW* w = slot_bar_begin(shop_mark_bar_win, "S_MARK", v.mark_count, kBarPriority);
    for (int32_t i = 0; w && i < v.mark_count; i++) {
        const int32_t m = v.marks[i];
        // Icons lie eight to a row: mark 11 is column 3, row 1, cut from x 60, y 20, or from x 316
        // when it is the current mark.
        const SLOT_BUTTON b{m,
                            kBarMark,
                            kBarX + kMarkSize * i,
                            kMarkY,
                            kMarkSize,
                            kMarkSize,
                            (m % kMarksPerRow) * kMarkSize + (m == current ? kMarkSelectedShift : 0),
                            (m / kMarksPerRow) * kMarkSize};
        slot_bar_button(w, i, b, shop_tex[0]);
    }
    slot_bar_end(w);
}

void shop_sort_bar_build() {
    const SHOP_VIEW& v = S.view[S.page];
    const int32_t* sorts = nullptr;
    const int32_t n = shop_sort_values(S.page, &sorts);
    WAKU_WINDOW* w = slot_bar_begin(shop_sort_bar_win, "S_CHR", n, kBarPriority);
    for (int32_t i = 0; w && i < n; i++) {
        // The place on screen follows the index but the picture follows the sort value, so mode 16
        // is cut from y 384 wherever it stands in the bar.
        const SLOT_BUTTON b{sorts[i],
                            kBarSort,
                            kBarX + kSortW * i,
                            kSortY,
                            kSortW,
                            kSortH,
                            sorts[i] == v.sort ? kSortSelectedX : kSortX,
                            kSheetRow * sorts[i]};
        slot_bar_button(w, i, b, shop_tex[1]);
    }
    slot_bar_end(w);
}

void shop_bars_close() {
    shop_cat_bar_close();
    shop_mark_bar_close();
    shop_sort_bar_close();
}

// The button returned is told apart by its value2, not by the bar it came from.
const HIT_DATA* shop_bar_highlight() {
    WAKU_WINDOW* const bars[] = {shop_cat_bar_win, shop_mark_bar_win, shop_sort_bar_win};
    return slot_bars_hover(S.highlight, bars, 3);
}

void shop_list_bar_build() {
    const SHOP_VIEW& v = S.view[S.page];
    // The number of first rows the list can start at, at least one: 23 rows or fewer give 1, 24
    // give 2, 100 give 78.
    const int32_t steps = std::max(S.rows - (kListBarPage - 1), 1);
    const int32_t first = v.first[slot(v.category)];
    SCROLL_BAR* bar = quest_list_scrollbar_take(kListBarPage, steps, kListBarX, kListBarY, kListBarLength, first);
    // Logs the bar's place in the pool counted from 1, with 0 for no bar.
    log_txt_printf("sklmake_coin_sel_on_list_bar a %x\n", bar ? static_cast<unsigned>(bar - bar_pool) + 1u : 0u);
    log_txt_printf("sklmake_coin_sel_on_list_bar b %d %d\n", steps, first);
    if (!bar) return;
    bar_set_range(bar, kListBarRange, steps);
    bar_redraw(bar);
}

void shop_list_bar_close() {
    quest_list_scrollbar_close();
}

void shop_row_hover(HIT_DATA* item, int32_t entered) {
    if (!item || !S.row_band) return;
    // Leaving a row only hides the band; the hovered value and the remembered focus row stay.
    if (!entered) {
        S.row_band->visible = 0;
        return;
    }
    const int32_t w = S.page == kShopPageKaitori ? kRowBandKaitoriW : kRowBandW;
    // A copy, so that fitting the band does not change the row's own hit area.
    HIT_DATA band = *item;
    band.x += kRowBandIn;
    band.w = w;
    band.h = kRowBandH;
    slot_hover_frame(S.row_band, &band, kRowBandPriority, kRowBandColour);
    // value1 identifies the row's entry, while value3 is the row index kept as the keyboard focus.
    // The buy-back page shares the buy page's focus.
    S.hovered = static_cast<uint32_t>(item->value1);
    (S.page == kShopPageSell ? shop_focus_sell : shop_focus_buy) = item->value3;
}

// The mark is kept per category, so the new category comes up with the mark it last had.
void shop_category_select(int32_t category) {
    SHOP_VIEW& v = S.view[S.page];
    v.category = category;
    rebuild_page();
}

void shop_mark_select(int32_t mark) {
    SHOP_VIEW& v = S.view[S.page];
    v.mark[slot(v.category)] = mark;
    rebuild_page();
}

// Unlike the mark, the sort mode holds for the whole page across its categories.
void shop_sort_select(int32_t mode) {
    S.view[S.page].sort = mode;
    rebuild_page();
}

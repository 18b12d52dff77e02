// The alchemy screen's copies of the filter bars: category, mark and sort buttons cut from their sheets into the
// shared bar slots, left edge at x 303.
#include <algorithm>
#include <iterator>

#include "castle/castle_services.hpp"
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

// The marks after "any" by category; category 12 takes those of 1 to 6, and on this screen category 7 and 12 end
// with the alchemy-only mark 41.
constexpr int32_t kMarks1[] = {1, 2, 5, 14, 8, 9, 10, 17, 12, 16, 15, 18};
constexpr int32_t kMarks2[] = {20, 21, 22, 23, 24, 28};
constexpr int32_t kMarks3[] = {29, 30};
constexpr int32_t kMarks4[] = {33, 34, 35, 36};
constexpr int32_t kMarks5[] = {39};
constexpr int32_t kMarks6[] = {40, 42};
constexpr int32_t kAlchemyMark = 41;

template <size_t N> void append(const int32_t (&marks)[N], int32_t* out, int32_t& n) {
    for (int32_t m : marks)
        if (n < kRenkinMemory) out[n++] = m;
}

} // namespace

int32_t renkin_mark_list(int32_t category, int32_t* out) {
    int32_t n = 0;
    out[n++] = kRenkinMarkAny;
    if (category == 1 || category == 12) append(kMarks1, out, n);
    if (category == 2 || category == 12) append(kMarks2, out, n);
    if (category == 3 || category == 12) append(kMarks3, out, n);
    if (category == 4 || category == 12) append(kMarks4, out, n);
    if (category == 5 || category == 12) append(kMarks5, out, n);
    if (category == 6 || category == 12) append(kMarks6, out, n);
    if (category == 7 || category == 12) out[n++] = kAlchemyMark;
    return n;
}

void renkin_bars_build() {
    TEX_DATA* sheet = R.sort_tex;
    WAKU_WINDOW* w = slot_bar_begin(shop_cat_bar_win, "S_CHR", 8, kBarPriority);
    for (int32_t i = 0; w && i < 8; i++) {
        const int32_t v = kRenkinCategories[i];
        const SLOT_BUTTON b{v,           0, kLeft + kCatW * i, kCatY, kCatW, kCatH, v == R.category ? kCatSelected : 0,
                            kRowStep * v};
        slot_bar_button(w, i, b, sheet);
    }
    slot_bar_end(w);

    R.mark_count = renkin_mark_list(R.category, R.marks);
    const int32_t cur = R.mark[R.category % kRenkinMemory];
    w = slot_bar_begin(shop_mark_bar_win, "S_MARK", R.mark_count, kBarPriority);
    for (int32_t i = 0; w && i < R.mark_count; i++) {
        const int32_t m = R.marks[i];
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

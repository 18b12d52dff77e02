// The item collection, its counts and percentage, and the item list by category.
#include "mainscene/item_book.hpp"

#include <cstring>

#include "data/item.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unlocks.hpp"
#include "mainscene/etc_list.hpp"
#include "quest/item_lists.hpp"
#include "ui/toolkit/waku_window.hpp"

// Works out which items count towards the collection, how many of them the save has obtained, and
// shows them by category. item_collect_flags must run before the counts mean anything: it fills
// this table and the total, which item_owned_count and item_book_percent then read. The list
// screen does not use the table; it gathers the hovered category anew and applies the same
// collectable test. Both paths fill the shared item_cand, so each call replaces the candidates of
// the one before.
uint8_t item_collect_set[kItemBookIds];

namespace {

int32_t collect_total = 0;
// Every rank band of every named list.
constexpr int32_t kBandFirst = 0, kBandLast = 34;

// The random reward map and the special maps are made, not collected.
bool collectable(int32_t id) {
    // The upper bound also protects item_collect_set, which is indexed with ids that passed this
    // test.
    return id > 0 && id < kItemBookIds && id != 2337 && !(id >= 2354 && id <= 2361);
}

bool obtained(int32_t id) {
    return sys_para && sys_para[SP::OFF_ITEM_OBTAINED + id] != 0;
}

struct ItemRow {
    int32_t category;
    const char* name;
};
// The order here is the order on screen and does not follow the category numbers throughout: 42
// stands before 41.
constexpr ItemRow kRows[] = {
    {1, "短剣"},    {2, "剣"},     {5, "槍"},     {8, "斧"},      {9, "金槌"},   {10, "爪"},    {12, "ブーメラン"},
    {14, "棍棒"},   {15, "扇"},    {16, "鞭"},    {17, "杖"},     {18, "弓"},    {20, "服"},    {21, "ローブ"},
    {22, "マント"}, {23, "軽鎧Ⅰ"}, {24, "重鎧Ⅱ"}, {28, "女服"},   {29, "軽盾Ⅰ"}, {30, "重盾Ⅱ"}, {33, "飾り"},
    {34, "帽子"},   {35, "兜Ⅰ"},   {36, "兜Ⅱ"},   {39, "装飾品"}, {40, "道具"},  {42, "素材"},  {41, "大事"},
};
constexpr int32_t kRowCount = sizeof kRows / sizeof kRows[0];
static_assert(kRowCount == 28);
constexpr int32_t kColumnItems = 32;

// Runs as the callback of etc_list_track. A negative category leaves the window empty.
void etc_item_info_show(int32_t category) {
    WAKU_WINDOW* w = etc_info_window;
    if (!w) return;
    waku_text_clear(w);
    if (category < 0) return;
    item_list_collect(-1, kBandFirst, kBandLast, -1, category, 0);
    const bool names = prog_over_100();
    int32_t shown = 0;
    for (int32_t k = 0; k < item_cand.count; k++) {
        const int32_t id = item_cand.ids[k];
        if (!collectable(id)) continue;
        // Fills downwards, then to the right: the item with shown 33 goes to column 1, row 1, at x
        // 252, y 28. Skipped ids leave no gap.
        const int32_t x = 12 + 240 * (shown / kColumnItems), y = 8 + 20 * (shown % kColumnItems);
        waku_text_fit_on(220);
        if (obtained(id)) {
            waku_text_color_reset();
            waku_print(w, x, y, item_name(id));
        } else {
            waku_text_color(128, 128, 128, 255);
            // Items not yet obtained are grey, and their names stay masked until prog_over_100
            // holds.
            waku_print(w, x, y, names ? item_name(id) : "？？？？？");
        }
        waku_text_fit_off();
        shown++;
    }
    waku_text_color_reset();
}

} // namespace

void item_collect_flags() {
    std::memset(item_collect_set, 0, sizeof item_collect_set);
    collect_total = 0;
    item_list_collect(-1, kBandFirst, kBandLast, -1, -1, 0);
    for (int32_t k = 0; k < item_cand.count; k++) {
        const int32_t id = item_cand.ids[k];
        // An item found in several lists or bands is counted once.
        if (!collectable(id) || item_collect_set[id]) continue;
        item_collect_set[id] = 1;
        collect_total++;
    }
}

int32_t item_collect_total() {
    return collect_total;
}

int32_t item_owned_count() {
    int32_t n = 0;
    // Obtained items that are not collectable are left out, so the count cannot pass the total.
    for (int32_t id = 0; id < kItemBookIds; id++) n += item_collect_set[id] && obtained(id);
    return n;
}

int32_t item_book_percent() {
    // Nothing collectable (a data set without named lists) reads as nothing done.
    if (collect_total <= 0) return 0;
    const int32_t owned = item_owned_count();
    // The division rounds down, so 100 needs every item; 3 of 1000 gives 0 and is lifted to 1.
    const int32_t pct = owned * 100 / collect_total;
    return pct == 0 && owned > 0 ? 1 : pct;
}

void etc_item_open() {
    etc_list_reset(30);
    int32_t values[kRowCount];
    char labels[kRowCount][64];
    const char* label_of[kRowCount];
    for (int32_t r = 0; r < kRowCount; r++) {
        values[r] = kRows[r].category;
        // strcat needs a terminated string to append to. Icon text and name together must fit in
        // 64 bytes.
        labels[r][0] = 0;
        std::strcat(labels[r], item_icon_text(kRows[r].category));
        std::strcat(labels[r], kRows[r].name);
        label_of[r] = labels[r];
    }
    etc_side_list_open("アイテム一覧", kRowCount, 10, values, label_of);
    etc_info_open(768, 656, 460, 16, 49);
}

// The information window is freed here, once tracking reports the end.
int32_t etc_item_update() {
    if (!etc_list_track(etc_item_info_show)) return 0;
    etc_window_free(etc_info_window);
    return 1;
}

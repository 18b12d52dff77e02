// The shop's page lists: what each page lists, the list window in the shared list slot with its rows, and the
// information window of the hovered item.
#include <algorithm>
#include <cstring>

#include "castle/kaitori.hpp"
#include "castle/screens/shop.hpp"
#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/item_lists.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Fills the shop's list window for the buy, sell and buy-back pages, and the small window
// describing the current row's item. shop_page_build sets S.page, gathers that page's rows into
// S.list or the sorted vitem_list, stores their number in S.rows and then has the window and its
// scroll bar drawn. The row helpers go by S.page, so the page must be set and its rows collected
// before drawing. shop_info_update can be called repeatedly: it compares item handles and rebuilds
// its window only on a change.
SHOP& S = shop;

constexpr int32_t kListX = 320, kListW = 640, kListH = 576, kListPriority = 26, kListFont = 20;
// Row 22, the last one shown, starts at 78 + 18 * 22 = 474 and is 20 high, so it ends at 494,
// exactly where the information window begins. A change to the row count or step has to move
// kInfoY too.
constexpr int32_t kRowX = 4, kRowY = 78, kRowStep = 18, kRowW = 460, kRowH = 20, kRowsShown = 23;
constexpr int32_t kNameX = kRowX + 20, kNameFit = 320;
constexpr int32_t kPriceX = kNameX + 392, kPriceFit = 112, kCountX = kPriceX + 128, kCountFit = 64;
// The buy-back rows are as high as their step, so that no two of them share a pixel.
constexpr int32_t kKaitoriRowW = 620, kKaitoriRowH = kRowStep, kKaitoriLabelX = kRowX + 548, kKaitoriLabelW = 64,
                  kKaitoriLabelH = 18;
constexpr int32_t kInfoX = 320, kInfoY = 494, kInfoW = 530, kInfoH = 80, kInfoPriority = 37, kInfoFont = 16;
constexpr int32_t kInfoNameFit = 260, kInfoTextFit = 760, kInfoChars = 38;

struct Rgba {
    uint8_t r, g, b, a;
};
constexpr Rgba kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kDark{32, 32, 32, 255}, kGreen{32, 255, 32, 255};

int32_t slot(int32_t category) {
    return category & (kShopMemory - 1);
}

// The sell page reads the sorted copy, not S.sell, because sorting happens in vitem_list. The row
// is not checked here, so callers keep it within 0 to S.rows - 1.
uint32_t row_handle(int32_t row) {
    if (S.page == kShopPageSell) return vitem_list.sorted[row].handle;
    return S.list[row].handle;
}

int32_t row_item(int32_t row) {
    const uint8_t* r = bag_handle_resolve(row_handle(row));
    return r ? inst_item_id(r) : 0;
}

bool key_item_held(int32_t id) {
    return item_is_type7(id) && bag_stack_count(id) > 0;
}

void kaitori_rows_draw(WIN_DATA*, WAKU_WINDOW*) {
    const int32_t first = S.view[S.page].first[slot(S.view[S.page].category)];
    const int32_t shown = std::clamp(S.rows - first, 0, kRowsShown);
    for (int32_t i = 0; i < shown; i++) {
        const int32_t y = kRowY + kRowStep * i;
        // The shade follows the list position, not the window row, so a stripe moves with its
        // item: with first at 3, window row 0 is odd and gets 64.
        const uint8_t grey = (first + i) % 2 ? 64 : 32;
        sprite_draw_rect(kRowX, y, kKaitoriRowW, kKaitoriRowH, grey, grey, grey, 255);
        const bool marked = kaitori_is_marked(row_item(first + i));
        sprite_draw_part(shop_tex[2], 0, marked ? 0 : kKaitoriLabelH, kKaitoriLabelW, kKaitoriLabelH, kKaitoriLabelX,
                         y);
    }
}

// The fit width is switched off after each print so that it does not squeeze later text. The
// colour stays set, which is why shop_list_rows resets it after the last row.
void print(WAKU_WINDOW* w, int32_t x, int32_t y, int32_t fit, const Rgba& c, const char* text) {
    waku_text_color(c.r, c.g, c.b, c.a);
    waku_text_fit_on(fit);
    waku_print(w, x, y, text);
    waku_text_fit_off();
}

// One row of the buy, sell or buy-back list at list position `index`, drawn as row i of the window.
void row_add(WAKU_WINDOW* w, int32_t i, int32_t index) {
    const uint32_t handle = row_handle(index);
    const int32_t id = row_item(index);
    const int32_t y = kRowY + kRowStep * i;
    // Without save data the gold counts as 0, so buy rows with a price turn red unless they are
    // held key items.
    const int64_t gold = sys_para ? plat::rd_i64(sys_para, SP::OFF_GOLD) : 0;
    bool enabled = true;
    Rgba colour = kWhite;
    int64_t price = 0;
    int32_t count = 0;
    switch (S.page) {
    case kShopPageBuy:
        price = S.list[index].price;
        count = bag_count_of(id);
        // Tested before the gold, so a key item already held is dark with price 0 even when the
        // player could not have paid for it.
        if (key_item_held(id)) {
            enabled = false, colour = kDark, price = 0;
        } else if (gold < price) {
            enabled = false, colour = kRed;
        }
        break;
    case kShopPageSell:
        price = bag_sell_price(handle);
        count = vitem_list.sorted[index].count;
        break;
    default:
        if (key_item_held(id))
            enabled = false, colour = kDark;
        else if (kaitori_is_marked(id))
            colour = kGreen;
        break;
    }
    const bool kaitori = S.page == kShopPageKaitori;
    waku_add_cell_ex(w, i, static_cast<int32_t>(handle), enabled ? 1 : 0, index, kaitori ? kKaitoriRowW : kRowW,
                     kaitori ? kKaitoriRowH : kRowH, kRowX, y);
    print(w, kNameX, y, kNameFit, colour, bag_item_name(handle));
    if (kaitori) return;
    char text[64] = "";
    sjis_cat_num64(text, price, 6);
    std::strcat(text, "Ｇ");
    print(w, kPriceX, y, kPriceFit, colour, text);
    text[0] = 0;
    sjis_cat_num(text, count, 3);
    std::strcat(text, "コ");
    print(w, kCountX, y, kCountFit, colour, text);
}

void collect(int32_t page) {
    SHOP_VIEW& v = S.view[page];
    const int32_t mark = v.mark[slot(v.category)];
    switch (page) {
    case kShopPageBuy:
        shop_lineup_build();
        S.list_count = shop_buy_filter(v.category, mark, S.list);
        shop_buy_sort(S.list, S.list_count, v.sort);
        S.rows = S.list_count;
        break;
    case kShopPageSell:
        S.sell_count = shop_sell_list_collect(v.category, mark, S.sell);
        vitem_list_build(S.sell, S.sell_count);
        vitem_list_sort(v.sort);
        // Counted from sorted_count, not S.sell_count, as row_handle and row_add index
        // vitem_list.sorted.
        S.rows = vitem_list.sorted_count;
        break;
    default:
        shop_kaitori_lineup_build();
        // The buy-back page shares S.list and the filter with the buy page; the lineup built
        // before and the sort after are what differ.
        S.list_count = shop_buy_filter(v.category, mark, S.list);
        shop_kaitori_sort(S.list, S.list_count, v.sort);
        S.rows = S.list_count;
        break;
    }
}

} // namespace

void shop_page_build(int32_t page) {
    S.page = page;
    collect(page);
    shop_list_window();
}

void shop_list_window() {
    // The rows go first because shop_list_rows may set the first row back to 0, and the bar has to
    // be built on the settled value.
    shop_list_rows();
    shop_list_bar_build();
}

void shop_list_rows() {
    SHOP_VIEW& v = S.view[S.page];
    shop_cat_bar_build();
    shop_mark_bar_build();
    shop_sort_bar_build();
    int32_t& first = v.first[slot(v.category)];
    // The number of valid first rows: 30 rows give 30 - 22 = 8, so first runs from 0 to 7, and 7
    // shows rows 7 to 29. Lists of 23 rows or fewer give 1, and a position left over from a longer
    // list falls back to 0.
    const int32_t steps = std::max(S.rows - (kRowsShown - 1), 1);
    if (first < 0 || first >= steps) first = 0;
    const int32_t shown = std::clamp(S.rows - first, 0, kRowsShown);
    // An empty list still opens its window, with room asked for one row and no cells added.
    WAKU_WINDOW* w = sakaba_list_begin(kListW, kListH, kListFont, std::max(shown, 1), "CID_SHOP_WIN_BG", kListPriority,
                                       S.page == kShopPageKaitori ? kaitori_rows_draw : nullptr);
    if (w) {
        waku_set_pos(w, kListX, 0);
        w->cursor_off = 1;
        if (w->hit) w->hit->callback = shop_row_hover;
        for (int32_t i = 0; i < shown; i++) row_add(w, i, first + i);
        waku_text_color_reset();
        waku_items_end(w);
        waku_show(w);
    }
    if (S.row_band) S.row_band->visible = 0;
    if (w && w->hit && key_kbd_mode == 1) {
        hit_select_by_value3(w->hit, S.page == kShopPageSell ? shop_focus_sell : shop_focus_buy);
        hit_focus(w->hit);
    }
}

void shop_page_close() {
    shop_info_close();
    shop_bars_close();
    sakaba_list_close();
    shop_list_bar_close();
    if (S.highlight) S.highlight->visible = 0;
    if (S.row_band) S.row_band->visible = 0;
    S.hovered = 0;
}

const HIT_DATA* shop_row_current() {
    return sakaba_list_win && sakaba_list_win->hit ? hit_current_item(sakaba_list_win->hit) : nullptr;
}

int32_t shop_row_count(int32_t row) {
    if (row < 0 || row >= S.rows) return 0;
    return S.page == kShopPageSell ? vitem_list.sorted[row].count : bag_count_of(row_item(row));
}

void shop_info_close() {
    if (S.info) {
        waku_hide(S.info);
        waku_destroy(S.info);
    }
    S.info = nullptr;
    S.info_handle = 0;
}

void shop_info_update() {
    const HIT_DATA* row = shop_row_current();
    const uint32_t handle = row ? static_cast<uint32_t>(row->value1) : 0;
    if (handle == 0) {
        shop_info_close();
        return;
    }
    if (handle == S.info_handle && S.info) return;
    shop_info_close();
    WAKU_WINDOW* w = waku_create();
    // S.info and S.info_handle were both cleared just above, so after a failed create the next
    // call tries again.
    if (!w) return;
    S.info = w;
    S.info_handle = handle;
    waku_set_width(w, kInfoW);
    waku_set_height(w, kInfoH);
    waku_layout_text(w, kInfoFont, kInfoChars, 4);
    waku_text_alloc(w, 4096);
    waku_text_reset(w);
    waku_set_pos(w, kInfoX, kInfoY);
    waku_set_priority(w, kInfoPriority);
    static char lines[3][kItemTextLine];
    const int32_t n = item_text_describe_copy(handle, kInfoChars, lines[0], lines[1], lines[2]);
    waku_text_color_reset();
    print(w, w->margin_l, w->margin_t, kInfoNameFit, kWhite, bag_item_name(handle));
    // The name takes the first line, so description line i stands 16 * (i + 1) pixels below the
    // top margin, with three lines at most.
    for (int32_t i = 0; i < std::min(n, 3); i++)
        print(w, w->margin_l, w->margin_t + kInfoFont * (i + 1), kInfoTextFit, kWhite, lines[i]);
    waku_show(w);
}

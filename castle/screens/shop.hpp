// The shop, a tab of the castle screen: a page chooser, the buy page (the lineup), the sell page (the bag) and the
// buy-back page (the item kinds obtained, marked to be paid out as gold), each a list under the category, mark and
// sort bars with an information window, and the modal windows of a purchase or a sale.
#pragma once
#include <cstdint>

#include "castle/item_marks.hpp"
#include "castle/shop_sell.hpp"
#include "castle/shop_stock.hpp"

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;
struct HIT_DATA;

enum ShopState : int32_t {
    kShopChooser = 0,
    kShopBuy = 10,
    kShopBuyAsk = 15,
    kShopBuyFull = 18,
    kShopBuyCount = 30,
    kShopSell = 200,
    kShopSellAsk = 210,
    kShopSellCount = 230,
    kShopKaitori = 400,
};
enum ShopPage : int32_t { kShopPageBuy = 0, kShopPageSell = 1, kShopPageKaitori = 2 };
// The chooser's rows and the page arguments of shop_init.
constexpr int32_t kShopRowBuy = 50, kShopRowSell = 51, kShopRowKaitori = 52;
constexpr int32_t kShopMemory = 32;

// What one page shows: its category, sort mode, and per category the mark and the first row.
struct SHOP_VIEW {
    int32_t category;
    int32_t sort;
    int32_t mark[kShopMemory];
    int32_t first[kShopMemory];
    int32_t marks[kItemMarksMax]; // the mark bar's choices for the category
    int32_t mark_count;
};

struct SHOP {
    int32_t state;
    int32_t tab;
    int32_t direct; // opened on a page (not with the chooser)
    int32_t page;
    SHOP_VIEW view[3];
    // Transaction: the handle, the quantity, the unit price and, for a sale, the held count of the row.
    uint32_t handle;
    int32_t quantity;
    int64_t price;
    int32_t held;
    // The buy or buy-back page's list, and the sell page's collection (its rows are the bag's display list).
    SHOP_PAIR list[kShopLineupMax];
    int32_t list_count;
    uint32_t sell[kShopSellMax];
    int32_t sell_count;
    int32_t rows; // the rows of the page's list
    uint32_t hovered;
    uint32_t info_handle;
    int32_t scroll_odd; // every second scroll step is silent while the mouse moves
    WAKU_WINDOW* chooser;
    WAKU_WINDOW* info;
    WAKU_WINDOW* confirm;
    WAKU_WINDOW* num;
    SPR_DATA* portrait;
    SPR_DATA* highlight; // over the hovered bar button
    SPR_DATA* row_band;  // over the hovered list row
    TEX_DATA* portrait_tex;
    TEX_DATA* sel_tex;
};
extern SHOP shop;
// The remembered keyboard rows of the buy page (shared by the buy-back page) and the sell page: kept across
// visits, -1 none.
extern int32_t shop_focus_buy, shop_focus_sell;

void shop_init(int32_t tab, int32_t page);
void shop_update();
void shop_term();
// Closes the quantity window (the party screens' consume dialog shares it).
void shop_num_win_close();

// --- the page lists (shop_lists.cpp) ---
// Builds the page's list (collection, filter, sort), its bars, window, scroll bar and keyboard focus.
void shop_page_build(int32_t page);
// The bars, the list window, its scroll bar and the focus again over the list as it stands.
void shop_list_window();
// The same without the scroll bar, after the list was scrolled: the bar stays, as the pointer may be dragging its
// knob.
void shop_list_rows();
void shop_page_close();
void shop_info_update();
void shop_info_close();
// The row under the pointer, null when none.
const HIT_DATA* shop_row_current();
// The display name and held count of a list row's handle.
int32_t shop_row_count(int32_t row);

// --- the bars (shop_bars.cpp) ---
void shop_cat_bar_build();
void shop_mark_bar_build();
void shop_sort_bar_build();
void shop_bars_close();
void shop_list_bar_build();
void shop_list_bar_close();
// Frames the hovered bar button; the button, null when none.
const HIT_DATA* shop_bar_highlight();
// The list's hover callback: the row band follows the row entered and the page remembers it.
void shop_row_hover(HIT_DATA* item, int32_t entered);
// The category, mark and sort of the current page changed by a bar (value of the bar's kind).
void shop_category_select(int32_t category);
void shop_mark_select(int32_t mark);
void shop_sort_select(int32_t mode);
// The sort values the page's sort bar offers.
int32_t shop_sort_values(int32_t page, const int32_t** values);

// --- the modal windows (shop_dialogs.cpp) ---
void shop_buy_click(const HIT_DATA* row);
void shop_sell_click(const HIT_DATA* row);
void shop_confirm_open();
void shop_confirm_close();
void shop_sale_ask_open();
void shop_dialog_update();

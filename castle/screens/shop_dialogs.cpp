// The shop's modal windows: the purchase confirmation and its quantity window, the refusal pop-up, and the sale
// question (in the shared yes/no slot) with its own quantity window.
#include <algorithm>
#include <cstring>
#include <initializer_list>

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
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

// Carries a purchase or sale from the clicked row to its execution through modal windows. A click
// fills S.handle, S.price and S.quantity, suspends the hit areas behind and opens the question;
// from then on shop_dialog_update runs one step function per state. The question can open a
// quantity window, whose answer rebuilds the question with the new number. Every way back to the
// list closes the windows and resumes the hit areas through groups_back.
SHOP& S = shop;

constexpr int32_t kFont = 20;
constexpr int32_t kConfirmX = 330, kConfirmY = 218, kConfirmPriority = 37, kConfirmChars = 36;
constexpr int32_t kNumX = 410, kNumPriority = 43, kNumChars = 24, kNumListH = 576;
constexpr int32_t kSaleX = 330, kSaleY = 248, kSalePriority = 174;
constexpr int32_t kSaleNumX = 410, kSaleNumY = 78, kSaleNumPriority = 178;
// kAffordableCap stands in for the affordable count when the price is zero and keeps the quotient
// small enough for 32 bits.
constexpr int32_t kEquipHeldMax = 99, kStackHeldMax = 999, kBagMax = 9999, kAffordableCap = 10000;
// Marks the "all" row in the table only; the row itself is given the held count as its value.
constexpr int32_t kRowAll = -1;
// The confirmation's rows.
constexpr int32_t kRowBack = 0, kRowBuy = 1, kRowCount = 2;
constexpr int32_t kSaleNo = 0, kSaleYes = 1, kSaleCount = 2;

// Counts as no gold when sys_para is absent, so anything with a price is refused.
int64_t gold() {
    return sys_para ? plat::rd_i64(sys_para, SP::OFF_GOLD) : 0;
}

int32_t item_of_handle() {
    const uint8_t* r = bag_handle_resolve(S.handle);
    return r ? inst_item_id(r) : 0;
}

// Full-width, left-aligned.
void cat_num(char* buf, int64_t v) {
    sjis_cat_num64(buf, v, 0);
}

void name_into(char* buf, size_t cap) {
    text_copy_cut(buf, cap, bag_item_name(S.handle));
}

// A title of the name, the quantity and its total, with the words between them.
void quantity_title(char* title, const char* before, const char* unit, const char* after) {
    // The name is cut to 160, which leaves room in the callers' 256 byte buffers for the numbers
    // and words appended without a length check.
    name_into(title, 160);
    std::strcat(title, before);
    cat_num(title, S.quantity);
    std::strcat(title, unit);
    cat_num(title, shop_total(S.quantity, S.price));
    std::strcat(title, after);
}
void num_title(char* title) {
    quantity_title(title, "　", "個　", "Ｇ");
}

// A quantity row: the count and its total.
void num_row(char* row, int32_t count) {
    cat_num(row, count);
    std::strcat(row, "個（");
    cat_num(row, shop_total(count, S.price));
    std::strcat(row, "Ｇ）にする,");
}

// The window is placed once its title has sized it (the frame is cut from its size) and before its rows are added
// (a row's hit area is placed from the window's position).
WAKU_WINDOW* menu_begin(int32_t rows, int32_t chars, const char* title, int32_t x, int32_t y) {
    // Null means no window was made; each caller stores that and returns, so the steps have to
    // cope with a null window.
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    waku_layout_grid(w, kFont, 1, rows, 0, 0, chars);
    waku_text_alloc(w, 256 * (rows + 2));
    waku_text_reset(w);
    waku_set_title(w, title);
    waku_set_pos(w, x, y);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    return w;
}

// A disabled row is red and has value2 0, but it can still be confirmed; the step functions test
// value2 and refuse it.
void menu_row(WAKU_WINDOW* w, int32_t index, int32_t value, bool enabled, const char* text) {
    if (enabled)
        waku_text_color_reset();
    else
        waku_text_color(255, 0, 0, 255);
    waku_add_item(w, index, value, enabled ? 1 : 0, text);
}

void menu_end(WAKU_WINDOW* w, int32_t priority) {
    // Keeps the red of a disabled last row from running into later text.
    waku_text_color_reset();
    waku_items_end(w);
    waku_set_priority(w, priority);
    waku_input_on(w);
    waku_show(w);
    // In keyboard mode the focus has to move to the new window, as no pointer will pick its rows.
    if (key_kbd_mode == 1 && w->hit) hit_focus(w->hit);
}

void close(WAKU_WINDOW*& w) {
    if (w) {
        waku_hide(w);
        waku_destroy(w);
    }
    w = nullptr;
}

// Whether the purchase may add an item: an equipment item held 99 times or a full bag, a stack held 999 times
// refuse it.
bool can_add(int32_t id) {
    // Tests room for one more item only. Larger quantities come from buy_num_open, whose rows stop
    // at buy_quantity_max.
    if (item_is_inst(id)) return bag_count_of(id) < kEquipHeldMax && bag_count() < kBagMax;
    return bag_count_of(id) < kStackHeldMax;
}

// The smaller of what the gold buys and what can still be held. With 2500 gold at 300 each, 8 are
// affordable; with 995 of a stack held there is room for 4, so the result is 4. A price of zero
// skips the division, and a negative room ends as 0.
int32_t buy_quantity_max(int32_t id) {
    const int64_t affordable = S.price > 0 ? std::min<int64_t>(gold() / S.price, kAffordableCap) : kAffordableCap;
    int64_t room;
    if (item_is_inst(id))
        room = std::min<int64_t>(kEquipHeldMax - bag_count_of(id), kBagMax - bag_count());
    else
        room = kStackHeldMax - bag_count_of(id);
    return static_cast<int32_t>(std::max<int64_t>(std::min(room, affordable), 0));
}

const HIT_DATA* confirmed_item(WAKU_WINDOW* w) {
    if (!w || !w->hit || !(key_trg & KEY_CONFIRM)) return nullptr;
    return hit_current_item(w->hit);
}

// Resumes only when something is suspended, so it can also run on a path that suspended nothing.
void groups_back() {
    popup_close();
    if (hit_suspended) hit_resume_all();
}

void buy_num_open() {
    const int32_t id = item_of_handle();
    const int32_t max = buy_quantity_max(id);
    int32_t values[16];
    int32_t n = 0;
    // Strictly below max, because max is added as its own row: a max of 12 gives 1 to 10, 12 and
    // back, and a max of 10 lists 10 once. The 14 fixed values plus max and back exactly fill the
    // 16 places.
    for (int32_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50})
        if (v < max) values[n++] = v;
    if (max != 0) values[n++] = max;
    values[n++] = 0;
    char title[256];
    num_title(title);
    // Centres the rows in 576 pixels, then lifts them by 40: 12 rows give (576 - 240) / 2 - 40 =
    // 128.
    WAKU_WINDOW* w = menu_begin(n, kNumChars, title, kNumX, (kNumListH - kFont * n) / 2 - 40);
    S.num = w;
    if (!w) return;
    for (int32_t i = 0; i < n; i++) {
        char row[128] = "";
        if (values[i] == 0) {
            menu_row(w, i, 0, true, "戻る");
            continue;
        }
        num_row(row, values[i]);
        menu_row(w, i, values[i], shop_total(values[i], S.price) <= gold(), row);
    }
    menu_end(w, kNumPriority);
}

// Shows all 17 rows whatever is held, where the purchase window leaves out the quantities beyond
// its maximum. With 7 held, the rows from 8 to 100 are red and the "all" row carries 7.
void sale_num_open() {
    constexpr int32_t kValues[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 100, kRowAll, 0};
    constexpr int32_t n = 17;
    char title[256];
    num_title(title);
    WAKU_WINDOW* w = menu_begin(n, kNumChars, title, kSaleNumX, kSaleNumY);
    S.num = w;
    if (!w) return;
    for (int32_t i = 0; i < n; i++) {
        const int32_t v = kValues[i];
        char row[128] = "";
        if (v == 0) {
            menu_row(w, i, 0, true, "戻る");
            continue;
        }
        const int32_t count = v == kRowAll ? S.held : v;
        if (v == kRowAll) std::strcat(row, "全て");
        num_row(row, count);
        menu_row(w, i, count, count <= S.held, row);
    }
    menu_end(w, kSaleNumPriority);
}

void buy_step() {
    const HIT_DATA* it = confirmed_item(S.confirm);
    const bool cancel = (key_trg & KEY_CANCEL) != 0;
    if (!it && !cancel) return;
    // Cancel is tested first because the item may be null when only cancel was pressed.
    if (cancel || it->value1 == kRowBack) {
        shop_confirm_close();
        se_play(SEID_SYS_OK);
        groups_back();
        S.state = kShopBuy;
        return;
    }
    if (it->value1 == kRowCount) {
        se_play(SEID_SYS_OK);
        // The confirmation stays visible behind the quantity window without taking input, until
        // the answer rebuilds it.
        waku_input_off(S.confirm);
        buy_num_open();
        S.state = kShopBuyCount;
        return;
    }
    // Here the row can only be the buy row, and value2 is the result of can_add from when the
    // window was built.
    if (it->value2 == 0) {
        popup_show("持てる数が限界です！！");
        waku_input_off(S.confirm);
        se_play(SEID_SYS_ERR);
        S.state = kShopBuyFull;
        return;
    }
    shop_buy_execute(S.handle, S.quantity, S.price);
    shop_confirm_close();
    se_play(SEID_SYS_OK);
    groups_back();
    S.state = kShopBuy;
    // The list entries themselves are unchanged by a purchase, so the window is built again over
    // them without collecting the page anew.
    shop_list_window();
}

// Only confirm dismisses the pop-up. The confirmation was never closed, so it just gets its input
// back.
void buy_full_step() {
    if (!(key_trg & KEY_CONFIRM)) return;
    if (S.confirm) waku_input_on(S.confirm);
    se_play(SEID_SYS_OK);
    popup_close();
    S.state = kShopBuyAsk;
}

// A quantity window's answer: a row sets the quantity and asks again; back or cancel asks again unchanged.
void num_step(int32_t ask_state, void (*ask)()) {
    const HIT_DATA* it = confirmed_item(S.num);
    const bool cancel = (key_trg & KEY_CANCEL) != 0;
    if (!it && !cancel) return;
    // A red row is refused and the window stays open for another choice.
    if (!cancel && it->value2 == 0) {
        se_play(SEID_SYS_ERR);
        return;
    }
    // Cancel wins over a row confirmed in the same frame, and 0, also the value of the back row,
    // leaves the quantity alone.
    const int32_t chosen = cancel ? 0 : it->value1;
    se_play(SEID_SYS_OK);
    shop_num_win_close();
    // Must precede ask, which writes the quantity and the total into the new question.
    if (chosen > 0) S.quantity = chosen;
    ask();
    S.state = ask_state;
}

void buy_ask_again() {
    shop_confirm_open();
}
void sale_ask_again() {
    shop_sale_ask_open();
}

void sale_step() {
    const HIT_DATA* it = confirmed_item(yesno_window);
    const bool cancel = (key_trg & KEY_CANCEL) != 0;
    if (!it && !cancel) return;
    if (!cancel && it->value1 == kSaleCount) {
        waku_input_off(yesno_window);
        sale_num_open();
        S.state = kShopSellCount;
        return;
    }
    // Read out before yesno_close, since the item belongs to the window being destroyed.
    const bool sell = !cancel && it->value1 == kSaleYes;
    if (cancel) se_play(SEID_SYS_OK);
    yesno_close();
    groups_back();
    S.state = kShopSell;
    if (!sell) return;
    const SHOP_VIEW& v = S.view[kShopPageSell];
    shop_sell_execute(S.handle, S.quantity, S.price, v.category, v.mark[v.category & (kShopMemory - 1)]);
    // Compacted before the page is built, so the new rows are collected from the bag in its final
    // order.
    bag_compact();
    shop_page_build(kShopPageSell);
}

} // namespace

// Reads the row's handle from value1, whether it can be bought from value2, and its place in
// S.list from value3. Nothing is suspended or opened until the gold covers one unit.
void shop_buy_click(const HIT_DATA* row) {
    if (row->value2 == 0) {
        se_play(SEID_SYS_ERR);
        return;
    }
    if (row->value1 == 0) return;
    S.handle = static_cast<uint32_t>(row->value1);
    S.quantity = 1;
    const int32_t index = row->value3;
    // An index outside the list gives a price of 0 instead of reading past the entries.
    S.price = index >= 0 && index < S.list_count ? S.list[index].price : 0;
    if (gold() < S.price) {
        se_play(SEID_SYS_ERR);
        return;
    }
    se_play(SEID_SYS_OK);
    // Suspended before the confirmation exists, so that only the areas behind it are switched off.
    hit_suspend_all();
    shop_confirm_open();
    S.state = kShopBuyAsk;
}

void shop_sell_click(const HIT_DATA* row) {
    if (row->value1 == 0) return;
    hit_suspend_all();
    S.handle = static_cast<uint32_t>(row->value1);
    S.price = bag_sell_price(S.handle);
    // This count limits the rows of the quantity window and is what its "all" row sells.
    S.held = shop_row_count(row->value3);
    S.quantity = 1;
    shop_sale_ask_open();
    se_play(SEID_SYS_OK);
    S.state = kShopSellAsk;
}

void shop_confirm_open() {
    // Also used to ask again after a quantity change, so the earlier window has to go first.
    shop_confirm_close();
    const int32_t id = item_of_handle();
    char title[256];
    name_into(title, 160);
    std::strcat(title, "（");
    // The whole product: 999 of an item above four million must not wrap.
    cat_num(title, shop_total(S.quantity, S.price));
    std::strcat(title, "Ｇ）でよろしいですか？");
    WAKU_WINDOW* w = menu_begin(3, kConfirmChars, title, kConfirmX, kConfirmY);
    S.confirm = w;
    if (!w) return;
    char row[256] = "買う　　　　　";
    std::strcat(row, "　持ち数　");
    if (item_is_inst(id)) {
        sjis_cat_num(row, bag_count_of(id), 2);
        std::strcat(row, "／");
        cat_num(row, kEquipHeldMax);
        std::strcat(row, "個　袋の空き　");
        cat_num(row, std::max(kBagMax - bag_count(), 0));
    } else {
        cat_num(row, bag_count_of(id));
        std::strcat(row, "／");
        cat_num(row, kStackHeldMax);
        std::strcat(row, "個");
    }
    // The rows appear as buy, change, back but carry the values 1, 2 and 0; buy_step goes by the
    // value, not the position.
    menu_row(w, 0, kRowBuy, can_add(id), row);
    char change[128] = "個数を変更する　現在";
    cat_num(change, S.quantity);
    std::strcat(change, "個");
    menu_row(w, 1, kRowCount, true, change);
    menu_row(w, 2, kRowBack, true, "買うのをやめる");
    menu_end(w, kConfirmPriority);
}

void shop_confirm_close() {
    close(S.confirm);
}

void shop_num_win_close() {
    close(S.num);
}

void shop_sale_ask_open() {
    yesno_close();
    char title[256];
    quantity_title(title, "を", "コ、", "Ｇで　売りますか？");
    WAKU_WINDOW* w = menu_begin(3, kConfirmChars, title, kSaleX, kSaleY);
    // Stored in the shared slot, where sale_step reads it and yesno_close finds it; shop_term
    // relies on the same slot when the shop is left with the question open.
    yesno_window = w;
    if (!w) return;
    menu_row(w, 0, kSaleYes, true, "はい");
    menu_row(w, 1, kSaleNo, true, "いいえ");
    menu_row(w, 2, kSaleCount, true, "個数を変更する");
    menu_end(w, kSalePriority);
}

// Each step may change S.state, and the new state's step first runs on the next call, so one key
// press cannot answer two windows in a single call.
void shop_dialog_update() {
    switch (S.state) {
    case kShopBuyAsk:
        buy_step();
        break;
    case kShopBuyFull:
        buy_full_step();
        break;
    case kShopBuyCount:
        num_step(kShopBuyAsk, buy_ask_again);
        break;
    case kShopSellAsk:
        sale_step();
        break;
    case kShopSellCount:
        num_step(kShopSellAsk, sale_ask_again);
        break;
    default:
        break;
    }
}

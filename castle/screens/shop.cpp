// The shop's life on its castle tab: what it loads and builds on entry, the state machine of a frame, the page
// chooser, and the release of everything it holds.
#include "castle/screens/shop.hpp"

#include "castle/kaitori.hpp"
#include <cstring>

#include "data/para_dat.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "shell/common/memory.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// Runs the shop tab as a state machine on the global shop object, whose S.state picks the handler
// that shop_update calls each frame. shop_init first releases whatever is still held, then resets
// the views, loads the textures and builds the chooser. A confirmed chooser row, or a page
// argument to shop_init, goes through page_open, which builds the list and enters the page's
// state. From there clicks move into the dialog states, and cancel comes back through leave_page.
// shop_term undoes all of it and can be called again at any time, because every release also nulls
// its pointer.
SHOP shop;
// Slot 0 holds the mark icons, slot 1 the sheet of the category and sort buttons; slots 1 and 2
// are loaded again on each shop_init.
TEX_DATA* shop_tex[kShopTextures];
// Guards slot 0 only, so the mark icons are loaded once although shop_init runs many times.
int32_t shop_tex_loaded = 0;
int32_t shop_focus_buy = -1, shop_focus_sell = -1;

namespace {

SHOP& S = shop;

constexpr int32_t kShopkeeperKind = 35;
constexpr int32_t kPortraitX = -200, kPortraitW = 1280, kPortraitH = 720, kPortraitPriority = 12;
constexpr int32_t kChooserX = 530, kChooserY = 250, kChooserW = 220, kChooserH = 44, kChooserPriority = 30;
constexpr int32_t kChooserMark = 181, kChooserMarkSize = 32;
constexpr int32_t kListLeft = 320, kListRight = 960;
constexpr int32_t kCloseX = 936, kCloseY = 5, kCloseSize = 20;
// The keys that step the bars: the category back and on, the mark and the sort mode on.
constexpr uint32_t kKeyCategoryBack = 0x100000, kKeyCategoryOn = 0x200000, kKeyMarkOn = 0x40000, kKeySortOn = 0x80000;
constexpr uint32_t kKeyScrollPageMark = 0x100;
// Rows per scroll page. The buy-back page uses the buy values, and a mark bar of 19 or more
// choices cuts its page from 19 rows to 18.
constexpr int32_t kPageRowsBuy = 19, kPageRowsBuyManyMarks = 18, kPageRowsSell = 23, kManyMarks = 19;

// Indexed by page. Each value is one that shop_sort_values offers for that page, so the sort bar
// starts with a button selected.
constexpr int32_t kSortInitial[3] = {1, 2, 2};

// Forgets every filter and scroll position: the fresh SHOP_VIEW zeroes the first rows, and the
// marks then need their own loop because "any" has to be set for each remembered category.
void view_reset() {
    for (int32_t p = 0; p < 3; p++) {
        SHOP_VIEW& v = S.view[p];
        v = SHOP_VIEW{};
        v.category = kShopCategoryAll;
        v.sort = kSortInitial[p];
        for (int32_t& m : v.mark) m = kShopMarkAny;
    }
}

// Draw callback of the chooser, which puts a frame behind each row. Its 44 pixel pitch has to
// match the grid in chooser_build, where a 20 pixel font plus a gap of 24 gives the same 44.
void chooser_draw(WIN_DATA*, WAKU_WINDOW* w) {
    for (int32_t r = 0; r < 3; r++) {
        const int32_t y = w->margin_t + kChooserH * r;
        sprite_draw_part(S.sel_tex, 0, 0, kChooserW, kChooserH, w->margin_l, y);
        sprite_draw_rect(w->margin_l + kChooserMark, y + (kChooserH - kChooserMarkSize) / 2, kChooserMarkSize,
                         kChooserMarkSize, 255, 255, 255, 64);
    }
}

// Leaves S.chooser null when no window can be had; the other chooser functions test for that.
void chooser_build() {
    WAKU_WINDOW* w = waku_create();
    S.chooser = w;
    if (!w) return;
    waku_layout_grid(w, 20, 1, 3, kChooserW - 20 * 8, kChooserH - 20, 8);
    waku_text_alloc(w, 1024);
    waku_text_reset(w);
    waku_set_pos(w, kChooserX, kChooserY);
    waku_set_priority(w, kChooserPriority);
    w->draw_before = chooser_draw;
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    waku_text_color_reset();
    waku_add_item(w, 0, kShopRowBuy, 1, "買う");
    waku_add_item(w, 1, kShopRowSell, 1, "売る");
    waku_add_item(w, 2, kShopRowKaitori, 1, "買取");
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
}

// The chooser stays on screen, greyed and deaf, while a page is open; leave_page turns it back on.
void chooser_off() {
    if (!S.chooser) return;
    waku_color_grey(S.chooser);
    waku_input_off(S.chooser);
}

// S.page is set before the build because the bar builders read it rather than take the page as an
// argument.
void page_open(int32_t page) {
    S.quantity = 1;
    S.page = page;
    shop_page_build(page);
    S.state = page == kShopPageBuy ? kShopBuy : page == kShopPageSell ? kShopSell : kShopKaitori;
}

void chooser_update() {
    if (!S.chooser || !S.chooser->hit || !(key_trg & KEY_CONFIRM)) return;
    const HIT_DATA* it = hit_current_item(S.chooser->hit);
    if (!it) return;
    se_play(SEID_SYS_OK);
    chooser_off();
    // Row values 50 to 52 become pages 0 to 2, so 51 opens the sell page.
    page_open(it->value1 - kShopRowBuy);
}

// A page opened directly has no chooser to return to, so it asks for the field and leaves the
// state and page as they are.
void leave_page() {
    if (S.direct) {
        main_mode_request_field();
        return;
    }
    shop_page_close();
    if (S.chooser) {
        waku_color_normal(S.chooser);
        waku_input_on(S.chooser);
    }
    S.state = kShopChooser;
}

// The scroll input of the page's list: true when it took the frame.
bool scroll_input() {
    const SHOP_VIEW& v = S.view[S.page];
    const bool sell = S.page == kShopPageSell;
    const int32_t page = sell ? kPageRowsSell : v.mark_count >= kManyMarks ? kPageRowsBuyManyMarks : kPageRowsBuy;
    int32_t edge_row = -1;
    // 2 means the input was used up without a scroll to show, 1 that the list moved, and other
    // values leave the frame to the later handlers.
    const int32_t moved = list_scroll_input(kListLeft, kListRight, page, sell, &edge_row);
    if (moved == 2) return true;
    if (moved != 1) return false;
    // While the bit is held, scroll_odd flips between 1 and 0 and only the steps that make it 1
    // are heard. Without the bit every step is heard and the flag stays put.
    if (!(key_hold & kKeyScrollPageMark) || (S.scroll_odd ^= 1)) se_play(SEID_SYS_OK);
    if (edge_row == 0) {
        S.hovered = 0;
        (sell ? shop_focus_sell : shop_focus_buy) = -1;
    }
    // Remembered per category, so that shop_list_bar_build can start from this row when the
    // category is shown again.
    S.view[S.page].first[S.view[S.page].category & (kShopMemory - 1)] = quest_list_bar ? quest_list_bar->position : 0;
    shop_list_rows();
    return true;
}

// Steps a value to its neighbour in a list of values (wrapping), or keeps it when it is not in the list.
int32_t step_in(const int32_t* values, int32_t count, int32_t current, int32_t by) {
    // Adding count keeps the index from going negative: one step back from entry 0 of 7 is (0 - 1
    // + 7) % 7 = 6, the last entry.
    for (int32_t i = 0; i < count; i++)
        if (values[i] == current) return values[(i + by + count) % count];
    // A value missing from the list moves to the first entry; only an empty list hands current
    // back.
    return count > 0 ? values[0] : current;
}

// The bars: a confirm on a button, or the keys that step them. True when a selection was made.
bool bars_input(const HIT_DATA* button) {
    if (button && (key_trg & KEY_CONFIRM)) {
        se_play(SEID_SYS_OK);
        // value2 is the bar kind set by the bar builders: 0 category, 1 mark, otherwise sort.
        switch (button->value2) {
        case 0:
            shop_category_select(button->value1);
            break;
        case 1:
            shop_mark_select(button->value1);
            break;
        default:
            shop_sort_select(button->value1);
            break;
        }
        return true;
    }
    if (key_kbd_mode != 1) return false;
    const SHOP_VIEW& v = S.view[S.page];
    if (key_rep & (kKeyCategoryBack | kKeyCategoryOn)) {
        // Same order as the category buttons on the bar, so a key step lands on the neighbouring
        // button.
        static constexpr int32_t kCategories[] = {12, 1, 2, 3, 4, 5, 6};
        se_play(SEID_SYS_OK);
        shop_category_select(step_in(kCategories, 7, v.category, (key_rep & kKeyCategoryOn) ? 1 : -1));
        return true;
    }
    if (key_rep & kKeyMarkOn) {
        se_play(SEID_SYS_OK);
        // v.marks was filled by shop_mark_bar_build for the category now shown.
        shop_mark_select(step_in(v.marks, v.mark_count, v.mark[v.category & (kShopMemory - 1)], 1));
        return true;
    }
    if (key_rep & kKeySortOn) {
        const int32_t* sorts = nullptr;
        const int32_t n = shop_sort_values(S.page, &sorts);
        se_play(SEID_SYS_OK);
        shop_sort_select(step_in(sorts, n, v.sort, 1));
        return true;
    }
    return false;
}

// Handles at most one action a frame, in a fixed order: scroll, bars, row, close box, cancel.
// Returning after a scroll or a bar selection matters because both rebuild the rows that the
// lookups below would read.
void list_state_update() {
    const HIT_DATA* button = shop_bar_highlight();
    if (scroll_input()) return;
    if (bars_input(button)) return;
    shop_info_update();
    const HIT_DATA* row = shop_row_current();
    if ((key_trg & KEY_CONFIRM) && row) {
        if (S.state == kShopBuy)
            shop_buy_click(row);
        else if (S.state == kShopSell)
            shop_sell_click(row);
        else if (row->value2 == 0)
            se_play(SEID_SYS_ERR);
        else if (const int32_t item = shop_entry_item(row->value1)) {
            se_play(SEID_SYS_OK);
            kaitori_flip(item);
            shop_list_window();
        }
        return;
    }
    // The close box asks for the field even when the page came from the chooser; cancel goes back
    // one level instead.
    if ((key_trg & KEY_CONFIRM) && ui_mouse_in_rect(kCloseX, kCloseY, kCloseSize, kCloseSize)) {
        se_play(SEID_SYS_OK);
        main_mode_request_field();
        return;
    }
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        leave_page();
    }
}

void release_tex(TEX_DATA*& t) {
    if (t) tex_release(t);
    t = nullptr;
}
void release_spr(SPR_DATA*& s) {
    if (s) spr_release(s);
    s = nullptr;
}
void close_window(WAKU_WINDOW*& w) {
    if (w) {
        waku_hide(w);
        waku_destroy(w);
    }
    w = nullptr;
}

} // namespace

void shop_init(int32_t tab, int32_t page) {
    // Makes a second entry release the first one's windows and textures before the pointers are
    // overwritten.
    shop_term();
    S.tab = tab;
    S.direct = page > 0 ? 1 : 0;
    S.state = kShopChooser;
    S.quantity = 1;
    S.handle = 0;
    S.price = 0;
    S.hovered = S.info_handle = 0;
    view_reset();
    shop_sell_lock_clear();
    shop_level_calc();
    shop_lineup_build();
    if (!shop_tex_loaded) {
        shop_tex[0] = tex_load("CID_SOUBI_MARK");
        shop_tex_loaded = 1;
    }
    shop_tex[1] = tex_load("CID_SHOP_SORT_MOJI");
    shop_tex[2] = tex_load("CID_KAITORI_MOJI");
    S.sel_tex = tex_load("CID_SEL_WIN_LONG");
    S.portrait_tex = tex_load(chr_cid_talk(kShopkeeperKind));
    S.portrait = sprite_new_cut(S.portrait_tex, kPortraitX, 0, kPortraitW, kPortraitH, kPortraitPriority);
    if (S.portrait) S.portrait->visible = 1;
    slot_sprite_take(S.highlight);
    slot_sprite_take(S.row_band);
    entryfree_add_once(shop_term); // every tab switch builds the shop again
    chooser_build();
    // The chooser is built even for a direct page but hidden at once. The argument has to be one
    // of the kShopRow values, since the page derived from it indexes S.view.
    if (page > 0) {
        chooser_off();
        if (S.chooser) waku_hide(S.chooser);
        page_open(page - kShopRowBuy);
    }
}

// After shop_term the state is -1, which matches no case, so a late call does nothing.
void shop_update() {
    switch (S.state) {
    case kShopChooser:
        chooser_update();
        break;
    case kShopBuy:
    case kShopSell:
    case kShopKaitori:
        list_state_update();
        break;
    case kShopBuyAsk:
    case kShopBuyFull:
    case kShopBuyCount:
    case kShopSellAsk:
    case kShopSellCount:
        shop_dialog_update();
        break;
    default:
        break;
    }
}

void shop_term() {
    shop_confirm_close();
    shop_num_win_close();
    shop_page_close();
    // The chooser goes before sel_tex, because its draw callback uses that texture.
    close_window(S.chooser);
    release_spr(S.portrait);
    release_spr(S.highlight);
    release_spr(S.row_band);
    release_tex(S.portrait_tex);
    release_tex(S.sel_tex);
    // The mark icons stay for the rest of the run; the alchemy screen shows them too.
    release_tex(shop_tex[1]);
    release_tex(shop_tex[2]);
    // The yes/no slot is shared, so it is closed only in the two states where the sale question is
    // up; under the quantity window it is still open. The state must be read before it is
    // overwritten below.
    if (S.state == kShopSellAsk || S.state == kShopSellCount) yesno_close();
    if (S.state == kShopBuyFull) popup_close();
    // Leaving in the middle of a dialog would otherwise keep the hit areas that the click
    // suspended switched off.
    if (hit_suspended) hit_resume_all();
    S.state = -1;
}

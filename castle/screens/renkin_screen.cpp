/*
 * Runs the alchemy screen's recipe list and the steps by which the screen is entered, updated and
 * left. renkin_enter resets the choices, loads the pictures and builds the view through
 * renkin_refresh, which turns category, mark and sort into the rows of the list window.
 * renkin_frame then drives renkin_update, where the list state reads bars, scrolling and rows, and
 * a confirmed row hands over to the dialog states. They share the one renkin_screen record, whose
 * state field decides who reads the input. renkin_leave releases the screen's windows, sprites and
 * pictures and does nothing unless the screen is open.
 */
#include "castle/screens/renkin_screen.hpp"

#include <algorithm>

#include "battle/scene/btl_scene_services.hpp"
#include "data/bag.hpp"
#include "data/clock.hpp"
#include "data/item.hpp"
#include "data/main_scene_calls.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "shell/common/log.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

// Starts zeroed, which renkin_enter relies on: category 0 means that none has been chosen yet.
RENKIN_SCREEN renkin_screen;

namespace {

RENKIN_SCREEN& R = renkin_screen;

constexpr int32_t kBgPriority = 11, kListPriority = 20;
constexpr int32_t kListX = 257, kListW = 800, kListH = 576, kTextX = 5, kTextY = 95, kRowH = 24, kRowW = 740;
// Twenty rows of 24 pixels from y 95 end at y 575, just inside the window's 576.
constexpr int32_t kRowsShown = 20, kPage = 19, kPageLongMarks = 18, kLongMarksFrom = 19, kFont = 20;
constexpr int32_t kNameX = 20, kIngredientX[3] = {200, 380, 560}, kNameW = 160;
constexpr int32_t kBarX = 1003, kBarY = 77, kBarLength = 499, kBarPage = 15;
constexpr int32_t kCloseX = 1000, kCloseY = 5, kCloseSize = 20;
constexpr uint32_t kKeyCategoryBack = 0x100000, kKeyCategoryOn = 0x200000, kKeyMark = 0x40000, kKeySort = 0x80000;

// Each category keeps its own scroll position, as cur_mark does for the mark; the remainder keeps
// the index within the 32 places.
int32_t& first_row() {
    return R.first[R.category % kRenkinMemory];
}
int32_t& cur_mark() {
    return R.mark[R.category % kRenkinMemory];
}
// The number of possible first rows, at least 1: 25 recipes give 6, so the last start, 5, shows
// positions 5 to 24.
int32_t scroll_range() {
    return std::max(renkin_shown_count - (kRowsShown - 1), 1);
}

// The bands under the rows: alpha 48 at odd and 32 at even list positions.
void rows_shade(WIN_DATA*, WAKU_WINDOW*) {
    const int32_t rows = std::min(kRowsShown, renkin_shown_count - first_row());
    // The shade goes by list position and not by row on screen, so a band moves with its recipe
    // when the list scrolls.
    for (int32_t i = 0; i < rows; i++)
        sprite_draw_rect(kTextX, kTextY + kRowH * i, kRowW, kRowH, 255, 255, 255, (first_row() + i) % 2 ? 48 : 32);
}

void put(WAKU_WINDOW* w, int32_t x, int32_t y, uint8_t c, const char* text) {
    // Fitting is switched on for this one text, holding a name to 160 pixels so that it does not
    // run into the next column, and off again for the texts drawn elsewhere.
    waku_text_fit_on(kNameW);
    waku_text_put(w, x, y, c, c, c, 255, text, kFont);
    waku_text_fit_off();
}

void scrollbar_build() {
    const int32_t steps = scroll_range();
    SCROLL_BAR* b = quest_list_scrollbar_take(kBarPage, steps, kBarX, kBarY, kBarLength, first_row());
    log_txt_printf("sklmake_coin_sel_on_list_bar a %x\n", b ? static_cast<unsigned>(b - bar_pool) + 1u : 0u);
    log_txt_printf("sklmake_coin_sel_on_list_bar b %d %d\n", steps, first_row());
    if (!b) return;
    bar_set_range(b, kBarPage, steps);
    bar_redraw(b);
}

void category_step(int32_t dir) {
    const int32_t* at = std::find(std::begin(kRenkinCategories), std::end(kRenkinCategories), R.category);
    const int32_t i = static_cast<int32_t>(at - std::begin(kRenkinCategories));
    // Adding 8 keeps the index from going negative: a step back from category 12, at index 0,
    // gives index 7 and category 7.
    R.category = kRenkinCategories[(i + dir + 8) % 8];
}

// The bars' confirms and the keys that step them; true when they took the frame.
bool bars_input() {
    WAKU_WINDOW* const bars[] = {shop_cat_bar_win, shop_mark_bar_win, shop_sort_bar_win};
    const HIT_DATA* it = slot_bars_hover(R.highlight, bars, 3);
    bool changed = false;
    // A click comes before the keys and the keys are tried in turn, so at most one choice changes
    // in a frame.
    if (it && (key_trg & KEY_CONFIRM)) {
        se_play(SEID_SYS_OK);
        if (it->value2 == 0) R.category = it->value1;
        if (it->value2 == 1) cur_mark() = it->value1;
        if (it->value2 == 2) R.sort = it->value1;
        changed = true;
    } else if (key_rep & (kKeyCategoryBack | kKeyCategoryOn)) {
        se_play(SEID_SYS_OK);
        category_step(key_rep & kKeyCategoryBack ? -1 : 1);
        changed = true;
    } else if (key_rep & kKeyMark) {
        se_play(SEID_SYS_OK);
        const int32_t* at = std::find(R.marks, R.marks + R.mark_count, cur_mark());
        // Wraps from the last mark to the first. The divisor is held at 1 or more because an empty
        // bar would otherwise divide by zero.
        cur_mark() = R.marks[(at - R.marks + 1) % std::max(R.mark_count, 1)];
        changed = true;
    } else if (key_rep & kKeySort) {
        se_play(SEID_SYS_OK);
        const int32_t* at = std::find(std::begin(kRenkinSorts), std::end(kRenkinSorts), R.sort);
        R.sort = kRenkinSorts[(at - std::begin(kRenkinSorts) + 1) % 3];
        changed = true;
    }
    if (changed) renkin_refresh();
    // Resting on a bar button claims the frame too, so the list neither scrolls nor takes a
    // confirm meanwhile.
    return it != nullptr || changed;
}

void row_confirm(const HIT_DATA* it) {
    const uint32_t id = static_cast<uint32_t>(it->value1);
    if (id == 0) return;
    R.quantity = 1;
    // A recipe that cannot be made is refused before renkin_current changes. Otherwise the recipe
    // and the quantity of 1 have to be in place before renkin_confirm_open, which reads both.
    if (renkin_make_max(id) == 0) {
        se_play(SEID_SYS_ERR);
        return;
    }
    renkin_current = id;
    se_play(SEID_SYS_OK);
    hit_suspend_all();
    renkin_confirm_open();
    R.state = kRenkinConfirm;
}

void list_state() {
    if (bars_input()) return;
    const int32_t page = R.mark_count >= kLongMarksFrom ? kPageLongMarks : kPage;
    int32_t first = first_row();
    // Scrolling works on a copy, stored only when a move is reported. The rebuild replaces the
    // rows, so the frame ends here instead of reading a hit from them.
    if (quest_list_scroll(0, page, &first) == 1) {
        first_row() = first;
        renkin_list_build();
        return;
    }
    const HIT_DATA* it = sakaba_list_win && sakaba_list_win->hit ? hit_current_item(sakaba_list_win->hit) : nullptr;
    const uint32_t hovered = it ? static_cast<uint32_t>(it->value1) : 0;
    // Moving to another row, or off the rows to 0, closes the info window that belonged to the row
    // left behind.
    if (hovered != R.hovered) {
        R.hovered = hovered;
        renkin_info_close();
    }
    if (it && (key_trg & KEY_CONFIRM)) {
        row_confirm(it);
        return;
    }
    const bool close = (key_trg & KEY_CONFIRM) && ui_mouse_in_rect(kCloseX, kCloseY, kCloseSize, kCloseSize);
    if (close || (key_trg & KEY_CANCEL)) {
        se_play(SEID_SYS_OK);
        main_mode_request(MAIN_MODE_FIELD);
    }
}

// The screen can be left in any state, so the dialogs are closed along with the list and bars.
void renkin_term() {
    tex_release(R.sort_tex);
    R.sort_tex = nullptr;
    shop_cat_bar_close();
    shop_mark_bar_close();
    shop_sort_bar_close();
    sakaba_list_close();
    renkin_info_close();
    quest_list_scrollbar_close();
    renkin_confirm_close();
    renkin_count_close();
    spr_release(R.highlight);
    R.highlight = nullptr;
}

void renkin_screen_init() {
    R.sort_tex = tex_load("CID_SHOP_SORT_MOJI");
    R.highlight = spr_create();
    if (R.highlight) R.highlight->visible = 0;
    R.state = kRenkinList;
    renkin_books = renkin_books_owned();
    clock_latest_update();
    renkin_refresh();
}

// Leaves the category as it was, while marks, scroll positions and sort start afresh on each
// entry. It has to run before the first renkin_refresh, which reads them.
void renkin_reset() {
    for (int32_t i = 0; i < kRenkinMemory; i++) {
        R.mark[i] = kRenkinMarkAny;
        R.first[i] = 0;
    }
    R.sort = 1;
    R.quantity = 1;
    R.hovered = 0;
    renkin_current = 0;
}

} // namespace

void renkin_info_close() {
    if (R.info) {
        waku_hide(R.info);
        waku_destroy(R.info);
    }
    R.info = nullptr;
}

void renkin_list_build() {
    const int32_t rows = std::min(renkin_shown_count, kRowsShown);
    // A filter that leaves fewer recipes can put the kept position past the end: with 20 shown the
    // range is 1, and a first row of 8 falls back to 0.
    if (first_row() >= scroll_range()) first_row() = 0;
    WAKU_WINDOW* w = sakaba_list_begin(kListW, kListH, kFont, rows, "CID_RENKIN_WIN_BG", kListPriority, rows_shade);
    if (!w) return;
    waku_set_pos(w, kListX, 0);
    for (int32_t i = 0; i < rows && first_row() + i < renkin_shown_count; i++) {
        const int32_t pos = first_row() + i;
        const uint32_t id = renkin_shown[pos];
        const RENKIN_RECIPE* r = renkin_recipe_find(id);
        const int32_t y = kTextY + kRowH * i;
        // The recipe id is the cell's first value, read back by list_state and row_confirm. The
        // cell is added before the recipe is checked, so an id without one still has its row, only
        // without text.
        waku_add_cell(w, i, static_cast<int32_t>(id), pos, kRowW, kRowH, kTextX, y);
        if (!r) continue;
        // The id is checked against ITEM_IDS before it is used as an offset; a zero byte there
        // leaves the star out.
        if (r->result < SP::ITEM_IDS && sys_para && sys_para[SP::OFF_ITEM_ALCHEMY + r->result])
            waku_text_put(w, kTextX, y, 255, 255, 0, 255, "★", kFont);
        put(w, kTextX + kNameX, y, renkin_make_max(id) == 0 ? 192 : 255, item_name(static_cast<int32_t>(r->result)));
        for (int32_t k = 0; k < 3; k++) {
            const int32_t ing = static_cast<int32_t>(r->ingredient[k]);
            // An id of 0 leaves the second and third columns blank. An ingredient with none free
            // in the bag is drawn at half brightness.
            if (k > 0 && ing == 0) continue;
            put(w, kTextX + kIngredientX[k], y, bag_count_free_of(ing) == 0 ? 128 : 255, item_name(ing));
        }
    }
    waku_items_end(w);
    waku_show(w);
    scrollbar_build();
}

// The list is built last because it reads renkin_shown, which has to hold the filtered and sorted
// recipes by then. Any change of category, mark or sort must come through here to reach the
// screen.
void renkin_refresh() {
    renkin_bars_build();
    renkin_recipes_load();
    renkin_filter(R.category, cur_mark());
    renkin_sort(R.sort);
    renkin_list_build();
}

void renkin_enter() {
    // The mark sheet is loaded only if the flag is clear, and renkin_leave does not release it.
    if (!shop_tex_loaded) {
        shop_tex[0] = tex_load("CID_SOUBI_MARK");
        shop_tex_loaded = 1;
    }
    if (R.category == 0) R.category = kRenkinCategoryAll;
    renkin_reset();
    R.bg_tex = tex_load("CID_RENKIN_BG");
    R.bg = sprite_new_cut(R.bg_tex, 0, 0, 1280, 687, kBgPriority);
    if (R.bg) R.bg->visible = 1;
    R.open = 1;
    renkin_screen_init();
}

void renkin_leave() {
    if (!R.open) return;
    renkin_term();
    spr_release(R.bg);
    R.bg = nullptr;
    tex_release(R.bg_tex);
    R.bg_tex = nullptr;
    btl_ui_hide_indicator = 0;
    R.open = 0;
}

void renkin_frame() {
    if (!R.open) return;
    if (tutorial_update() != 0) return;
    // The input lock and the tutorial check hold back the list alone; an open dialog runs on
    // regardless of both.
    if (R.state == kRenkinList) {
        if (main_input_lock) return;
        if (tutorial_check() != 0) {
            main_input_lock = 0;
            return;
        }
    }
    if (main_sysbar_click()) return;
    renkin_update();
}

void renkin_update() {
    // The bars are hovered only in the list state, so the highlight has to be hidden here once a
    // dialog is open.
    if (R.highlight && R.state != kRenkinList) R.highlight->visible = 0;
    switch (R.state) {
    case kRenkinList:
        list_state();
        break;
    case kRenkinConfirm:
    case kRenkinFull:
    case kRenkinCount:
    case kRenkinMade:
        renkin_dialog_update();
        break;
    default:
        R.state = kRenkinList;
        break;
    }
}

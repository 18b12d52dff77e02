// The treasure-map screen's list: the maps collected, filtered and sorted, the list window in the shared list slot
// with its scroll bar, the filter and sort rows in the shared bar slots, and the input of the list on every tab.
#include <algorithm>

#include "data/clock.hpp"
#include "data/rules/kana_order.hpp"
#include "data/rules/sort_buf.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/btl_setup.hpp"
#include "quest/screens/sortie_list_layout.hpp"
#include "quest/screens/tizu_screen.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_merge.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_view.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

TIZU_SCREEN& T = tizu_screen;

// The name ends at 31 + 290 = 321, just short of the status at 326, because each text is fitted to
// its width.
constexpr int32_t kNameX = 31, kNameW = 290, kStatusX = 326, kStatusW = 244;
constexpr int32_t kMarkSize = 20;
// The sale and lock marks stand just right of their rows, clear of the name and the status.
constexpr int32_t kRowMarkX = kListRowX + kListRowW + 4, kRowMarkW = 48;
// The rows' buttons on the label sheet.
constexpr int32_t kKindRow = 3, kClearRow = 6, kStarRow = 9, kSortRow = 3, kSortColumn = 128;
// A button carries its Row as its second value, and rows_input casts that value back to choose the
// setting to change.
enum Row : int32_t { kRowKind, kRowClear, kRowStars, kRowSort };
// The keys that step the rows: the kind filter back and on, the clear filter, the sort key.
constexpr uint32_t kKeyKindBack = 0x100000, kKeyKindOn = 0x200000, kKeyClear = 0x40000, kKeySort = 0x80000;

uint8_t* map_of(int32_t id) {
    return tizu_find(id);
}

// Each kind filter keeps its own scroll position, so going back to a kind returns to where it was
// left. The result is a reference: tizu_list_window and the scroll code write through it. The
// clamp keeps the index inside T.first.
int32_t& first_row() {
    return T.first[std::clamp(T.kind_filter, 0, kTizuKindFilters - 1)];
}

// The draw callback of the list window. It reads the lock and sale bits from the map records when
// it draws, and relies on tizu_list_window having clamped the first row to the list.
void draw_rows(WIN_DATA*, WAKU_WINDOW*) {
    const int32_t first = first_row();
    const int32_t rows = std::min(kTizuRowsShown, T.shown_count - first);
    list_rows_shade(kListRowX, kListRowY, kListRowW, kListRowH, rows);
    for (int32_t i = 0; i < rows; i++) {
        const int32_t y = kListRowY + kListRowH * i;
        const uint8_t* r = map_of(T.shown[first + i]);
        if (!r) continue;
        const bool locked = (r[TIZU::OFF_STATE] & TIZU::S_LOCKED) != 0;
        // A locked map carries this small mark on every tab; the lock tab adds the large one
        // beside the row.
        if (locked) sprite_draw_scaled(T.mark_tex[1], kListRowX + 2, y + 2, kMarkSize, kMarkSize);
        if (tizu_tab == kTizuTabSale && (r[TIZU::OFF_STATE] & TIZU::S_SALE))
            sprite_draw_scaled(T.mark_tex[0], kRowMarkX, y, kRowMarkW, kListRowH);
        if (tizu_tab == kTizuTabLock && locked) sprite_draw_scaled(T.mark_tex[1], kRowMarkX, y, kRowMarkW, kListRowH);
    }
}

// value and row come back in rows_input as value1 and value2 of the hit item. The selected look is
// the same label cut further right on the sheet, by kLabelSelectedShift.
void button(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t row, int32_t x, int32_t y, int32_t width,
            int32_t column, int32_t label_row, bool selected) {
    const SLOT_BUTTON b{
        value, row, x, y, width, 17, column + (selected ? kLabelSelectedShift : 0), kLabelStep * label_row};
    slot_bar_button(w, index, b, T.sort_tex);
}

void row_bar(WAKU_WINDOW*& slot, Row row, int32_t count, int32_t x, int32_t y, int32_t step, int32_t width,
             int32_t column, int32_t label_row, int32_t current) {
    WAKU_WINDOW* w = slot_bar_begin(slot, row == kRowStars ? "S_MARK" : "S_CHR", count, kListWinPriority + 2);
    for (int32_t v = 0; w && v < count; v++) {
        // Sort key ids have gaps (0-5, 8-11), so a sort button carries the id from the table,
        // while the filter buttons carry their index.
        const int32_t value = row == kRowSort ? tizu_sort_key_ids[v] : v;
        button(w, v, value, row, x + step * v, y, width, column, label_row + v, value == current);
    }
    slot_bar_end(w);
}

// Redraws the window and the bars from the list as it stands. Without a new filter or sort pass, a
// toggled row keeps its place under the pointer.
void window_again() {
    tizu_list_window();
    tizu_bars_build();
}

// The order matters: the filter fills T.shown, the sort arranges it, and the window clamps the
// first row, which the scroll bar then takes as its position.
void relist() {
    tizu_list_filter();
    tizu_list_sort();
    window_again();
    // 20 maps fit without a bar; the 21st brings it up.
    if (T.shown_count > kTizuRowsShown)
        quest_list_scrollbar_take(kTizuRowsShown, T.shown_count, kListBarX, kListBarY, kListBarLength, first_row());
    else
        quest_list_scrollbar_close();
}

// Filter values are indices and are clamped. The sort key is an id from tizu_sort_key_ids and is
// stored as given, so callers must pass one from that table.
void row_set(Row row, int32_t value) {
    switch (row) {
    case kRowKind:
        T.kind_filter = std::clamp(value, 0, kTizuKindFilters - 1);
        break;
    case kRowClear:
        T.clear_filter = std::clamp(value, 0, kTizuClearFilters - 1);
        break;
    case kRowStars:
        T.star_filter = std::clamp(value, 0, kTizuStarFilters - 1);
        break;
    case kRowSort:
        T.sort_key = value;
        break;
    }
    relist();
}

// Looks up the position of the current key first, because adding 1 to the id itself would run into
// the gap after 5. The last key wraps to the first.
int32_t next_sort_key() {
    const int32_t* ids = tizu_sort_key_ids;
    const int32_t at = static_cast<int32_t>(std::find(ids, ids + kTizuSortKeys, T.sort_key) - ids);
    return ids[(at + 1) % kTizuSortKeys];
}

// Returns true when a row took the frame, so that tizu_list_input stops there. The pointer comes
// before the keys; the star filter has no key here and changes by its buttons.
bool rows_input() {
    WAKU_WINDOW* const bars[] = {shop_cat_bar_win, shop_mark_bar_win, shop_sort_bar_win, tizu_filter_stars_win};
    const HIT_DATA* it = slot_bars_hover(T.hover, bars, 4);
    if (it && (key_trg & KEY_CONFIRM)) {
        se_play(SEID_SYS_OK);
        row_set(static_cast<Row>(it->value2), it->value1);
        return true;
    }
    if (key_rep & (kKeyKindBack | kKeyKindOn)) {
        se_play(SEID_SYS_OK);
        // Stepping back adds 2 of 3 instead of subtracting 1, which keeps the remainder from going
        // negative: 0 gives 2, and 1 gives 3 % 3 = 0. With both keys down, the step goes on.
        row_set(kRowKind, (T.kind_filter + (key_rep & kKeyKindOn ? 1 : kTizuKindFilters - 1)) % kTizuKindFilters);
        return true;
    }
    if (key_rep & kKeyClear) {
        se_play(SEID_SYS_OK);
        row_set(kRowClear, (T.clear_filter + 1) % kTizuClearFilters);
        return true;
    }
    if (key_rep & kKeySort) {
        se_play(SEID_SYS_OK);
        row_set(kRowSort, next_sort_key());
        return true;
    }
    return false;
}

bool scroll_input() {
    const int32_t moved = quest_list_scroll(kListWinW, kTizuRowsShown - 1, &first_row());
    // A result of 1 means the rows must be rebuilt; other non-zero results still use up the frame.
    if (moved == 1) window_again();
    return moved != 0;
}

// Prepares the set-up screen but does not enter it. tizu_update has already passed its set-up
// branch this frame, so setup_step finds kSetupEnter on a later one.
void battle_pick(uint8_t* r, int32_t id) {
    r[TIZU::OFF_FLAGS] = static_cast<uint8_t>(r[TIZU::OFF_FLAGS] & ~TIZU::F_NEW);
    se_play(SEID_SYS_OK);
    T.selected = id;
    btl_setup_target_tizu(id);
    btl_setup_outer = kSetupEnter;
    btl_setup_target_set(tizu_tab, id);
    tizu_info_show_selected();
}

// The first pick redraws the list so that its row turns grey; the second leaves the list alone and
// opens the question.
void fusion_pick(int32_t id) {
    if (T.pick_count == 0) {
        se_play(SEID_SYS_OK);
        T.pick_a = id;
        T.pick_count = 1;
        window_again();
        return;
    }
    se_play(SEID_SYS_OK);
    T.pick_b = id;
    T.pick_count = 2;
    tizu_fusion_ask();
}

void row_confirm(int32_t id) {
    uint8_t* r = map_of(id);
    // The first fusion map goes into the test, since what can be picked second may depend on it; 0
    // stands for no pick yet.
    if (!r || !tizu_row_pickable(r, tizu_tab, T.pick_count > 0 ? T.pick_a : 0)) {
        se_play(SEID_SYS_ERR);
        return;
    }
    switch (tizu_tab) {
    case kTizuTabSale:
        // A locked map cannot be marked for sale, whatever the general test above allowed.
        if (r[TIZU::OFF_STATE] & TIZU::S_LOCKED) {
            se_play(SEID_SYS_ERR);
            return;
        }
        r[TIZU::OFF_STATE] ^= TIZU::S_SALE;
        se_play(SEID_SYS_OK);
        window_again();
        return;
    case kTizuTabLock:
        r[TIZU::OFF_STATE] ^= TIZU::S_LOCKED;
        se_play(SEID_SYS_OK);
        window_again();
        return;
    case kTizuTabFusion:
        fusion_pick(id);
        return;
    // The battle, dispatch and exploration tabs all end here.
    default:
        battle_pick(r, id);
        return;
    }
}

void back_to_field(SE_ID sound) {
    se_play(sound);
    main_mode_request(MAIN_MODE_FIELD);
}

} // namespace

// Stores ids, not record pointers; later steps look each record up again through map_of. Maps
// beyond kTizuListMax are left out, which keeps the writes inside T.all.
void tizu_list_collect() {
    T.all_count = 0;
    for (int32_t i = 0; i < tizu_count() && T.all_count < kTizuListMax; i++) {
        const uint8_t* r = tizu_at(i);
        if (tizu_in_use(r)) T.all[T.all_count++] = plat::rd_i32(r, TIZU::OFF_ID);
    }
}

// Starts from T.all each time, so loosening a filter brings maps back without another collection.
void tizu_list_filter() {
    T.shown_count = 0;
    for (int32_t i = 0; i < T.all_count; i++)
        if (tizu_filter_pass(map_of(T.all[i]), tizu_tab, T.kind_filter, T.clear_filter, T.star_filter))
            T.shown[T.shown_count++] = T.all[i];
}

// Sorts through the shared sort buffer, which is reset first, and copies the ids back in their new
// order. Key 11 needs the kana table set up before its keys are made, and those keys are compared
// unsigned.
void tizu_list_sort() {
    if (T.sort_key == 11) kana_order_init();
    sort_buf_reset();
    for (int32_t i = 0; i < T.shown_count; i++)
        sort_buf_add(static_cast<uint32_t>(T.shown[i]), 0, tizu_sort_key(map_of(T.shown[i]), T.sort_key, i));
    if (T.sort_key == 11)
        sort_buf_sort_unsigned();
    else
        sort_buf_sort();
    // The smaller count keeps the copy inside both the buffer and the list.
    const int32_t n = std::min(sort_buf_count(), T.shown_count);
    for (int32_t i = 0; i < n; i++)
        if (const SORT_ENTRY* e = sort_buf_nth(i)) T.shown[i] = static_cast<int32_t>(e->id);
}

void tizu_list_window() {
    int32_t& first = first_row();
    // A filter may have shortened the list since the last scroll: with first at 30 and 12 maps
    // left, first becomes 11 and one row shows. An empty list gives first 0 and no rows.
    first = std::clamp(first, 0, std::max(T.shown_count - 1, 0));
    const int32_t rows = std::min(kTizuRowsShown, T.shown_count - first);
    WAKU_WINDOW* w = sakaba_list_begin(kListWinW, kListWinH, 16, rows, "CID_TIZU_WIN_BG", kListWinPriority, draw_rows);
    if (!w) return;
    const int32_t pick = T.pick_count > 0 ? T.pick_a : 0;
    for (int32_t i = 0; i < rows; i++) {
        const int32_t id = T.shown[first + i];
        const uint8_t* r = map_of(id);
        const int32_t y = kListRowY + kListRowH * i;
        // The map id is the cell's value1, which tizu_list_input reads for hovering and picking.
        waku_add_cell(w, i, id, 1, kListRowW, kListRowH, kListRowX, y);
        // In fusion the first pick is greyed too, which shows the player which map is already
        // chosen.
        const bool grey = tizu_row_greyed(r, tizu_tab, pick) || (tizu_tab == kTizuTabFusion && id == pick);
        if (grey)
            waku_text_color(128, 128, 128, 255);
        else
            waku_text_color_reset();
        // Colour and fit are not tied to the window and stay set until changed. The colour is
        // reset between the two texts so that the status is not greyed, and the fit is switched
        // off after the row so that it does not reach later text.
        waku_text_fit_on(kNameW);
        waku_print_color(w, kNameX, y + 4, tizu_name(r));
        waku_text_color_reset();
        waku_text_fit_on(kStatusW);
        waku_print(w, kStatusX, y + 4, tizu_status_text(r, tizu_tab));
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_show(w);
}

// The lower line is tight: the five star buttons end at 10 + 58 * 4 + 56 = 298, and the sort row
// starts at 300.
void tizu_bars_build() {
    row_bar(shop_cat_bar_win, kRowKind, kTizuKindFilters, 10, 6, 66, 64, 0, kKindRow, T.kind_filter);
    row_bar(shop_mark_bar_win, kRowClear, kTizuClearFilters, 220, 6, 66, 64, 0, kClearRow, T.clear_filter);
    row_bar(tizu_filter_stars_win, kRowStars, kTizuStarFilters, 10, 28, 58, 56, 0, kStarRow, T.star_filter);
    row_bar(shop_sort_bar_win, kRowSort, kTizuSortKeys, 300, 28, 58, 56, kSortColumn, kSortRow, T.sort_key);
}

// Runs on entering the screen and on coming back from the set-up screen. Filters, sort key and
// scroll positions survive it; fusion picks do not, and they are cleared before relist because the
// window greys rows by them.
void tizu_list_rebuild() {
    slot_sprite_take(T.hover);
    slot_sprite_take(T.row_band);
    clock_latest_update();
    // Loaded once and kept over later rebuilds; tizu_leave releases the marks and nulls the
    // pointers, so the next entry loads them again.
    if (!T.mark_tex[0]) T.mark_tex[0] = tex_load("CID_URI_MOJI");
    if (!T.mark_tex[1]) T.mark_tex[1] = tex_load("CID_LOCK_MOJI");
    T.pick_count = T.pick_a = T.pick_b = 0;
    tizu_preview_close();
    tizu_list_collect();
    relist();
    tizu_buttons_build();
}

// An open dialog takes all input. After it, scrolling, the rows and the sell button each end the
// frame when they act, so one press cannot also pick a map.
void tizu_list_input() {
    if (T.dialog != kTizuDlgIdle) {
        tizu_dialog_update();
        return;
    }
    if (scroll_input()) return;
    if (rows_input()) return;
    if (tizu_sell_press()) return;
    const HIT_DATA* row = sakaba_list_win && sakaba_list_win->hit ? hit_current_item(sakaba_list_win->hit) : nullptr;
    slot_hover_frame(T.row_band, row, kListWinPriority + 1, kRowBandColour);
    T.hovered = row ? row->value1 : 0;
    tizu_info_show_hovered();
    if (key_trg & KEY_CANCEL) {
        // With a first fusion map picked, cancel takes that pick back and stays on the screen; the
        // next cancel leaves.
        if (tizu_tab == kTizuTabFusion && T.pick_count > 0) {
            se_play(SEID_SYS_OK);
            T.pick_count--;
            if (T.pick_count == 0) T.pick_a = 0;
            window_again();
            return;
        }
        back_to_field(SEID_SYS_OK);
        return;
    }
    if (!(key_trg & KEY_CONFIRM)) return;
    // Tested before the rows, so a press on the close box leaves even while a row is the current
    // item.
    if (ui_mouse_in_rect(kListCloseX, kListCloseY, kListCloseSize, kListCloseSize)) {
        back_to_field(SEID_SYS_OK);
        return;
    }
    if (row) row_confirm(row->value1);
}

// The quest board's list: the quests collected, filtered and sorted, the list window in the shared list slot with
// its scroll bar, the filter and sort bars in the shared bar slots, and the input of the list.
#include <algorithm>

#include "data/chr_gfx.hpp"
#include "data/clock.hpp"
#include "data/main_scene_calls.hpp"
#include "data/rules/sort_buf.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_texts.hpp"
#include "quest/screens/quest_board.hpp"
#include "quest/screens/sortie_list_layout.hpp"
#include "quest/siren.hpp"
#include "shell/input/key_held.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Turns the quest records into rows on screen and handles their input. Collecting fills one id
// array, filtering copies the matching ids to a second, sorting reorders that one in place, and
// the window prints up to 21 of them from the current filter's first row. Each step reads what the
// one before left, so the order matters. The update offers the frame to scrolling, then to the
// bars, then to the rows, where a confirm sets the board's event state.
QUEST_BOARD& B = quest_board;

constexpr int32_t kDescX = 33, kDescW = 376, kRewardX = 413, kRewardW = 156;
constexpr int32_t kTabW = 64, kTabH = 17, kTabStep = 66, kFilterX = 10, kSortX = 400, kTabY = 28;
constexpr int32_t kFilterColumn = 0, kSortColumn = 128;
constexpr int32_t kWheelSmall = 19, kWheelLarge = 18;
constexpr int32_t kPositionFixedBase = 100000, kKindKeyBase = 100, kKindKeyStep = 1000;
// The function keys that step the filter (back, on) and the sort mode.
constexpr uint32_t kKeyFilterBack = 0x100000, kKeyFilterOn = 0x200000, kKeySort = 0x80000;

// row_confirm sends these same two kinds to the trial event, so a change to one list has to be
// made in the other.
bool trial_kind(int32_t kind) {
    return kind == 9 || kind == 19;
}

// In modes 1 and 2 the smallest key comes first. Mode 1 puts fixed quests in definition order
// ahead of generated ones: kind 9 gives (9 + 100) * 1000 = 109000, above any definition number
// under 100000. Mode 2 puts generated quests first by the time they have left, while a fixed quest
// at position 4 gets 100004 and so keeps its place among the fixed ones. The record must not be
// null; the filter step has dropped ids without one.
int64_t sort_key(int32_t mode, int32_t position, const uint8_t* r) {
    const bool generated = quest_rec_generated(r);
    switch (mode) {
    case 1:
        return generated ? static_cast<int64_t>(quest_rec_kind(r) + kKindKeyBase) * kKindKeyStep
                         : plat::rd_i32(r, QUEST::OFF_DEFINITION);
    case 2:
        return generated
                   ? static_cast<int64_t>(plat::rd_i32(r, QUEST::OFF_TIME_LIMIT)) - plat::rd_i32(r, QUEST::OFF_DAYS)
                   : static_cast<int64_t>(position) + kPositionFixedBase;
    default:
        return position;
    }
}

// Handed to the list window as a callback, it gets no row data and reads the first row and the
// filter from the board. quest_list_window therefore clamps the first row before passing it on.
// The area's picture is scaled into a 24-pixel square at the left of its row.
void shade_rows(WIN_DATA*, WAKU_WINDOW*) {
    const int32_t first = B.first[B.filter];
    const int32_t rows = std::min(kQuestRowsShown, B.shown_count - first);
    list_rows_shade(kListRowX, kListRowY, kListRowW, kListRowH, rows);
    for (int32_t i = 0; i < rows; i++) {
        const CHR_GFX* g = chr_gfx_get(quest_area_of(B.shown[first + i]));
        if (g && g->main) sprite_draw_scaled(g->main, kListRowX + 2, kListRowY + kListRowH * i, kListRowH, kListRowH);
    }
}

// The column does two jobs: it picks the labels on the sheet, and it is the button's second value,
// by which bars_input tells the two bars apart. The selected sort mode 1 takes its label from x
// 128 + 64 = 192, y 24. One loop serves both bars because filters and sort modes both number
// three.
void bar_build(WAKU_WINDOW*& slot, int32_t x, int32_t column, int32_t current) {
    WAKU_WINDOW* w = slot_bar_begin(slot, "S_CHR", kQuestFilters, kListWinPriority + 2);
    for (int32_t v = 0; w && v < 3; v++) {
        const SLOT_BUTTON b{v,
                            column,
                            x + kTabStep * v,
                            kTabY,
                            kTabW,
                            kTabH,
                            column + (v == current ? kLabelSelectedShift : 0),
                            kLabelStep * v};
        slot_bar_button(w, v, b, B.sort_tex);
    }
    slot_bar_end(w);
}

void filter_select(int32_t filter) {
    B.filter = std::clamp(filter, 0, kQuestFilters - 1);
    quest_list_filter();
    quest_list_sort();
    quest_list_window();
    quest_tabbar_build();
    // Each filter remembers its own sort mode, so the highlighted sort button can change along
    // with the filter.
    quest_sortbar_build();
}

void sort_select(int32_t mode) {
    B.sort[B.filter] = std::clamp(mode, 0, kQuestSorts - 1);
    // Filtering again puts the ids back in collected order. The sort keys use positions, so
    // sorting the already sorted array would make mode 0 keep the previous mode's order.
    quest_list_filter();
    quest_list_sort();
    quest_list_window();
    quest_sortbar_build();
}

// A confirm on a row: the quest becomes the sortie target, and its kind decides the event it plays.
void row_confirm(int32_t id) {
    const uint8_t* r = quest_find(id);
    if (!r) {
        se_play(SEID_SYS_ERR);
        return;
    }
    se_play(SEID_SYS_OK);
    B.selected = id;
    btl_setup_target_quest(id);
    switch (quest_rec_kind(r)) {
    case 9:
    case 19:
        B.event_state = kQuestEvTrial;
        break;
    case 10:
        B.event_state = medal_is_full() ? kQuestEvMedalFull : kQuestEvMedal;
        break;
    case 20:
        B.event_state = kQuestEvMedalFull;
        break;
    default:
        B.event_state = kQuestEvAccept;
        break;
    }
}

// The bars' confirms and the keys that step them; true when they took the frame.
bool bars_input() {
    // Asked for even without a confirm, because the call also moves the hover frame.
    const HIT_DATA* it = quest_bar_hover();
    if (it && (key_trg & KEY_CONFIRM)) {
        se_play(SEID_SYS_OK);
        if (it->value2 == kFilterColumn)
            filter_select(it->value1);
        else
            sort_select(it->value1);
        return true;
    }
    if (key_rep & (kKeyFilterBack | kKeyFilterOn)) {
        se_play(SEID_SYS_OK);
        // Stepping back adds 2 instead of subtracting 1, which keeps the value before the modulo
        // from going negative: from filter 0, (0 + 2) % 3 is 2. If both keys are down, the forward
        // step wins.
        filter_select((B.filter + (key_rep & kKeyFilterOn ? 1 : kQuestFilters - 1)) % kQuestFilters);
        return true;
    }
    if (key_rep & kKeySort) {
        se_play(SEID_SYS_OK);
        sort_select((B.sort[B.filter] + 1) % kQuestSorts);
        return true;
    }
    return false;
}

// The board clicks at every step of a press or a wheel notch; while a button or key stays held (a dragged knob, an
// arrow or a key repeating) once per two steps, counted from the press.
int32_t held_steps = 0;

bool scroll_input() {
    const bool held = key_held_on();
    const int32_t page = B.shown_count < kWheelSmall ? kWheelSmall : kWheelLarge;
    const int32_t moved = list_scroll_input(0, kListWinW, page, false, nullptr);
    // Only a result of 1 means the position changed and the rows need printing again; another
    // nonzero result still takes the frame from the bars and rows.
    if (moved == 1) {
        held_steps = held ? held_steps + 1 : 0;
        if (held_steps % 2 == 0) se_play(SEID_SYS_OK);
        B.first[B.filter] = quest_list_bar->position;
        quest_list_window();
    }
    return moved != 0;
}

} // namespace

void quest_list_collect() {
    B.collected_count = 0;
    const bool trial_on = quest_current_on();
    // The cap keeps the writes inside the array. The filter copies at most this many ids into an
    // array of the same size, so it needs no check of its own.
    for (int32_t i = 0; i < quest_count() && B.collected_count < kQuestCollectMax; i++) {
        const uint8_t* r = quest_at(i);
        const int32_t id = r ? plat::rd_i32(r, QUEST::OFF_ID) : 0;
        // Id 0 stands for no quest in the hovered and info_shown fields, so a record with that id
        // cannot be listed.
        if (!r || id == 0) continue;
        if (trial_on && trial_kind(quest_rec_kind(r))) continue;
        B.collected[B.collected_count++] = id;
    }
}

void quest_list_filter() {
    B.shown_count = 0;
    for (int32_t i = 0; i < B.collected_count; i++) {
        // The record is looked up afresh, so an id whose record has gone since the collecting is
        // dropped here.
        const uint8_t* r = quest_find(B.collected[i]);
        if (!r) continue;
        const bool generated = quest_rec_generated(r);
        if ((B.filter == 1 && generated) || (B.filter == 2 && !generated)) continue;
        B.shown[B.shown_count++] = B.collected[i];
    }
}

void quest_list_sort() {
    const int32_t mode = std::clamp(B.sort[B.filter], 0, kQuestSorts - 1);
    sort_buf_reset();
    // All the keys are taken before the array is overwritten below, so reordering it in place
    // loses no id.
    for (int32_t i = 0; i < B.shown_count; i++)
        sort_buf_add(static_cast<uint32_t>(B.shown[i]), 0, sort_key(mode, i, quest_find(B.shown[i])));
    sort_buf_sort();
    const int32_t n = std::min(sort_buf_count(), B.shown_count);
    for (int32_t i = 0; i < n; i++) {
        // Mode 0 reads the chain in order (newest first); the others from its end (smallest key first).
        const SORT_ENTRY* e = sort_buf_nth(mode == 0 ? i : n - 1 - i);
        if (e) B.shown[i] = static_cast<int32_t>(e->id);
    }
}

void quest_list_window() {
    int32_t& first = B.first[B.filter];
    // A remembered row can lie past the end once the list has shrunk: row 30 with 12 quests
    // becomes 11. The inner max keeps the upper bound at 0 for an empty list, since clamp needs a
    // range that is not reversed.
    first = std::clamp(first, 0, std::max(B.shown_count - 1, 0));
    const int32_t rows = std::min(kQuestRowsShown, B.shown_count - first);
    WAKU_WINDOW* w =
        sakaba_list_begin(kListWinW, kListWinH, 20, rows, "CID_QUEST_WIN_BG", kListWinPriority, shade_rows);
    if (!w) return;
    waku_text_color_reset();
    for (int32_t i = 0; i < rows; i++) {
        const int32_t id = B.shown[first + i];
        const int32_t y = kListRowY + kListRowH * i;
        // The update reads the id back as the row's value1 and the 1 as value2, where 0 would
        // refuse the confirm.
        waku_add_cell(w, i, id, 1, kListRowW, kListRowH, kListRowX, y);
        // The width limit stays in force for later prints, so it is set again for the reward and
        // switched off after it.
        waku_text_fit_on(kDescW);
        waku_print(w, kDescX, y + 2, quest_desc(id));
        waku_text_fit_on(kRewardW);
        waku_print(w, kRewardX, y + 2, quest_reward_text(id));
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_show(w);
}

// Exactly 21 quests fit without a bar. It starts at the filter's first row, so the window step,
// which clamps that row, has to run before this.
void quest_list_scrollbar_open() {
    if (B.shown_count > kQuestRowsShown)
        quest_list_scrollbar_take(kQuestRowsShown, B.shown_count, kListBarX, kListBarY, kListBarLength,
                                  B.first[B.filter]);
    else
        quest_list_scrollbar_close();
}

void quest_list_rebuild() {
    slot_sprite_take(B.hover);
    slot_sprite_take(B.row_band);
    B.event_state = kQuestEvIdle;
    clock_latest_update();
    quest_list_collect();
    quest_list_filter();
    quest_list_sort();
    quest_tabbar_build();
    quest_sortbar_build();
    quest_list_window();
    quest_list_scrollbar_open();
}

void quest_tabbar_build() {
    bar_build(shop_cat_bar_win, kFilterX, kFilterColumn, B.filter);
}

void quest_sortbar_build() {
    bar_build(shop_sort_bar_win, kSortX, kSortColumn, B.sort[B.filter]);
}

const HIT_DATA* quest_bar_hover() {
    WAKU_WINDOW* const bars[] = {shop_cat_bar_win, shop_sort_bar_win};
    return slot_bars_hover(B.hover, bars, 2);
}

void quest_list_update() {
    // A frame taken by scrolling or the bars ends here, leaving the hovered row and the
    // information window as they were.
    if (scroll_input()) return;
    if (bars_input()) return;
    const HIT_DATA* row = sakaba_list_win && sakaba_list_win->hit ? hit_current_item(sakaba_list_win->hit) : nullptr;
    slot_hover_frame(B.row_band, row, kListWinPriority + 1, kRowBandColour);
    B.hovered = row ? row->value1 : 0;
    quest_info_show_hovered();
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_CANCEL);
        main_mode_request(MAIN_MODE_FIELD);
        return;
    }
    if (!(key_trg & KEY_CONFIRM)) return;
    // Tested before the row check because the box starts at x 889 while the rows end at 573: the
    // pointer on it has no row under it, and the check below would return first.
    if (ui_mouse_in_rect(kListCloseX, kListCloseY, kListCloseSize, kListCloseSize)) {
        se_play(SEID_SYS_OK);
        main_mode_request(MAIN_MODE_FIELD);
        return;
    }
    if (!row) return;
    if (row->value2 == 0) {
        se_play(SEID_SYS_ERR);
        return;
    }
    row_confirm(row->value1);
}

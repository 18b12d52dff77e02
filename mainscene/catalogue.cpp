// The skill catalogue: its id lists, the grid of names with its scroll bar, and the information line.
#include "mainscene/catalogue.hpp"

#include <cstring>

#include "battle/rules/btl_costs.hpp"
#include "data/skill.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_held.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

// Shows the skills of one camp-menu entry as a scrollable grid with a description of the hovered
// one. etc_abi_open resets the shared etc_list, fills this array, adds a scroll bar if the rows
// need one, draws the grid and opens the information window. etc_abi_update then redraws the grid
// when the bar moves and lets etc_list_track call back for the description. The caller polls
// etc_abi_done and finally calls etc_abi_close.
int32_t etc_abi_ids[kCatalogueMax + 1];

namespace {

// This game's catalogues; the special moves have none of their own.
constexpr int32_t kSpells[] = {48, 49, 50, 51, 52, 53, 84, 85, 86, 88, 101, -1};
// The loop that reads these lists stops at a negative value, so each must keep its closing -1.
constexpr int32_t kSkills[] = {10, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 280, 331, -1};
constexpr int32_t kWeaponSkills[] = {216, 219, 220, 221, 222, 280, -1};
// An empty list gives an empty grid. That differs from a null list, which makes fill_list take
// every listed skill.
constexpr int32_t kSpecials[] = {-1};
constexpr int32_t kTraits[] = {402, 424, 787, 788, 937, 988, -1};
constexpr int32_t kAwakenings[] = {1056, 1058, 1068, -1};
constexpr int32_t kPassives[] = {809, 810, 811, 824, 825, 826, 855, 860, 865, 870, 875, 880, 890, -1};

constexpr int32_t kEntryTraits = 35, kEntrySpecials = 34;
constexpr int32_t kCells = kCatalogueColumns * kCatalogueRows;
// The pitch is 3 less than the cell width, so neighbours overlap slightly. The seventh column ends
// at 4 + 6 * 177 + 180 = 1246, short of the scroll bar at 1251.
constexpr int32_t kCellW = 180, kCellH = 20, kPitchX = 177;
constexpr int32_t kGridTop = 38;
// Scroll steps made in a row while the key repeats.
int32_t repeat_steps = 0;

// Skill families by their index: what the information line names. The index is also the element the battle reads
// of an action, so the first seven are the elements, in their order there.
constexpr const char* kFamilyNames[] = {"－－－", "炎", "風", "土",   "光",   "氷",   "闇", "雷",   "剣",  "槍",
                                        "斧",     "杖", "弓", "体術", "回復", "補助", "歌", "踊り", "特殊"};
constexpr int32_t kFamilyCount = sizeof kFamilyNames / sizeof kFamilyNames[0];

// A fixed list keeps its positions: an unlisted skill becomes 0 and leaves a gap. The full listing
// is packed without gaps.
void fill_list(int32_t entry) {
    int32_t n = 0;
    if (const int32_t* list = etc_abi_id_list(entry)) {
        for (; list[n] >= 0 && n < kCatalogueMax; n++) etc_abi_ids[n] = skl_is_listed(list[n]) ? list[n] : 0;
    } else {
        for (int32_t id = 1; id < kCatalogueMax; id++)
            if (skl_is_listed(id)) etc_abi_ids[n++] = id;
    }
    // At most kCatalogueMax ids are stored, and the array has one element more, so the end mark
    // fits.
    etc_abi_ids[n] = -1;
    // Clears what a longer catalogue opened earlier left behind the end mark.
    for (int32_t i = n + 1; i <= kCatalogueMax; i++) etc_abi_ids[i] = 0;
}

int32_t list_rows() {
    int32_t n = 0;
    while (n < kCatalogueMax && etc_abi_ids[n] >= 0) n++;
    // Rounds up to whole rows: 14 ids give (14 + 6) / 7 = 2 rows, and none give 0.
    return (n + kCatalogueColumns - 1) / kCatalogueColumns;
}

void etc_abi_grid() {
    const int32_t entry = etc_list.entry;
    const char* title = entry >= 0 && entry < kEtcMenuLabels ? etc_menu_label_tbl[entry] : "";
    WAKU_WINDOW* w = etc_list_window_open(1274, 585, kCatalogueColumns, kCatalogueRows, 9, 90720, title, 3, 4);
    if (!w) return;
    // Scrolling goes by whole rows: at scroll 2 the first cell shows element 14.
    const int32_t first = etc_list.scroll * kCatalogueColumns;
    waku_text_color_reset();
    for (int32_t i = 0; i < kCells && first + i < kCatalogueMax; i++) {
        const int32_t id = etc_abi_ids[first + i];
        if (id < 0) break;
        const int32_t x = 4 + kPitchX * (i % kCatalogueColumns), y = kGridTop + kCellH * (i / kCatalogueColumns);
        // A gap still gets its cell, with a second value of 0, so the skills after it stay in
        // their places.
        waku_add_cell(w, i, id, id > 0 ? 1 : 0, kCellW, kCellH, x, y);
        if (id == 0) continue;
        waku_text_fit_on(158);
        waku_print(w, x + 20, y, skl_name(id));
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_show(w);
}

void etc_abi_build() {
    fill_list(etc_list.entry);
    const int32_t rows = list_rows();
    // The bar is needed above 27 rows, that is, beyond 189 ids. The fixed lists are far shorter,
    // so they scroll only if extended that far.
    if (rows > kCatalogueRows) {
        etc_list_bar = bar_alloc();
        bar_setup_tate(etc_list_bar, kCatalogueRows, rows, 1251, kGridTop, 546, 74);
    }
    etc_abi_grid();
}

void etc_abi_info_open() {
    etc_info_open(1274, 0, 3, 591, 61);
}

void etc_abi_info_show(int32_t id) {
    WAKU_WINDOW* w = etc_info_window;
    if (!w) return;
    waku_text_clear(w);
    // The old text is already cleared, so an empty cell leaves the line blank.
    if (id <= 0) return;
    char line[512] = {};
    sjis_cat_pad(line, skl_name(id), 12);
    if (etc_list.entry != kEntryTraits) {
        std::strcat(line, "消費ＭＰ：");
        // These two ids show a word for "all" in place of a number as their MP cost.
        if (id == 78 || id == 95)
            std::strcat(line, "すべて");
        else
            sjis_cat_num64(line, etc_list.entry == kEntrySpecials ? 0 : btl_skill_mp_cost(nullptr, id), 3);
        std::strcat(line, "　　系統：");
        // Index 0 and anything outside the name table both show the dashes of the first name.
        const int32_t family = skl_stat_index(id);
        sjis_cat_pad(line, family > 0 && family < kFamilyCount ? kFamilyNames[family] : kFamilyNames[0], 5);
    }
    std::strcat(line, "CR");
    waku_text_color_reset();
    waku_text_write(w, line);
    waku_text_write(w, skl_desc(id));
}

} // namespace

const int32_t* etc_abi_id_list(int32_t entry) {
    switch (entry) {
    case 31:
        return kSpells;
    case 32:
        return kSkills;
    case 33:
        return kWeaponSkills;
    case 34:
        return kSpecials;
    case 35:
        return kTraits;
    case 37:
        return kAwakenings;
    case 38:
        return kPassives;
    default:
        return nullptr;
    }
}

void etc_abi_open(int32_t entry) {
    // The reset must come first, because building reads the entry and the scroll position from
    // etc_list.
    etc_list_reset(entry);
    etc_abi_build();
    etc_abi_info_open();
}

void etc_abi_update() {
    if (etc_list.done) return;
    if (etc_list_bar) {
        int32_t row = -1;
        const bool repeating = key_repeating();
        const int32_t moved = waku_scroll_input(etc_list_window, etc_list_bar, 0, 1280, kCatalogueRows, &row, 0);
        etc_list.busy = moved == 2;
        if (moved == 1) {
            // While the key repeats only every second step clicks.
            repeat_steps = repeating ? repeat_steps + 1 : 0;
            // The count restarts at 0 on a step without repeat, so that step clicks; of the
            // repeated ones after it, the first is silent and the second clicks.
            if (repeat_steps % 2 == 0) se_play(SEID_SYS_OK);
            const HIT_MAS* group = etc_list_window ? etc_list_window->hit : nullptr;
            // Taken before the redraw, which opens the list window anew and would lose the cursor.
            const int32_t cursor = group ? group->current : -1;
            etc_list.scroll = etc_list_bar->position;
            etc_abi_grid();
            // The keyboard keeps its place in the grid while the rows move under it.
            if (cursor >= 0 && etc_list_window && etc_list_window->hit && key_kbd_mode == 1)
                etc_list_window->hit->current = cursor;
        }
    }
    etc_list_track(etc_abi_info_show);
}

int32_t etc_abi_done() {
    return etc_list.done;
}

void etc_abi_close() {
    if (etc_list_bar) bar_free(etc_list_bar);
    // etc_abi_update treats a non-null bar as live, so the pointer must not outlive it.
    etc_list_bar = nullptr;
    etc_window_free(etc_list_window);
    etc_window_free(etc_info_window);
}

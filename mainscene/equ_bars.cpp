// The filter and sort bars above the equipment page's list, in the four tab-bar slots the shop, quest board and
// treasure-map screens share: category, type marks and sort keys for items; category, type, effect and sort for
// skills. The tools list has none.
#include <algorithm>
#include <cstdio>

#include "battle/scene/btl_scene_services.hpp"
#include "data/rules/rule_switches.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Builds the filter and sort bars of the equipment page and applies the player's choices on them.
// equ_bars_open picks the bars by the page's mode and describes each to open_bar, which makes one
// cell per value and stores the value and the bar in it. equ_bars_input reads these two back on a
// confirm and hands them to bar_confirm, which changes equ_soubi. In most cases the list is then
// rebuilt and the page reopened, so that the bars show the new selection.
constexpr int32_t kBarPriority = 27, kBarBgPriority = 28;
// The page arrows travel as cell values next to the sort keys, so they must stay clear of the
// keys, which run from 3 to 22.
constexpr int32_t kArrowPage0 = 45, kArrowPage1 = 46;

// The last three must stay together and in this order: cell_source takes their row on the sheet
// from the distance to kBarSkillType.
enum Bar : int32_t {
    kBarCategory,
    kBarMarks,
    kBarSort,
    kBarSkillCategory,
    kBarSkillType,
    kBarSkillEffect,
    kBarSkillSort
};

// Type marks per item category (54 = all).
constexpr int32_t kMarks0[] = {54, 2, 1, 10, 8, 9, 5, 14, 17, 18, 15, 16, 12};
constexpr int32_t kMarks1[] = {54, 20, 21, 22, 23, 24, 28};
constexpr int32_t kMarks2[] = {54, 29, 30};
constexpr int32_t kMarks3[] = {54, 33, 34, 35, 36};
constexpr int32_t kMarks4[] = {54, 39};
struct MarkList {
    const int32_t* marks;
    int32_t count;
};
// The counts are written by hand and bound the loop in open_bar, so they must change with the
// arrays above.
constexpr MarkList kMarkLists[kEquCategories] = {{kMarks0, 13}, {kMarks1, 7}, {kMarks2, 3}, {kMarks3, 5}, {kMarks4, 2}};
constexpr int32_t kSortPage0[] = {22, 21, 20, 3, 4, 5, 6, 7, 8, 9};
constexpr int32_t kSortPage1[] = {10, 11, 12, 13, 14, 15, 16, 18, 19};
// This is the order on screen; the value, not the position, picks the picture and is stored as the
// filter.
constexpr int32_t kSkillCategories[] = {2, 0, 1};
constexpr int32_t kSkillFilters[] = {0, 1, 2, 3};

// The bar windows by slot.
WAKU_WINDOW*& slot_of(Bar bar) {
    // Item and skill bars share three of the slots, which works because one mode's bars are open
    // at a time. The slot is returned by reference so that slot_bar_begin receives the variable
    // itself.
    switch (bar) {
    case kBarCategory:
    case kBarSkillCategory:
        return shop_cat_bar_win;
    case kBarMarks:
    case kBarSkillType:
        return shop_mark_bar_win;
    case kBarSort:
    case kBarSkillEffect:
        return shop_sort_bar_win;
    default:
        return tizu_filter_stars_win;
    }
}

// The cell's picture on its sheet. The item marks have a sheet of their own; the other bars take the places of the
// shared icon sheet that the character window's menus leave free (the pictures are this game's own).
void cell_source(Bar bar, int32_t value, bool selected, int32_t* sx, int32_t* sy) {
    const int32_t sel = selected ? 1 : 0;
    switch (bar) {
    case kBarCategory:
        *sx = 192 + 40 * sel, *sy = 4 + 20 * value;
        return;
    // The sheet has 16 marks to a row, with the selected set 256 to the right. Mark 54 is at x 14
    // * 6 = 84, y 16 * 3 = 48, and selected at x 340.
    case kBarMarks:
        *sx = 14 * (value % 16) + 256 * sel, *sy = 16 * (value / 16);
        return;
    case kBarSort:
        // The arrows have their own place on the sheet: value 46 selected gives x 440, y 24. An
        // ordinary sort key 9, not selected, gives x 288, y 108.
        if (value >= kArrowPage0) {
            *sx = 416 + 24 * (value - kArrowPage0), *sy = 4 + 20 * sel;
        } else {
            *sx = 144 + 16 * value, *sy = 108 + 40 * sel;
        }
        return;
    case kBarSkillCategory:
        *sx = 280 + 64 * sel, *sy = 4 + 20 * value;
        return;
    // The three skill filter bars take one row each, at y 418, 438 and 458. Value 2 selected is at
    // x 140 + 92 + 188 = 420.
    default:
        *sx = 140 + 46 * value + 188 * sel, *sy = 418 + 20 * (bar - kBarSkillType);
        return;
    }
}

// Cell i is placed at x + step * i. The selected field holds a value to compare with, not a
// position; if no value equals it, no cell is highlighted.
struct BarSpec {
    Bar bar;
    const char* grid;
    const int32_t* values;
    int32_t count;
    int32_t w, h, x, y, step;
    int32_t selected;
};

WAKU_WINDOW* open_bar(const BarSpec& b) {
    // The sort bar has two cells more than its keys, for the page arrows.
    const int32_t cells = b.count + (b.bar == kBarSort ? 2 : 0);
    WAKU_WINDOW* w = slot_bar_begin(slot_of(b.bar), b.grid, cells, kBarPriority);
    if (!w) return nullptr;
    TEX_DATA* sheet = b.bar == kBarMarks ? waku_equip_mark_alloc(w) : btl_tex_sort_ita;
    auto cell = [&](int32_t index, int32_t value, int32_t x, int32_t y, int32_t cw, int32_t ch, bool sel) {
        // The bar is stored as the cell's second value, which is how equ_bars_input knows whose
        // cell was hit.
        SLOT_BUTTON button{value, b.bar, x, y, cw, ch, 0, 0};
        cell_source(b.bar, value, sel, &button.src_x, &button.src_y);
        slot_bar_button(w, index, button, sheet);
    };
    int32_t index = 0;
    if (b.bar == kBarSort) {
        // The two arrows, each 17 high, stack to the 34 of a sort key and fill the 20 to the left
        // of the first key at 1108.
        cell(index++, kArrowPage0, 1088, 100, 20, 17, equ_soubi.sort_page == 0);
        cell(index++, kArrowPage1, 1088, 117, 20, 17, equ_soubi.sort_page == 1);
    }
    for (int32_t i = 0; i < b.count; i++)
        cell(index++, b.values[i], b.x + b.step * i, b.y, b.w, b.h, b.values[i] == b.selected);
    slot_bar_end(w);
    return w;
}

void bar_background(WAKU_WINDOW* w, TEX_DATA* tex, int32_t x, int32_t y) {
    // A bar that could not be opened arrives here as null and simply gets no background.
    SPR_DATA* s = w ? waku_sprite_alloc(w) : nullptr;
    if (!s) return;
    spr_set_texture(s, tex);
    spr_fit_texture(s);
    s->x = x, s->y = y;
    s->priority = kBarBgPriority;
    s->visible = 1;
}

// A confirm on a cell of one bar.
void bar_confirm(Bar bar, int32_t value) {
    EQU_SOUBI& s = equ_soubi;
    // The category indexes the per-category filter and sort arrays, so it is clamped to their
    // range first.
    const int32_t c = std::clamp(s.category, 0, kEquCategories - 1);
    switch (bar) {
    case kBarCategory:
        // In forge mode the category is fixed, and the press is dropped without a sound.
        if (equ_win.forge_mode) return;
        if (cfg_click_equip()) return se_play_sys_err();
        equ_set_category(value);
        break;
    case kBarMarks:
        s.type_filter[c] = value;
        break;
    case kBarSort:
        // Turning the page changes neither the sort key nor the list, so the bars alone are made
        // again and the shared ending is skipped. Choosing the page already shown gives the error
        // sound.
        if (value == kArrowPage0 || value == kArrowPage1) {
            const int32_t page = value - kArrowPage0;
            if (page == s.sort_page) return se_play_sys_err();
            s.sort_page = page;
            se_play_sys_ok();
            equ_bars_open();
            return;
        }
        s.sort_key[c] = value;
        break;
    case kBarSkillCategory:
    case kBarSkillType:
    case kBarSkillEffect:
        // The list position is stored while the old filter still holds and restored once the new
        // one is set; swapping these steps would tie it to the wrong filter.
        equ_list_store_first();
        (bar == kBarSkillCategory ? s.skl_category : bar == kBarSkillType ? s.skl_type : s.skl_effect) = value;
        equ_list_restore_first();
        break;
    case kBarSkillSort:
        s.skl_sort = value;
        break;
    }
    se_play(SEID_SYS_OK);
    equ_list_rebuild();
    equ_main_reopen(); // and with it the bars
}

} // namespace

// All four slots are closed whatever the mode, since a change from skills to items would otherwise
// leave the fourth bar standing.
void equ_bars_close() {
    shop_cat_bar_close();
    shop_mark_bar_close();
    shop_sort_bar_close();
    tizu_filter_stars_close();
}

void equ_bars_open() {
    equ_bars_close();
    const EQU_SOUBI& s = equ_soubi;
    // A mode that is neither items nor skills ends up with no bars, as the old ones are already
    // closed.
    if (s.mode == kEquModeItems) {
        const int32_t c = std::clamp(s.category, 0, kEquCategories - 1);
        constexpr int32_t kCategories[] = {0, 1, 2, 3, 4};
        open_bar({kBarCategory, "S_CHR", kCategories, 5, 36, 16, 1088, 54, 36, c});
        open_bar(
            {kBarMarks, "S_CHR", kMarkLists[c].marks, kMarkLists[c].count, 14, 16, 1088, 78, 14, s.type_filter[c]});
        // The page shown need not hold the current key: with key 22 chosen on page 0, page 1 shows
        // no key as selected.
        const bool page1 = s.sort_page == 1;
        WAKU_WINDOW* w = open_bar(
            {kBarSort, "S_CHR", page1 ? kSortPage1 : kSortPage0, page1 ? 9 : 10, 16, 34, 1108, 100, 16, s.sort_key[c]});
        bar_background(w, equ_win_tex.sort_mask_bg[page1 ? 1 : 0], 1082, 98);
    } else if (s.mode == kEquModeSkills) {
        open_bar({kBarSkillCategory, "S_CHR", kSkillCategories, 3, 60, 17, 1088, 54, 60, s.skl_category});
        WAKU_WINDOW* w = open_bar({kBarSkillType, "S_CHR2", kSkillFilters, 4, 45, 16, 1088, 77, 45, s.skl_type});
        // The background picture follows the chosen type, clamped to the four there are.
        bar_background(w, equ_win_tex.skl_mask_bg[std::clamp(s.skl_type, 0, 3)], 1082, 75);
        open_bar({kBarSkillEffect, "S_CHR2", kSkillFilters, 4, 45, 16, 1088, 96, 45, s.skl_effect});
        open_bar({kBarSkillSort, "S_CHR2", kSkillFilters, 4, 45, 16, 1088, 119, 45, s.skl_sort});
    }
}

void equ_set_category(int32_t category) {
    EQU_SOUBI& s = equ_soubi;
    // The old category's position must be stored before the category changes; the new category's
    // own position is loaded below.
    if (s.mode == kEquModeItems) equ_list_store_first();
    s.category = std::clamp(category, 0, kEquCategories - 1);
    s.first = s.first_item[s.category];
}

bool equ_bars_input() {
    // Four slots cover all seven bars, because the others share a slot with one of these.
    WAKU_WINDOW* const bars[] = {slot_of(kBarCategory), slot_of(kBarMarks), slot_of(kBarSort), slot_of(kBarSkillSort)};
    const HIT_DATA* it = slot_bars_hover(equ_view.bar_hover, bars, 4);
    if (!it || !(key_trg & KEY_CONFIRM)) return false;
    // Both values are read from the cell before the call, which may close the window the cell
    // belongs to.
    bar_confirm(static_cast<Bar>(it->value2), it->value1);
    return true;
}

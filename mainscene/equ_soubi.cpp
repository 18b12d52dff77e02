// The equipment page as a whole: building and tearing it down, the main window with its panel painting and
// list-mode cells, the list's row windows, hit areas and scroll bar, and the per-frame upkeep.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/scene/btl_scene_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/item.hpp"
#include "data/num_draw.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/equ_desc.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_sheet.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/ita_label.hpp"
#include "ui/toolkit/list_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// Builds, paints and tears down the equipment page: a panel window whose draw hook repaints the
// character's rows, and a fixed set of row windows showing a sliding slice of equ_list.
// equ_soubi_enter settles the row layout and list state before it opens any window, and
// equ_soubi_leave undoes this, with the built flag guarding the teardown. The paint functions read
// equ_soubi, equ_win and equ_list at draw time, so a scroll moves no window. It only has to raise
// equ_soubi.redraw, which equ_soubi_upkeep turns into one repaint of the row windows.
EQU_SOUBI_VIEW equ_view;

namespace {

// The page's layers count up from here: the panel window at 44, mode cells and list rows at 45,
// the cell hover at 46, the row band at 47 and the bar hover at 50.
constexpr int32_t kMainPriority = 44;
constexpr int32_t kCellX[3] = {1081, 1146, 1211};
constexpr int32_t kCellY = 30, kCellW = 64, kCellH = 20;
constexpr int32_t kTitleX = 1081, kTitleY = 2;
constexpr int32_t kListX = 1084, kListRowW = 172, kListRowH = 23;
constexpr int32_t kListBarX = 1257;
constexpr int32_t kRowWinW = 256, kRowWinH = 32;
constexpr int32_t kRowTextW = 144;
constexpr int32_t kNameW = 130;
constexpr int32_t kFaceX = 5, kFaceY = 27;

LIST_BAR list_bar;

// Takes the pointer by reference so the slot itself becomes null. A second teardown then finds an
// empty slot instead of a released sprite.
void free_sprite(SPR_DATA*& s) {
    spr_release(s);
    s = nullptr;
}

// Both layouts end at the same height: 70 + 22 * 23 = 576 for the tools and 139 + 19 * 23 = 576
// for the rest. The row counts in equ_list_rows_open and equ_soubi_enter must change together with
// these tops.
int32_t list_top() {
    return equ_soubi.mode == kEquModeTools ? 70 : 139;
}

// --- drawing into the surface whose callback runs ---

SPR_DATA* style_of(WIN_DATA* win) {
    return win ? win->direct_sprite : nullptr;
}

// No texture is set after the reset, so colour and alpha alone decide the look. An alpha below 255
// makes a tint or veil, and its place in the paint order decides what it covers.
void paint_rect(WIN_DATA* win, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SPR_DATA s{};
    spr_reset(&s);
    s.x = x, s.y = y, s.w = s.src_w = w, s.h = s.src_h = h;
    s.r = r, s.g = g, s.b = b, s.a = a;
    s.style = style_of(win);
    spr_draw(&s);
}

void clear_surface(WIN_DATA* win) {
    // A row window is painted again in place after each scroll, so without the fill the old
    // entry's text would stay under the new one. Only a window with its own texture is wiped; one
    // drawing through a direct sprite is left alone.
    if (!win->direct_sprite && win->target && win->target->texture) win->target->texture->Fill(0);
}

// The character's face at the top left of the panel.
void paint_face(WIN_DATA* win, const uint8_t* chr) {
    SPR_DATA s{};
    spr_reset(&s);
    // Without a picture nothing is drawn, as the sprite would still be untextured.
    if (!equ_face_set(&s, chr, plat::rd_i32(chr, CHR::OFF_KIND), kFaceX, kFaceY)) return;
    s.style = style_of(win);
    spr_draw(&s);
}

// A number's count of digits.
int32_t digits(int64_t v) {
    // Starts at one so that 0 counts as one digit, and the sign is not counted: -1234 goes 1234,
    // 123, 12, 1 and gives 4. Callers pass 32-bit values, so the negation cannot overflow in 64
    // bits.
    int32_t n = 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10) n++;
    return n;
}

// The panel's rows: text, costs and counts.
void paint_row(WIN_DATA* win, int32_t row, const uint8_t* chr) {
    const EQU_ROW& r = equ_row_tbl[row];
    const EQU_ROW_VIEW v = equ_row_view(row, chr);
    font_draw_text(win, 16, r.x, r.y + 3, kNameW, v.r, v.g, v.b, 255, v.text, 0);
    // An empty row still shows its label, drawn above; costs and counts need content.
    if (!v.filled) return;
    const int32_t cost_x = r.x + (equ_win.forge_mode ? 118 : 134);
    // The row's kind decides what this number means: a skill id on skill rows, an item handle on
    // the rows whose forge value is read below. A special row shows its name only.
    const uint32_t content = equ_row_content(row, chr);
    if (r.kind == kRowSkill) {
        const int32_t id = static_cast<int32_t>(content);
        // A skill that uses up an item also shows that item's icon and how many the bag holds.
        if (skl_needs_item(id)) {
            const int32_t item = skl_item_of(id);
            font_draw_text(win, 16, r.x + 100, r.y + 3, 16, 255, 255, 255, 255,
                           item_icon_text(item_icon_category(item)), 0);
            equ_small_num(2, bag_count_of(item), r.x + 116, r.y + 2, 16, false);
        }
        equ_small_num(2, skl_value_e(id), cost_x, r.y + 8, 18, false);
        equ_small_mark(EQU_SHEET::MARK_COST_X, r.x + 152, r.y + 8);
    } else if (r.kind != kRowSpecial) {
        equ_small_num(2, item_forge_value(content), cost_x, r.y + 8, 18, false);
        equ_small_mark(EQU_SHEET::MARK_COST_X, r.x + 152, r.y + 8);
    }
}

// The forge preview of the strengthen selection: cost, limit, parameters and awakenings.
void paint_forge_preview(WIN_DATA* win) {
    if (!forge_sel_handle) return;
    // The preview is started over on each paint and fed the materials chosen now, so a repaint
    // after a changed selection does not build on the previous sum. Empty material slots are
    // skipped.
    forge_preview_init();
    for (uint32_t m : equ_forge_mats)
        if (m) forge_preview_add(m);
    const ITEM_PARAM* p = forge_preview();
    if (!p) return;
    constexpr int32_t kOrder[13] = {0, 1, 2, 4, 5, 3, 6, 7, 8, 9, 11, 12, 10};
    TEX_DATA* kaz = equ_forge_digits;
    // The x values are written as left edge plus 27, three digits of width 9, the same shift
    // equ_small_num makes for its callers.
    num_draw_fit(3, 3, p->v[IP::FORGE_POINTS], kaz, 9, 13, 9, 0, 58 + 27, 314, 40);
    equ_small_mark(EQU_SHEET::MARK_COST_X, 95, 314);
    num_draw_fit(3, 3, p->v[IP::FORGE_CAP], kaz, 9, 13, 9, 0, 106 + 27, 314, 40);
    for (int32_t i = 0; i < 13; i++) {
        const int32_t param = kOrder[i], y = 326 + 12 * i;
        const int32_t bonus = p->v[IP::SHOWN_BONUS + param], second = p->v[IP::SHOWN_SECOND + param];
        font_draw_text(win, 12, 10, y, 40, 255, 255, 255, 255, item_icon_text(param), 0);
        // Zero values are left blank. Numbers of four or more digits start 8 pixels further left,
        // so 999 is drawn at 100 and 1000 at 92.
        if (bonus != 0) num_draw_fit(5, 3, bonus, kaz, 9, 13, 9, 0, digits(bonus) >= 4 ? 92 : 100, y, 45);
        if (second != 0) num_draw_fit(5, 3, second, kaz, 9, 13, 9, 0, digits(second) >= 4 ? 142 : 150, y, 45);
    }
    for (int32_t k = 0; k < 3; k++) {
        // Features lie in groups of three words, with the skill id first and its amount second; k
        // = 1 reads offsets 3 and 4.
        const int32_t skill = p->v[IP::FEATURES + 3 * k], amount = p->v[IP::FEATURES + 3 * k + 1];
        const uint8_t c = k < p->v[IP::STAR_RANK] ? 255 : 192;
        const char* name = skill ? skl_name_with_value(skill, amount) : "";
        font_draw_text(win, 16, 10, 510 + 21 * k, 110, c, c, c, 255, name ? name : "", 0);
        equ_small_num(4, p->v[IP::THRESHOLDS + k], 127, 520 + 21 * k, 32, false);
    }
}

// --- the list's row windows ---

// Whether the skill is already the character's: in the current skill set, or given by what the character wears
// (the two ability lists of the recomputed equipment effects, as far as their counts go).
bool skill_held(const uint8_t* chr, int32_t id) {
    // Without a character no skill counts as held, so the list is drawn in plain white.
    if (!chr) return false;
    for (uint32_t k = 0; k < CHR::SKILLSET_SLOTS; k++)
        if (plat::rd_i32(chr, chr_skillset_entry_off(chr, k)) == id) return true;
    const struct {
        uint32_t count, list;
    } lists[] = {{CHR::OFF_ABILITY_A_COUNT, CHR::OFF_ABILITY_A}, {CHR::OFF_ABILITY_B_COUNT, CHR::OFF_ABILITY_B}};
    for (const auto& l : lists) {
        // The stored count is capped at the list's capacity, so a larger value cannot lead the
        // loop past the end of the list.
        const uint32_t n = std::min<uint32_t>(plat::rd_u16(chr, l.count), CHR::ABILITY_LIST_MAX);
        for (uint32_t k = 0; k < n; k++)
            if (plat::rd_u16(chr, l.list + 2 * k) == static_cast<uint32_t>(id)) return true;
    }
    return false;
}

// Paints the entry that the scroll position currently puts on this window: with first = 10, window
// 3 shows entry 13. The clear comes before the range check, so a window past the end of the list
// turns blank rather than keeping its last entry.
void paint_list_row(WIN_DATA* win) {
    clear_surface(win);
    // The window's fixed row number, stored by equ_list_rows_open.
    const int32_t i = static_cast<int32_t>(win->owner[0]);
    const int32_t e = equ_soubi.first + i;
    if (i < 0 || e < 0 || e >= equ_soubi.length) return;
    const EQU_ENTRY& entry = equ_list[e];
    if (equ_soubi.mode == kEquModeSkills) {
        // In skill mode the entry id is a skill id; in the other two modes it is an item handle.
        const int32_t id = static_cast<int32_t>(entry.id);
        const char* name = skl_name(id);
        // Held skills lose red and green and turn bluish, which sets them apart from white ones
        // that are still free to choose.
        const uint8_t rg = skill_held(equ_win_chr(), id) ? 192 : 255;
        font_draw_text(win, 16, 0, 2, kRowTextW, rg, rg, 255, 255, name ? name : "", 0);
        if (id != kEquSkillRemove) {
            equ_small_num(2, skl_value_e(id), 145, 10, 18, false);
            equ_small_mark(EQU_SHEET::MARK_COST_X, 163, 10);
        }
        if (skl_needs_item(id)) {
            equ_small_num(2, bag_count_of(skl_item_of(id)), 141, 0, 18, false);
            equ_small_mark(EQU_SHEET::MARK_COUNT_X, 163, 0);
        }
        return;
    }
    font_draw_text(win, 16, 0, 2, kRowTextW, 255, 255, 255, 255, bag_item_name(entry.id), 0);
    // The remove entry stands for no real item, so it gets neither count nor cost.
    if (item_is_2399(entry.id)) return;
    equ_small_num(2, entry.count, 141, 0, 18, false);
    equ_small_mark(EQU_SHEET::MARK_COUNT_X, 163, 0);
    equ_small_num(2, item_forge_value(entry.id), 145, 10, 18, false);
    equ_small_mark(EQU_SHEET::MARK_COST_X, 163, 10);
}

} // namespace

// Callers give the left edge of a field of `field` digits, and the shift by field * DIGIT_W moves
// x to the field's far end. `warn` only picks another row of digits on the sheet.
void equ_small_num(int32_t field, int64_t value, int32_t x, int32_t y, int32_t max_w, bool warn) {
    using namespace EQU_SHEET;
    num_draw_fit(field, 3, value, btl_tex_sort_ita, DIGIT_W, DIGIT_H, DIGIT_W, warn ? DIGIT_WARN_Y : DIGIT_Y,
                 x + field * DIGIT_W, y, max_w);
}

void equ_small_mark(int32_t mark_x, int32_t x, int32_t y) {
    if (!btl_tex_sort_ita) return;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, btl_tex_sort_ita);
    sprite_cut(&s, mark_x, EQU_SHEET::MARK_Y, EQU_SHEET::MARK_W, EQU_SHEET::MARK_H);
    s.x = x, s.y = y;
    spr_draw(&s);
}

// Draws the whole panel in layers: the yellow marks go down before a row's text, and the dark
// veils go over the finished rows. Changing that order would tint the text or leave refused rows
// bright.
void equ_main_paint(WIN_DATA* win, WAKU_WINDOW*) {
    if (!win) return;
    const uint8_t* chr = equ_win_chr();
    if (!chr) return;
    const bool forge = equ_win.forge_mode != 0;
    // Drag marks belong to the equipment layout only, so a label shown while strengthening neither
    // marks nor darkens rows.
    const bool label = ita.on && !forge;
    if (!forge) {
        paint_face(win, chr);
        char name[CHR::NAME_LEN + 1] = {};
        // The stored name may fill all NAME_LEN bytes without a terminator; the zeroed buffer is
        // one byte longer and supplies it.
        std::memcpy(name, chr + CHR::OFF_NAME, CHR::NAME_LEN);
        font_draw_text(win, 16, 8, 110, 120, 255, 255, 255, 255, name, 0);
        const int64_t limit = plat::rd_i64(chr, CHR::OFF_COST_LIMIT), used = plat::rd_i64(chr, CHR::OFF_COST_USED);
        equ_small_num(3, limit, 143, 48, 32, false);
        // Reaching the limit exactly is still normal; the warning digits start one above it.
        equ_small_num(3, used, 143, 29, 32, used > limit);
    }
    for (int32_t i = 0; i < equ_soubi.row_count; i++) {
        const int32_t row = equ_soubi.rows[i];
        const EQU_ROW& r = equ_row_tbl[row];
        if (label && equ_row_accepts(row)) paint_rect(win, r.x, r.y + 1, 160, 20, 255, 255, 0, 192);
        if (cfg_click_equip() && row == equ_soubi.selected)
            paint_rect(win, r.x, r.y + 1, r.kind == kRowForgeBase || r.kind == kRowForgeMat ? 148 : 160, 20, 255, 255,
                       0, 224);
        paint_row(win, row, chr);
        if (label && !equ_row_accepts(row)) paint_rect(win, r.x, r.y, r.w, r.h, 0, 0, 0, 128);
    }
    if (forge) paint_forge_preview(win);
    if (equ_chr_busy(chr)) {
        // The two veils meet at x = 3 + 162 = 165 without overlapping, which would darken the
        // shared strip twice. Both end at y = 576, and the left one starts at 128, so the face and
        // name stay clear.
        paint_rect(win, 3, 128, 162, 448, 0, 0, 0, 192);
        paint_rect(win, 165, 28, 194, 548, 0, 0, 0, 192);
    }
}

// Can be called while the page is open: the old window is freed first and the titles are reused.
// The mode and forge flag must be set beforehand, since cells, titles and button bar are all
// chosen from them.
void equ_main_open() {
    WAKU_WINDOW* w = equ_panel_window(equ_view.main, 3, kMainPriority, "W_BTNX", equ_main_paint);
    if (!w) return;
    const bool forge = equ_win.forge_mode != 0;
    for (int32_t m = 0; m < 3; m++) {
        // Hit cells are relative to the window, hence 1081 - 916 = 165 for the first one, while
        // the cell sprites below take screen coordinates.
        waku_add_cell(w, m, m, 0, kCellW, kCellH, kCellX[m] - kEquPanelX, kCellY - kEquPanelY);
        // The strengthen buttons lie where the cells are; the cells rest meanwhile.
        if (forge && w->hit && w->hit->count > 0) w->hit->items[w->hit->count - 1].enabled = 0;
        if (SPR_DATA* s = waku_sprite_alloc(w); s && !forge) {
            spr_set_texture(s, equ_view.main_cells);
            // The sheet keeps the normal cells in its left column and the active ones 64 pixels to
            // the right, one mode per 20-pixel line. The active mode 1 is cut from (64, 20).
            sprite_show_part(s, kCellX[m], kCellY, m == equ_soubi.mode ? kCellW : 0, kCellH * m, kCellW, kCellH,
                             kMainPriority + 1);
        }
    }
    waku_items_end(w);
    waku_show(w);
    for (int32_t m = 0; m < 3; m++) {
        if (!equ_view.titles[m]) equ_view.titles[m] = spr_create();
        SPR_DATA* s = equ_view.titles[m];
        if (!s) continue;
        spr_set_texture(s, equ_win_tex.title[m]);
        spr_fit_texture(s);
        s->x = kTitleX, s->y = kTitleY;
        // All three titles share one position; the current mode's title is raised above the other
        // two.
        s->priority = m == equ_soubi.mode ? 26 : 25;
        s->visible = forge ? 0 : 1;
    }
    equ_btnbar_open(forge ? kBtnBarForge : kBtnBarEquip);
    equ_bars_open();
}

void equ_main_reopen() {
    equ_main_open();
}

void equ_list_rows_open() {
    // Dropping the old rows first lets a mode switch call this directly.
    equ_list_rows_close();
    // Neither count may exceed kEquListRowsMax, the size of the window and sprite arrays.
    const int32_t n = equ_soubi.mode == kEquModeTools ? 22 : 19;
    const int32_t top = list_top();
    equ_view.row_hit = hit_create(n, nullptr);
    if (equ_view.row_hit) hit_set_grid(equ_view.row_hit, n, 1, n, 0, 0, "GHC");
    for (int32_t i = 0; i < n; i++) {
        const int32_t y = top + kListRowH * i;
        WIN_DATA* win = win_create(kRowWinW, kRowWinH, "ITA3");
        equ_view.row_win[i] = win;
        if (win) {
            win->draw_proc = paint_list_row;
            win->owner[0] = static_cast<uint32_t>(i);
            win->redraw = 1;
        }
        SPR_DATA* s = spr_create();
        equ_view.row_spr[i] = s;
        if (s) {
            spr_set_texture(s, win ? win->target : nullptr);
            // The surface is 256 by 32, but only the 172 by 23 part that makes up a row is shown.
            sprite_cut(s, 0, 0, kListRowW, kListRowH);
            s->x = kListX, s->y = y;
            s->priority = 45;
            // Rows beyond the end of a short list stay hidden; equ_soubi_upkeep repeats this test
            // after each change.
            s->visible = equ_soubi.first + i < equ_soubi.length ? 1 : 0;
        }
        char name[32];
        std::snprintf(name, sizeof(name), "GHC_0_%d", i);
        HIT_DATA* it =
            hit_add_item(equ_view.row_hit, 1, nullptr, i + 1, kListX, y, kListRowW, kListRowH, name, i + 1, 0, 0, 0);
        if (it) it->column = 0, it->row = i;
    }
    if (equ_view.row_hit) {
        equ_view.row_hit->grid_count = n;
        // Linking comes last, once every item has its column and row.
        hit_link_grid(equ_view.row_hit);
    }
    // The bar is given the addresses of first and length, not their values, so later scrolling and
    // filtering reach it without a new registration.
    list_bar_source(kListEquipItems, &equ_soubi.first, &equ_soubi.length);
    const bool tools = equ_soubi.mode == kEquModeTools;
    // Like the rows, both tracks end at one height: 107 + 426 = 176 + 357 = 533.
    list_bar_create(&list_bar, kListEquipItems, kListBarX, tools ? 107 : 176, tools ? 426 : 357, n);
    equ_view.bar = &list_bar;
    list_bar_update(&list_bar);
    equ_soubi.redraw = 1;
}

void equ_list_rows_close() {
    // Walks all 22 slots whatever the mode, because the mode may have changed since the rows were
    // opened. Stopping at the new mode's 19 would leave three windows behind.
    for (int32_t i = 0; i < kEquListRowsMax; i++) {
        // The sprite goes before the window because it shows that window's texture.
        free_sprite(equ_view.row_spr[i]);
        if (equ_view.row_win[i]) win_release(equ_view.row_win[i]);
        equ_view.row_win[i] = nullptr;
    }
    if (equ_view.row_hit) hit_release(equ_view.row_hit);
    equ_view.row_hit = nullptr;
    if (equ_view.bar) list_bar_release(equ_view.bar);
    equ_view.bar = nullptr;
}

// The order matters: mending may empty slots, the layout then lists the rows, and the check of the
// selected row needs that list. Mode and visible count must be settled before the list is restored
// and the windows are built from them.
void equ_soubi_enter() {
    EQU_SOUBI& s = equ_soubi;
    equ_rows_mend(equ_win_chr());
    equ_rows_layout();
    if (cfg_click_equip() && !equ_win.forge_mode &&
        std::find(s.rows, s.rows + s.row_count, s.selected) == s.rows + s.row_count) {
        // In click mode some listed row must be selected. A row missing from this character's
        // layout, or -1 for none, falls back to row 0 with the skill list.
        s.selected = 0;
        s.mode = kEquModeSkills;
    }
    s.visible = s.mode == kEquModeTools ? 22 : 19;
    equ_list_restore_first();
    equ_list_rebuild();
    equ_tab_open();
    // Loaded before equ_main_open, which hands this texture to the mode cells.
    equ_view.main_cells = tex_load("CID_EQU_WIN_SOUBI_MAIN");
    equ_view.cell_hover = equ_hover_sprite(255, 0, 0, 46);
    equ_view.row_band = equ_hover_sprite(255, 255, 0, 47);
    equ_view.bar_hover = equ_hover_sprite(255, 255, 0, 50);
    equ_main_open();
    equ_list_rows_open();
    // Set last: until then equ_soubi_upkeep and equ_soubi_leave treat the page as absent.
    s.built = 1;
}

void equ_soubi_leave() {
    // Makes the call harmless when the page is not up, which equ_win_term relies on as it leaves
    // every page.
    if (!equ_soubi.built) return;
    equ_soubi.built = 0;
    ita_close();
    equ_drop_close();
    equ_desc_close();
    // A drag or dialog cut short leaves no question open and no group switched off behind it.
    if (equ_soubi_dialog != 0) {
        yesno_close();
        equ_use_close();
    }
    // Has to be worked out before drag and dialog are reset below. The hit groups are resumed only
    // if this page had a drag or dialog running and they are still suspended.
    const bool suspended = (equ_win.drag >= kEquDragListItem || equ_soubi_dialog != 0) && hit_suspended;
    equ_win.drag = kEquDragNone;
    equ_soubi_dialog = 0;
    if (suspended) hit_resume_all();
    equ_bars_close();
    equ_btnbar_close();
    etc_window_free(equ_view.main);
    equ_list_rows_close();
    for (SPR_DATA*& s : equ_view.titles) free_sprite(s);
    free_sprite(equ_view.cell_hover);
    free_sprite(equ_view.row_band);
    free_sprite(equ_view.bar_hover);
    // Released only after the main window, whose cells show it.
    tex_release(equ_view.main_cells);
    equ_view.main_cells = nullptr;
}

// Only the view is built anew. Filters, sort keys and scroll memories live in equ_soubi and
// survive.
void equ_soubi_rebuild() {
    equ_soubi_leave();
    equ_soubi_enter();
}

void equ_soubi_upkeep() {
    if (!equ_soubi.built) return;
    if (ita.on) ita_update();
    if (equ_view.bar) list_bar_update(equ_view.bar);
    if (!equ_soubi.redraw) return;
    // The flag is used up here, so several changes within one frame cost a single repaint.
    equ_soubi.redraw = 0;
    for (int32_t i = 0; i < kEquListRowsMax; i++) {
        if (equ_view.row_win[i]) equ_view.row_win[i]->redraw = 1;
        if (equ_view.row_spr[i]) equ_view.row_spr[i]->visible = equ_soubi.first + i < equ_soubi.length ? 1 : 0;
    }
}

// The character selection window: its pictures and sprites, opening and closing, the per-frame drawing, the rows
// bound to the list view, the page geometry and the hit tests.
#include "mainscene/go_win/go_win.hpp"

#include <algorithm>
#include <cstdio>

#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/go_win/butai.hpp"
#include "mainscene/go_win/icon_menus.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/scroll_bar.hpp"

// Keeps the character selection window over the current unit list, either as rows or as a grid
// with one detail row. Sprites and textures are made once with the scene; opening, the frame
// update and closing only show, bind or hide them. Each frame the row panels are bound afresh to
// list indices, so scrolling just changes the first index. That index, the layout and the page
// words live in sys_para, and go_win_over_field, set by the drag code, hides the whole window
// while a unit is held over the field.
const char* const go_win_image_labels[kGoImgCount] = {
    "CID_BTL_SETUP_CHR_INFO", "CID_SIRO_CHR_AREA_ICON", "CID_GO_WIN_BG",        "CID_GO_WIN_JMAX",
    "CID_GO_WIN_FUSOKU",      "CID_GO_WIN_SUMI",        "CID_GO_WIN_NIZU_OVER", "CID_GO_WIN_CHR",
    "CID_GO_WIN_TEKI",        "CID_GO_WIN_ETC",         "CID_GO_WIN_CHR_W",     "CID_GO_WIN_CHR2",
    "CID_GO_WIN_CHR3",        "CID_GO_WIN_DERU",        "CID_GO_WIN_YASUMI",    "CID_GO_WIN_COST",
    "CID_GO_WIN_LVUP",        "CID_GO_WIN_HAKEN",       "CID_GO_WIN_TANSAKU",   "CID_GO_WIN_TAMAGO",
    "CID_GO_WIN_RENTAL",      "CID_GO_WIN_SAIBAI",      "CID_GO_WIN_DOUJYO",    "CID_GO_WIN_HOUDAN",
    "CID_GO_WIN_COST_OVER",   "CID_GO_WIN_HAITI",       "CID_GO_WIN_JOB",       "CID_GO_FUKATU_NAME",
    "CID_LVUP_COM",
};

// Each rectangle is x, y, width and height relative to its row's corner. Entry 0 is empty because
// part number 0 means no hit.
const GO_WIN_PART go_win_row_parts[14] = {
    {0, 0, 0, 0},      {493, 4, 36, 18},  {529, 4, 36, 18},  {493, 39, 36, 18}, {529, 39, 36, 18},
    {450, 10, 42, 42}, {447, 76, 38, 23}, {488, 76, 38, 23}, {529, 76, 38, 23}, {378, 5, 68, 18},
    {378, 24, 68, 18}, {378, 43, 68, 18}, {378, 62, 68, 18}, {378, 81, 68, 18},
};

GO_WIN go_win;
int32_t go_win_purpose = 0;
int32_t go_win_drag_state = 0;
int32_t go_win_step = 0;
int32_t go_win_dialog_state = 0;
int32_t go_win_over_field = 0;
int32_t go_win_hover_id = -1, go_win_hover_part = -1, go_win_hover_index = -1;
int32_t go_win_repeat_kind = 0;
int64_t go_win_level_gauge = 0;

namespace {

constexpr int32_t kBarX = 894, kBarY = 108, kBarLength = 430, kBarPage = 5;
constexpr int32_t kFrameX = 320, kFrameY = 2, kFrameW = 594, kFrameH = 582;
constexpr int32_t kFramePriority = 25, kPainterPriority = 26, kHighlightPriority = 33, kRowPriority = 26;
constexpr uint32_t kTabs = SP::LIST_TAB_ROWS;
// Display states that keep a unit from the list's controls (placed, away, warming ...).
constexpr uint32_t kUnselectable[] = {2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};

// Without a world record every word reads as 0, which means the row layout starting at index 0,
// and writes are dropped.
int32_t world(uint32_t off) {
    return sys_para ? plat::rd_i32(sys_para, off) : 0;
}
void world_set(uint32_t off, int32_t v) {
    if (sys_para) plat::wr_i32(sys_para, off, v);
}

SPR_DATA* hidden_sprite(int32_t priority) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    s->visible = 0;
    s->priority = priority;
    return s;
}

// Any earlier group is released first, so the rows can be made again for another layout. Each item
// needs its row and column before hit_link_grid links the group.
void rows_group_create(int32_t rows) {
    hit_release(go_win.rows_hit);
    go_win.rows_hit = hit_create(rows, nullptr);
    HIT_MAS* g = go_win.rows_hit;
    if (!g) return;
    hit_set_grid(g, rows, 1, rows, 0, 1, "GHC");
    for (int32_t i = 0; i < rows; i++) {
        char name[32];
        std::snprintf(name, sizeof(name), "%s_%d_%d", "GHC", 0, i);
        HIT_DATA* it = hit_add_item(g, 1, nullptr, i + 1, kGoWinRowX, kGoWinRowY + kGoWinRowH * i, kGoWinRowW,
                                    kGoWinRowH, name, i + 1, 0, 0, 0);
        if (it) it->column = 0, it->row = i;
        g->grid_count++;
    }
    hit_link_grid(g);
    hit_hide_sprites(g);
    g->enabled = 1;
}

void painters_show(bool on) {
    for (SPR_DATA* s : {go_win.grid_painter, go_win.deploy_painter})
        if (s) s->visible = on ? 1 : 0;
}

// The list index a row slot shows.
int32_t row_index(int32_t slot) {
    if (go_win_layout() == 0) return go_win_first() + slot;
    return go_win_hover_index >= 0 ? go_win_hover_index : go_win_first();
}

int32_t rows_shown() {
    return go_win_layout() == 0 ? kGoWinRowsShown : 1;
}

} // namespace

// --- the list view and its settings ---

int32_t go_win_count() {
    return static_cast<int32_t>(unit_list_count(unit_list_view));
}
// An index outside the list gives -1, which go_win_unit_at turns into null, so callers may pass an
// index past the end.
int32_t go_win_id_at(int32_t index) {
    if (index < 0 || index >= go_win_count()) return -1;
    return unit_list_id(unit_list_view, static_cast<uint32_t>(index));
}
uint8_t* go_win_unit_at(int32_t index) {
    const int32_t id = go_win_id_at(index);
    return id < 0 ? nullptr : chr_get_by_id(id);
}
int32_t go_win_first() {
    return world(SP::OFF_LIST_VIEW);
}
void go_win_first_set(int32_t index) {
    world_set(SP::OFF_LIST_VIEW, index);
}
void go_win_first_remember() {
    // The unsigned cast makes a negative tab fail the range test below as well, so no write lands
    // outside the tab table.
    const uint32_t tab = static_cast<uint32_t>(world(SP::OFF_LIST_GROUP_TAB));
    if (tab < kTabs) world_set(SP::OFF_LIST_TAB_ROWS + 4 * tab, go_win_first());
}
int32_t go_win_layout() {
    return world(SP::OFF_LIST_LAYOUT_MODE);
}
// The four page words are the first row, the total rows, the units per row and the rows visible.
// An index outside 0-3 is clamped to the nearest word, so it cannot reach neighbouring data.
int32_t go_win_page_word(int32_t i) {
    return world(SP::OFF_PAGED_FIRST + 4 * static_cast<uint32_t>(std::clamp(i, 0, 3)));
}
void go_win_page_word_set(int32_t i, int32_t value) {
    world_set(SP::OFF_PAGED_FIRST + 4 * static_cast<uint32_t>(std::clamp(i, 0, 3)), value);
}

// In the row layout the words count units; in the grid layout they count rows of units. The
// clamped first row goes into the page word only, and the stored first index is left as it is.
void go_win_page_calc() {
    const int32_t count = go_win_count();
    if (go_win_layout() != 1) {
        go_win_page_word_set(0, go_win_first());
        go_win_page_word_set(1, count);
        go_win_page_word_set(2, 1);
        go_win_page_word_set(3, kGoWinRowsShown);
        return;
    }
    // Rounds up so that a part-filled row counts: with 6 columns, 20 units give 25 / 6 = 4 rows.
    // An empty list still has one row.
    const int32_t total = std::max((count + kGoWinGridColumns - 1) / kGoWinGridColumns, 1);
    int32_t first = go_win_first() / kGoWinGridColumns;
    // The upper limit comes first because it can go negative: 2 rows with 5 visible gives -3,
    // which the next test raises to 0.
    if (first > total - kGoWinGridRows) first = total - kGoWinGridRows;
    if (first < 0) first = 0;
    go_win_page_word_set(0, first);
    go_win_page_word_set(1, total);
    go_win_page_word_set(2, kGoWinGridColumns);
    go_win_page_word_set(3, kGoWinGridRows);
}

// --- pictures and sprites, made with the scene ---

void go_win_sprites_create() {
    chr_drag_clear();
    go_win.open = 0;
    go_win_drag_state = 0;
    go_win_purpose = 0;
    go_win_hover_id = go_win_hover_part = go_win_hover_index = -1;
    for (int32_t i = 0; i < kGoImgCount; i++) {
        // Whatever the slot held is released before the new picture is loaded into it.
        tex_release(go_win.tex[i]);
        go_win.tex[i] = tex_load(go_win_image_labels[i]);
    }
    go_win.frame = hidden_sprite(kFramePriority);
    go_win.grid_painter = hidden_sprite(kPainterPriority);
    go_win.deploy_painter = hidden_sprite(kPainterPriority);
    go_win.highlight = hidden_sprite(kHighlightPriority);
    go_win.drag_sprite = hidden_sprite(kHighlightPriority);
    // The two painters have no picture of their own; their draw procedures paint the grid and the
    // deploy zone while they are visible.
    if (go_win.grid_painter) go_win.grid_painter->draw_proc = go_win_grid_draw;
    if (go_win.deploy_painter) go_win.deploy_painter->draw_proc = go_win_deploy_overlay_draw;
    if (SPR_DATA* h = go_win.highlight) h->r = 255, h->g = 255, h->b = 0, h->a = 128;
    for (BTL_PANEL& p : go_win.panel) btl_panel_init(&p, kPanelParty);
}

// Each texture and sprite pointer is cleared after its release, so the null tests in the update
// and close code hold afterwards.
void go_win_sprites_release() {
    list_bar_hide(&go_win.bar);
    for (TEX_DATA*& t : go_win.tex) {
        tex_release(t);
        t = nullptr;
    }
    for (SPR_DATA** s :
         {&go_win.frame, &go_win.grid_painter, &go_win.deploy_painter, &go_win.highlight, &go_win.drag_sprite}) {
        spr_release(*s);
        *s = nullptr;
    }
    for (BTL_PANEL& p : go_win.panel) btl_panel_clear(&p);
    go_win_hover_id = go_win_hover_part = go_win_hover_index = -1;
    chr_drag_release();
}

// --- opening and closing ---

void go_win_open(int32_t purpose) {
    // The purpose is set even when the window is already open, so a caller can switch it without
    // the rest of the opening being repeated.
    go_win_purpose = purpose;
    if (go_win.open) return;
    go_win.open = 1;
    equ_win_tex_load();
    go_win_step = go_win_dialog_state = go_win_drag_state = go_win_over_field = 0;
    for (int32_t i = 0; i < 4; i++) go_win_page_word_set(i, 0);
    if (go_win_layout() == 0) {
        list_bar_create(&go_win.bar, kListUnits, kBarX, kBarY, kBarLength, kBarPage);
        go_win_page_word_set(0, go_win_first());
        go_win_page_word_set(1, go_win_count());
        go_win_page_word_set(2, 1);
        go_win_page_word_set(3, kGoWinRowsShown);
    } else {
        go_win_page_calc();
        list_bar_create(&go_win.bar, kListUnits, kBarX, kBarY, kBarLength, kBarPage);
    }
    // The layout decides how many hit rows are made: all the visible ones for the row layout, a
    // single one for the grid.
    rows_group_create(rows_shown());
    go_win_icons_open_all();
    for (int32_t i = 0; i < go_win_count(); i++) {
        uint8_t* u = go_win_unit_at(i);
        if (!u) continue;
        chr_recalc(u);
        // Ready units get full HP and MP from the first two 8-byte final values. chr_recalc has to
        // run first so that these are current; units in other states keep the HP and MP they have.
        if (plat::rd_u32(u, CHR::OFF_STATE) == CHR::STATE_READY) {
            plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
            plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
        }
    }
}

// Hides the sprites but does not release them, so the window can be opened again without loading
// its pictures. Only the bar, the hit rows, the detail window's textures and the held icon are
// given up here.
void go_win_close() {
    go_win_hover_id = go_win_hover_part = go_win_hover_index = -1;
    equ_win_tex_release();
    list_bar_release(&go_win.bar);
    go_win.open = 0;
    go_win_icons_close_all();
    chr_drag_release();
    if (go_win.frame) go_win.frame->visible = 0;
    painters_show(false);
    equ_win_close();
    hit_release(go_win.rows_hit);
    go_win.rows_hit = nullptr;
    for (BTL_PANEL& p : go_win.panel) {
        p.shown = 0;
        btl_panel_refresh(&p);
    }
}

// --- per frame ---

void go_win_update() {
    if (!go_win.open) return;
    // Drawn before the over-field return, so the held icon stays visible while the window is
    // hidden.
    chr_drag_draw();
    if (go_win_over_field) {
        if (go_win.frame) go_win.frame->visible = 0;
        for (int32_t i = 0; i < kGoWinRowsShown; i++) {
            go_win.panel[i].shown = 0;
            btl_panel_refresh(&go_win.panel[i]);
        }
        list_bar_hide(&go_win.bar);
        go_win_icons_close_all();
        // An open detail window is closed once, with its unit and page kept. Later frames over the
        // field find it closed and leave the saved values alone, and the first frame back opens it
        // again.
        if (equ_win_is_open()) {
            go_win.detail_chr = equ_win_chr();
            go_win.detail_page = equ_win.page;
            equ_win_close();
            go_win.detail_reopen = 1;
        }
        return;
    }
    if (go_win.detail_reopen) {
        go_win.detail_reopen = 0;
        equ_win_open(go_win.detail_chr, go_win.detail_page);
    }
    // Called on every visible frame, which brings the icons back after the over-field branch has
    // closed them.
    go_win_icons_open_all();
    go_win_bar_update();
    if (SPR_DATA* f = go_win.frame) {
        spr_setup(f, go_win.tex[kGoImgBg], kFrameX, kFrameY, 0, 0, kFrameW, kFrameH, kFramePriority);
        f->visible = 1;
    }
    painters_show(true);
    go_win_rows_refresh();
}

void go_win_row_set(BTL_PANEL* panel, uint8_t* unit, int32_t slot) {
    if (!panel) return;
    // A changed unit asks for a redraw even if the panel has no sprite to position.
    if (panel->unit != unit) panel->redraw = 1;
    panel->unit = unit;
    SPR_DATA* s = panel->sprite;
    if (!s) return;
    s->x = kGoWinRowX, s->y = kGoWinRowY + kGoWinRowH * slot;
    s->w = s->src_w = kGoWinRowW, s->h = s->src_h = kGoWinRowH;
    s->priority = kRowPriority;
}

// Goes over every panel, not just the rows shown, so that switching to the single row hides the
// rest. An unbound panel keeps its old unit pointer but is not shown.
void go_win_rows_refresh() {
    const int32_t shown = rows_shown();
    for (int32_t slot = 0; slot < kGoWinRowsShown; slot++) {
        BTL_PANEL& p = go_win.panel[slot];
        const int32_t index = row_index(slot);
        const bool bound = slot < shown && index >= 0 && index < go_win_count();
        if (bound) go_win_row_set(&p, go_win_unit_at(index), slot);
        // A bound row is drawn again every frame: its unit's values and the pointer change what it shows.
        p.shown = bound && p.unit ? 1 : 0;
        p.redraw = p.shown;
        btl_panel_refresh(&p);
    }
}

// Empties the slots that hold the unit, then binds all slots again from the list. A unit still in
// the list at a visible index therefore returns at once; a null unit clears nothing but still
// refreshes.
void go_win_slot_clear(const uint8_t* unit) {
    for (BTL_PANEL& p : go_win.panel)
        if (unit && p.unit == unit) {
            p.unit = nullptr;
            p.redraw = 1;
        }
    go_win_rows_refresh();
}

// The unit must not be null, as its id is read at once. Hit areas are suspended for the drag, and
// go_win_drop_end holds the matching resume.
void go_win_lift(const uint8_t* unit, int32_t drag_state) {
    chr_drag_begin_icon(plat::rd_i32(unit, CHR::OFF_UNIT_ID));
    go_win_slot_clear(unit);
    go_win_drag_state = drag_state;
    go_win_step = 0;
    hit_suspend_all();
    wdrop_refresh();
    go_win_rows_refresh();
}

void go_win_drop_end() {
    chr_drag_release();
    go_win_drag_state = kGoDragIdle;
    go_win_step = 0;
    hit_resume_all();
    wdrop_refresh();
    go_win_rows_refresh();
}

// --- hit tests ---

int32_t go_win_chr_selectable(const uint8_t* unit) {
    const uint32_t state = chr_disp_state(unit);
    return std::find(std::begin(kUnselectable), std::end(kUnselectable), state) != std::end(kUnselectable) ? 0 : 1;
}

// Gives the part number only, not the slot it was found in. Slots are tried from the top and parts
// in number order, so the first match wins.
int32_t go_win_row_part_at() {
    for (int32_t slot = 0; slot < rows_shown(); slot++) {
        const uint8_t* u = go_win_unit_at(row_index(slot));
        if (!u) continue;
        const bool selectable = go_win_chr_selectable(u) != 0;
        const int32_t top = kGoWinRowY + kGoWinRowH * slot;
        for (int32_t part = 1; part <= 13; part++) {
            const GO_WIN_PART& r = go_win_row_parts[part];
            // Parts 6 to 8 answer for every unit; the others are skipped when the unit's display
            // state makes it unselectable.
            const bool always = part >= 6 && part <= 8;
            if (!always && !selectable) continue;
            if (ui_mouse_in_rect(kGoWinRowX + r.x, top + r.y, r.w, r.h)) return part;
        }
    }
    return 0;
}

// The grid gives no cell in the row layout, while the detail window is busy or during a drag.
int32_t go_win_grid_cell_at() {
    if (go_win_layout() == 0 || equ_win_busy() || go_win_drag_state != 0) return -1;
    const int32_t first_row = go_win_page_word(0);
    for (int32_t n = 0; n < kGoWinGridColumns * kGoWinGridRows; n++) {
        const int32_t x = kGoWinGridX + kGoWinCell * (n % kGoWinGridColumns);
        const int32_t y = kGoWinGridY + kGoWinCell * (n / kGoWinGridColumns);
        if (!ui_mouse_in_rect(x, y, kGoWinCell, kGoWinCell)) continue;
        // Page word 0 counts rows, so it is multiplied by the columns: with 6 columns, first row 2
        // and cell 3 give index 15. A cell past the end of the list has no unit, and the search
        // ends with -1.
        const int32_t index = first_row * kGoWinGridColumns + n;
        if (go_win_unit_at(index)) return index;
    }
    return -1;
}

// Turns a knob offset in pixels into the first row to show, by finding the last row whose knob
// position is not beyond the offset. With 5 of 20 rows visible the knob is 107 long and 323 pixels
// of travel serve 15 steps; row 7 sits at 150 and row 8 at 172, so offset 160 gives 7.
int32_t go_win_bar_row_at(int32_t offset) {
    const bool paged = go_win_layout() == 1;
    const int32_t total = paged ? go_win_page_word(1) : go_win_count();
    const int32_t visible = paged ? go_win_page_word(3) : kGoWinRowsShown;
    const int32_t rows = total - visible;
    // A list that fits has nothing to scroll, and leaving here also keeps both divisions below
    // away from zero.
    if (rows < 1 || total <= 0) return 0;
    const int64_t knob = static_cast<int64_t>(kBarLength) * visible / total;
    // Starting from 0 means that a negative offset, which no row matches, gives the first row.
    int32_t best = 0;
    for (int32_t k = 0; k <= rows; k++)
        if (k * (kBarLength - knob) / rows <= offset) best = k;
    return best;
}

// --- small pieces ---

void go_win_highlight_show(int32_t x, int32_t y, int32_t w, int32_t h) {
    SPR_DATA* s = go_win.highlight;
    if (!s) return;
    // The source size follows the drawn size, so the highlight is not scaled.
    s->x = x, s->y = y, s->w = s->src_w = w, s->h = s->src_h = h;
    s->visible = 1;
}
void go_win_highlight_hide() {
    if (go_win.highlight) go_win.highlight->visible = 0;
}
void go_win_scroll_hide() {
    list_bar_hide(&go_win.bar);
}
void go_win_bar_update() {
    list_bar_update(&go_win.bar);
}
void go_win_drag_show() {
    if (go_win.drag_sprite) go_win.drag_sprite->visible = 1;
}
void go_win_drag_hide() {
    if (go_win.drag_sprite) go_win.drag_sprite->visible = 0;
}

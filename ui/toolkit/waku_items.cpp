// Menu-window items: the hit-area group with its keyboard grid, items with text or explicit cells, the cursor that
// follows the current item, and the row marks.
#include <cstdio>
#include <initializer_list>

#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture_pool.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_shared.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Lays out a menu window's selectable cells as hit areas, and keeps the cursor sprite and the
// two-piece row mark on the right one. A caller runs waku_items_begin, then waku_grid_begin, which
// supplies the name the item names are built from, then adds the items, then waku_items_end, which
// links the keyboard grid. The hit group is created with waku_cursor_place as its callback, and
// that function gets from an item back to its window through the item's owner. Item positions are
// fixed in screen coordinates when they are added, so the window has to be at its place by then.
constexpr int32_t kGridNameCounter = 1000;
constexpr int32_t kMarkSheetW = 256; // "CID_ALL_OK_BAR"
constexpr int32_t kPartyMarkW = 32;  // "CID_PARTY_MARK_OK"
constexpr int32_t kLargeCursor = 80; // "CID_SEL_WAKU"

int32_t grid_counter = 0;
// The selection frame of the large cursor; the field map loads the same picture for its own screens.
TEX_DATA* sel_frame_tex = nullptr;

bool live(const WAKU_WINDOW* w) {
    return w && w->in_use;
}

// For these two kinds the highlight and the row mark take their width from the item instead of
// from the window.
bool bar_cursor(int32_t kind) {
    return kind == kCursorItemBar || kind == kCursorPartyBar;
}

HIT_DATA* add_hit(WAKU_WINDOW* w, int32_t index, int32_t x, int32_t y, int32_t width, int32_t height, int32_t v1,
                  int32_t v2, int32_t v3) {
    if (!w->hit) return nullptr;
    // Index runs along the rows: with 3 columns, index 5 is column 2 of row 1 and its name ends in
    // "_2_1". A column count below 1 counts as 1, which keeps the division valid.
    const int32_t columns = w->columns > 0 ? w->columns : 1;
    const int32_t col = index % columns, row = index / columns;
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%d_%d", w->hit->grid_name, col, row);
    HIT_DATA* it = hit_add_item(w->hit, 1, w->cursor, index, x, y, width, height, name, v1, v2, v3, 0);
    if (!it) return nullptr;
    it->column = col;
    it->row = row;
    it->owner = w;
    w->hit->grid_count++;
    return it;
}

void add_text_item(WAKU_WINDOW* w, int32_t index, int32_t v1, int32_t v2, int32_t v3, const char* text) {
    if (!live(w)) return;
    const int32_t columns = w->columns > 0 ? w->columns : 1;
    const int32_t col = index % columns, row = index / columns;
    const int32_t cell_w = w->chars_per_cell * w->font;
    // With 10 characters of font 24, extra_w 8 and margin 8, column 1 starts at (240 + 8) * 1 + 8
    // = 256 and its text at 280. The hit area is 240 wide, so the gap between columns belongs to
    // no item, while extra_h below the text does belong to the row.
    const int32_t cell_x = (cell_w + w->extra_w) * col + w->margin_l;
    const int32_t cell_y = (w->font + w->extra_h) * row + w->margin_t;
    // The first font size of the cell is room for the arrow cursor.
    const WAKU_TEXT_STATE& c = waku_text_state;
    waku_text_put(w, cell_x + w->font, cell_y, c.r, c.g, c.b, c.a, text, w->font);
    add_hit(w, index, w->x + cell_x, w->y + cell_y, cell_w, w->font + w->extra_h, v1, v2, v3);
}

} // namespace

void waku_items_begin(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // The old group goes first, so a window can be filled again. Without the hit table the window
    // gets no group and add_hit adds nothing.
    if (w->hit) hit_release(w->hit);
    w->hit = hit_mas_table ? hit_create(w->item_count, waku_cursor_place) : nullptr;
}

void waku_grid_begin(WAKU_WINDOW* w, const char* name) {
    if (!live(w)) return;
    char counted[16];
    if (!name) {
        std::snprintf(counted, sizeof(counted), "WAK_%04d", grid_counter);
        // The counter runs from 0 to 999 and starts over, which keeps the number within four
        // digits.
        grid_counter = (grid_counter + 1) % kGridNameCounter;
        name = counted;
    }
    hit_set_grid(w->hit, w->item_count, w->columns, w->rows, 0, 1, name);
    if (w->rebuild_on_resize) tex_make_size(w->text_tex, w->width, w->height);
}

void waku_add_item(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value2, const char* text) {
    add_text_item(w, index, value, value2, 0, text);
}

void waku_add_item_ex(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value3, const char* text) {
    // The second value is fixed at 1 here; the caller's extra number goes into the third.
    add_text_item(w, index, value, 1, value3, text);
}

void waku_add_cell(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value2, int32_t width, int32_t height,
                   int32_t ofs_x, int32_t ofs_y) {
    // The offsets count from the window's corner without the margins. The index still decides the
    // item's column and row, so it must match the grid even when the cells lie freely.
    if (live(w)) add_hit(w, index, w->x + ofs_x, w->y + ofs_y, width, height, value, value2, 0);
}

void waku_add_cell_ex(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value2, int32_t value3, int32_t width,
                      int32_t height, int32_t ofs_x, int32_t ofs_y) {
    if (live(w)) add_hit(w, index, w->x + ofs_x, w->y + ofs_y, width, height, value, value2, value3);
}

void waku_items_end(WAKU_WINDOW* w) {
    if (!live(w)) return;
    hit_link_grid(w->hit);
    // The title becomes an ordinary text entry, so waku_text_reset drops it and waku_text_clear
    // has to put it back.
    waku_draw_title(w);
    if (!w->hit) return;
    for (int32_t i = 0; i < w->hit->count; i++) w->hit->items[i].owner = w;
}

void waku_cursor_place(HIT_DATA* item, int32_t entered) {
    if (!item) return;
    auto* w = static_cast<WAKU_WINDOW*>(item->owner);
    if (!live(w) || !w->cursor) return;
    SPR_DATA* c = w->cursor;
    if (w->cursor_off) {
        c->visible = 0;
        return;
    }
    c->x = item->x + w->cursor_ofs_x;
    c->y = item->y + w->cursor_ofs_y;
    c->visible = 1;
    // The cursor picture is a sheet indexed by the item's first value and the entered state. With
    // steps of 80, base 0, value 3 and entered 1, mode 2 cuts at (240, 80) and the other modes at
    // (80, 240).
    if (w->sheet_mode != 0) {
        const int32_t by_value = item->value1, by_state = entered;
        const int32_t sx = w->sheet_mode == 2 ? by_value : by_state;
        const int32_t sy = w->sheet_mode == 2 ? by_state : by_value;
        sprite_cut(c, w->sheet_step_x * sx + w->sheet_base_x, w->sheet_step_y * sy + w->sheet_base_y, w->cursor_w,
                   w->cursor_h);
    }
    // These cuts come after the sheet's and override its size, and for the bar kinds also its
    // source position.
    if (w->cursor_kind == kCursorItemSize) {
        c->w = item->w;
        c->h = item->h;
    } else if (bar_cursor(w->cursor_kind)) {
        sprite_cut(c, 0, 0, item->w, w->hl_h);
    } else if (w->cursor_kind == kCursorFixedBar) {
        sprite_cut(c, 0, 0, w->hl_w, w->hl_h);
    }
    // waku_set_picture stores 1, so this applies only where pic_on was set to 2 afterwards. The
    // highlight is then cut from the window's own picture, one highlight height below its top.
    if (w->pic_on == 2) {
        spr_set_texture(c, w->pic_tex);
        sprite_cut(c, 0, w->hl_h, w->hl_w, w->hl_h);
    }
    // Leaving an item still places and cuts the cursor; it is only hidden at the end, unless the
    // window keeps it.
    if (!entered && !w->cursor_keep) c->visible = 0;
}

void waku_set_cursor_offset(WAKU_WINDOW* w, int32_t x) {
    if (!live(w)) return;
    w->cursor_ofs_x = x;
    // The vertical offset is cleared as well, so a caller that needs one sets it after this call.
    w->cursor_ofs_y = 0;
}

void waku_cursor_image(WAKU_WINDOW* w, int32_t index) {
    if (!live(w) || index < 0 || index >= kWakuCursorImages) return;
    // The size is 24 for every index and is stored even without a cursor sprite, because
    // waku_cursor_place cuts with it later.
    w->cursor_w = w->cursor_h = 24;
    if (!w->cursor) return;
    spr_set_texture(w->cursor, waku_cursor_tex[index]);
    sprite_cut(w->cursor, 0, 0, 24, 24);
}

void waku_cursor_large(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // One static pointer serves all windows, so the picture does not belong to the window and
    // waku_destroy leaves it alone.
    tex_load_kept(&sel_frame_tex, "CID_SEL_WAKU");
    w->cursor_w = w->cursor_h = kLargeCursor;
    if (!w->cursor) return;
    spr_set_texture(w->cursor, sel_frame_tex);
    sprite_cut(w->cursor, 0, 0, kLargeCursor, kLargeCursor);
}

void waku_mark_create(WAKU_WINDOW* w, int32_t width, int32_t height) {
    if (!live(w)) return;
    spr_release(w->mark_left);
    spr_release(w->mark_right);
    const bool party = w->cursor_kind == kCursorPartyBar;
    // cursor_kind must be set before this call, since it picks the sheet. Call waku_set_priority
    // afterwards: with mark_on set it lifts the cursor and the text above the marks' level.
    TEX_DATA* sheet = waku_cursor_tex[party ? 7 : 6];
    w->mark_left = spr_create();
    w->mark_right = spr_create();
    for (SPR_DATA* s : {w->mark_left, w->mark_right}) {
        if (!s) continue;
        spr_set_texture(s, sheet);
        s->visible = 0;
        s->priority = w->priority + 1;
    }
    sprite_cut(w->mark_left, 0, 0, width / 2, height);
    // The right piece is taken from the sheet's right end and gets the odd pixel: width 101 gives
    // 50 on the left and 51 on the right, cut from x = 205.
    sprite_cut(w->mark_right, kMarkSheetW - (width - width / 2), 0, width - width / 2, height);
    w->mark_w = width;
    w->mark_h = height;
    w->mark_on = 1;
}

void waku_mark_update(WAKU_WINDOW* w, int32_t value) {
    if (!live(w)) return;
    if (w->mark_left) w->mark_left->visible = 0;
    if (w->mark_right) w->mark_right->visible = 0;
    if (!w->hit) return;
    const HIT_DATA* match = nullptr;
    for (int32_t i = 0; i < w->hit->count; i++)
        if (w->hit->items[i].value1 == value) match = &w->hit->items[i];
    if (!match) return;
    const int32_t mw = bar_cursor(w->cursor_kind) ? match->w : w->mark_w;
    const int32_t sheet_w = w->cursor_kind == kCursorPartyBar ? kPartyMarkW : kMarkSheetW;
    const int32_t lx = match->x + w->cursor_ofs_x, ly = match->y + w->cursor_ofs_y;
    if (SPR_DATA* l = w->mark_left) {
        sprite_cut(l, 0, 0, mw / 2, w->mark_h);
        l->x = lx, l->y = ly;
        l->visible = 1;
    }
    if (SPR_DATA* r = w->mark_right) {
        sprite_cut(r, sheet_w - (mw - mw / 2), 0, mw - mw / 2, w->mark_h);
        r->x = lx + mw / 2, r->y = ly;
        r->visible = 1;
    }
}

WAKU_WINDOW* waku_cell_window(int32_t font, int32_t columns, int32_t rows, int32_t chars, int32_t priority,
                              const char* grid) {
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    // Must be cleared before the layout call: waku_resize then computes the size without making a
    // texture or a surface. The window sits at (0, 0), so the offsets given to waku_add_cell are
    // screen coordinates. The caller adds the cells and finishes with waku_items_end.
    w->rebuild_on_resize = 0;
    w->cursor_off = 1;
    waku_layout_grid(w, font, columns, rows, 0, 0, chars);
    waku_frame_off(w);
    waku_set_pos(w, 0, 0);
    waku_set_priority(w, priority);
    waku_items_begin(w);
    waku_grid_begin(w, grid);
    return w;
}

// The menu-window pool: taking and giving back slots, size and frame, priorities, visibility, colours, and the
// window's picture, canvas and extra sprites.
#include <cstdio>
#include <cstring>

#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texfile.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "shell/common/memory.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_shared.hpp"
#include "ui/toolkit/waku_window.hpp"

// Owns the fixed pool of menu windows and the pictures they share. waku_create takes a free slot
// and makes its sprites hidden; a layout function then computes the size, waku_set_pos and
// waku_set_priority spread position and drawing order over the sprites, and waku_show and
// waku_hide switch them. Sprites may be null when their pool was full, so changes go through small
// helpers that skip null. Most calls do nothing on a slot that is not in use, which makes in_use
// the switch for a window's whole life. Title and text margins are reset by the layout functions,
// so layout comes first.
WAKU_WINDOW waku_pool[kWakuCount];
TEX_DATA* waku_board_tex = nullptr;
TEX_DATA* waku_line_tex = nullptr;
TEX_DATA* waku_cursor_tex[kWakuCursorImages] = {};

namespace {

// The frame's corners are cut from the edges of a board of this size, so it has to match the
// picture loaded as waku_board_tex.
constexpr int32_t kBoardW = 1024, kBoardH = 512;
constexpr int32_t kCanvasW = 1024, kCanvasH = 576;
// The order matters: the layout functions pick 0 to 2 by font size, and waku_mark_create takes 6
// and 7.
constexpr const char* kCursorLabels[kWakuCursorImages] = {
    "CID_VB_YAZI24",   "CID_VB_YAZI20",  "CID_VB_YAZI16",     "CID_VB_YAZI16",      "CID_VB_YAZI16",
    "CID_ALL_SEL_BAR", "CID_ALL_OK_BAR", "CID_PARTY_MARK_OK", "CID_PARTY_MARK_SEL",
};

// The search starts after the slot taken last, so a slot just given back is normally not the next
// one handed out.
int32_t next_search = 0;

bool live(const WAKU_WINDOW* w) {
    return w && w->in_use;
}

// A hidden sprite at (0, 0) showing the whole picture (each side at most 2,046).
SPR_DATA* make_sprite(TEX_DATA* tex) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    spr_set_texture(s, tex);
    spr_fit_texture(s);
    s->visible = 0;
    return s;
}

void show(SPR_DATA* s, uint8_t on) {
    if (s) s->visible = on;
}

void place(SPR_DATA* s, int32_t x, int32_t y) {
    if (s) s->x = x, s->y = y;
}

void set_priority(SPR_DATA* s, int32_t p) {
    if (s) s->priority = p;
}

void tint(SPR_DATA* s, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (s) s->r = r, s->g = g, s->b = b, s->a = a;
}

void free_sprite(SPR_DATA*& s) {
    spr_release(s);
    // Clearing the pointer lets later calls such as waku_set_pos and waku_show skip the sprite
    // instead of touching a released one.
    s = nullptr;
}

void free_texture(TEX_DATA*& t) {
    tex_release(t);
    t = nullptr;
}

// Every separator line of the window: the title's and the two that only follow it.
template <typename F> void each_line(WAKU_WINDOW* w, F f) {
    f(w->line);
    for (WAKU_LINE& l : w->spare_lines) f(l);
}

void release_extras(WAKU_WINDOW* w) {
    for (SPR_DATA*& s : w->item_sprites) free_sprite(s);
    for (TEX_DATA*& t : w->icon_textures) free_texture(t);
}

void load_shared_images() {
    // The previous pictures are released first, so running the initialisation again does not pile
    // up textures.
    tex_release(waku_board_tex);
    tex_release(waku_line_tex);
    for (TEX_DATA*& t : waku_cursor_tex) tex_release(t);
    waku_board_tex = tex_load("CID_VB_WAKU_ITA");
    waku_line_tex = tex_load("CID_VB_WAKU_BAR");
    for (int32_t i = 0; i < kWakuCursorImages; i++) waku_cursor_tex[i] = tex_load(kCursorLabels[i]);
}

} // namespace

void waku_line_free(WAKU_LINE* line) {
    spr_release(line->sprite);
    // Zeroing also clears used, which keeps waku_show from showing the line.
    std::memset(line, 0, sizeof(*line));
}

void waku_line_make(WAKU_WINDOW* w, int32_t ofs_y) {
    WAKU_LINE& l = w->line;
    waku_line_free(&l);
    l.used = 1;
    l.ofs_x = 0;
    l.ofs_y = ofs_y;
    l.x = w->x + l.ofs_x;
    l.y = w->y + l.ofs_y;
    // The line is 4 narrower than the window, 396 for a width of 400. It takes the width of this
    // moment and waku_resize does not recut it, so the window should have its size before the line
    // is made.
    l.w = w->width - 4;
    l.h = l.h2 = 2;
    l.sprite = make_sprite(waku_line_tex);
    sprite_cut(l.sprite, 0, 0, l.w, l.h);
    place(l.sprite, l.x, l.y);
    set_priority(l.sprite, w->priority + 1);
    // A line added to a visible window appears at once; otherwise it waits for waku_show.
    show(l.sprite, w->visible && w->frame_on ? 1 : 0);
}

void waku_init_all() {
    for (WAKU_WINDOW& w : waku_pool) std::memset(static_cast<void*>(&w), 0, sizeof(w));
    load_shared_images();
    // Colour and fit mode are shared by all windows, so they are reset together with the pool.
    waku_text_color_reset();
    waku_text_fit_off();
    next_search = 0;
    bar_clear_all();
}

WAKU_WINDOW* waku_create() {
    WAKU_WINDOW* w = nullptr;
    for (int32_t i = 0; i < kWakuCount && !w; i++) {
        WAKU_WINDOW* c = &waku_pool[(next_search + i) % kWakuCount];
        if (!c->in_use) w = c;
    }
    if (!w) return nullptr;
    const int32_t index = static_cast<int32_t>(w - waku_pool);
    next_search = (index + 1) % kWakuCount;

    // Has to happen before the slot is zeroed, which would lose the pointers to anything still
    // held.
    release_extras(w);
    std::memset(static_cast<void*>(w), 0, sizeof(*w));
    w->index = index;
    w->in_use = 1;
    w->frame_on = 1;
    // With this on, waku_resize also rebuilds the text texture, the frame and the text surface;
    // waku_cell_window turns it off.
    w->rebuild_on_resize = 1;
    w->font = 24;
    w->margin_l = w->margin_t = w->margin_r = w->margin_b = 8;
    w->layout = kWakuLayoutText;
    w->lines_per_cell = 1;
    w->tint_r = w->tint_g = w->tint_b = 255;
    w->cursor_w = w->cursor_h = 24;
    w->color_r = w->color_g = w->color_b = w->color_a = 255;

    // The texture has no useful size until a layout function runs waku_resize. Text also needs
    // waku_text_alloc, since without a buffer waku_text_put drops it.
    w->text_tex = tex_alloc(0);
    if (w->text_tex) std::snprintf(w->text_tex->name, sizeof(w->text_tex->name), "mes_tex");
    for (SPR_DATA*& q : w->quad) q = make_sprite(waku_board_tex);
    w->text_sprite = make_sprite(w->text_tex);
    w->cursor = make_sprite(waku_cursor_tex[0]);
    sprite_cut(w->cursor, 0, 0, 24, 24);
    return w;
}

// A second call on the same window does nothing, because in_use is already 0.
void waku_destroy(WAKU_WINDOW* w) {
    if (!live(w)) return;
    bar_free(w->bar);
    w->bar = nullptr;
    if (w->surface) {
        // The surface goes two frames later; it must not draw from the freed buffer meanwhile.
        w->surface->release_delay = 2;
        w->surface->draw_proc = nullptr;
        w->surface->has_text = 0;
        w->surface->redraw = 0;
        w->surface = nullptr;
    }
    // Freed only after the surface has lost its draw callback, which reads this buffer.
    mem_free(w->buf);
    w->buf = nullptr;
    w->buf_size = w->buf_used = w->entry_count = w->write_pos = 0;
    w->draw_after = w->draw_before = nullptr;
    each_line(w, [](WAKU_LINE& l) { waku_line_free(&l); });
    w->cursor_kind = 0;
    w->hl_w = w->hl_h = 0;
    // Cleared before the hit group is released: should the group still call waku_cursor_place,
    // that function turns away a window not in use.
    w->in_use = w->visible = 0;
    if (w->hit) {
        w->hit->enabled = 0;
        hit_release(w->hit); // hides the items' sprites
        w->hit = nullptr;
    }
    free_sprite(w->pic_sprite);
    free_texture(w->pic_tex);
    w->pic_on = 0;
    free_sprite(w->mark_left);
    free_sprite(w->mark_right);
    w->mark_on = 0;
    free_sprite(w->canvas_sprite);
    free_texture(w->canvas_tex);
    w->canvas_on = 0;
    free_texture(w->text_tex);
    for (SPR_DATA*& q : w->quad) free_sprite(q);
    free_sprite(w->cursor);
    free_sprite(w->text_sprite);
    w->layout = 0;
    release_extras(w);
}

int32_t waku_count_free() {
    int32_t n = 0;
    for (const WAKU_WINDOW& w : waku_pool) n += w.in_use ? 0 : 1;
    return n;
}

void waku_set_width(WAKU_WINDOW* w, int32_t width) {
    // The fixed size takes effect at the next waku_resize, which the layout functions call; 0
    // returns to the computed width.
    if (live(w)) w->fixed_w = width;
}

void waku_set_height(WAKU_WINDOW* w, int32_t height) {
    if (live(w)) w->fixed_h = height;
}

void waku_layout_text(WAKU_WINDOW* w, int32_t font, int32_t columns, int32_t rows) {
    if (!live(w)) return;
    w->layout = kWakuLayoutText;
    w->font = font;
    w->cursor_image = font == 20 ? 1 : 0;
    w->columns = w->layout_columns = columns;
    w->rows = w->layout_rows = rows;
    w->extra_w = w->extra_h = 0;
    // One character per cell makes columns and rows count characters, the unit waku_text_write
    // wraps by.
    w->chars_per_cell = 1;
    // Drops the room waku_set_title and waku_set_subtitle added to the top margin, so both are
    // called after the layout.
    w->margin_l = w->margin_t = 8;
    w->item_count = 0;
    waku_cursor_image(w, w->cursor_image);
    waku_resize(w);
}

void waku_layout_grid(WAKU_WINDOW* w, int32_t font, int32_t columns, int32_t rows, int32_t extra_w, int32_t extra_h,
                      int32_t chars_per_cell) {
    if (!live(w)) return;
    w->layout = kWakuLayoutGrid;
    w->font = font;
    // Font 20 takes image 1, 16 and smaller take image 2, and other sizes such as 24 take image 0.
    w->cursor_image = font == 20 ? 1 : font <= 16 ? 2 : 0;
    // Columns and rows are at least 1, so a window with an empty list still gets one cell.
    w->columns = w->layout_columns = columns < 1 ? 1 : columns;
    w->rows = w->layout_rows = rows < 1 ? 1 : rows;
    w->item_count = w->columns * w->rows;
    w->extra_w = extra_w;
    w->extra_h = extra_h;
    w->chars_per_cell = chars_per_cell;
    w->margin_l = w->margin_t = 8;
    waku_cursor_image(w, w->cursor_image);
    waku_resize(w);
}

void waku_resize(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // Two columns of 10 characters in font 24 with extra_w 8 and margins of 8 give (240 + 8) * 2 +
    // 16 = 512; five rows with extra_h 6 give 30 * 5 + 16 = 166. A fixed size replaces the result.
    w->width = (w->chars_per_cell * w->font + w->extra_w) * w->layout_columns + w->margin_r + w->margin_l;
    w->height = (w->extra_h + w->font) * w->layout_rows + w->margin_b + w->margin_t;
    if (w->fixed_w) w->width = w->fixed_w;
    if (w->fixed_h) w->height = w->fixed_h;
    // From here on graphics are rebuilt. A window with this off gets only new numbers, and its
    // frame and sprites follow at the next waku_set_pos.
    if (!w->rebuild_on_resize) return;
    // Texture sides are rounded up to powers of two: 400 by 166 needs 512 by 256, and the sprite
    // is cut back to 400 by 166.
    const int32_t pw = static_cast<int32_t>(pow2_ceil(static_cast<uint32_t>(w->width > 0 ? w->width : 0)));
    const int32_t ph = static_cast<int32_t>(pow2_ceil(static_cast<uint32_t>(w->height > 0 ? w->height : 0)));
    tex_make_size(w->text_tex, pw, ph);
    if (w->text_sprite) {
        spr_set_texture(w->text_sprite, w->text_tex);
        sprite_cut(w->text_sprite, 0, 0, w->width, w->height);
    }
    for (SPR_DATA* q : w->quad) {
        if (q) q->src_w = q->w = w->width / 2, q->src_h = q->h = w->height / 2;
    }
    // This makes a new surface and an empty buffer of the same size, so entries put before a
    // resize are gone and must be put again.
    if (w->surface) waku_text_alloc(w, w->buf_size);
    // The frame's four corners are cut and placed by the size: a window resized where it stands keeps a whole frame.
    waku_set_pos(w, w->x, w->y);
}

// Items, their cursor and the marks do not move along: hit areas got screen coordinates when they
// were added. Set the position before adding items, or build the items again.
void waku_set_pos(WAKU_WINDOW* w, int32_t x, int32_t y) {
    if (!live(w)) return;
    w->x = x, w->y = y;
    place(w->pic_sprite, x, y);
    place(w->canvas_sprite, x, y);
    const int32_t w2 = w->width / 2, h2 = w->height / 2;
    // Each row holds source x, source y, target x and target y of one corner. A 400 by 166 window
    // at (100, 50) has halves of 200 and 83: the top right corner is cut at (824, 0) and placed at
    // (300, 50), the bottom left one cut at (0, 429) and placed at (100, 133).
    const int32_t cut[4][4] = {
        {0, 0, x, y},
        {kBoardW - w2, 0, x + w2, y},
        {0, kBoardH - h2, x, y + h2},
        {kBoardW - w2, kBoardH - h2, x + w2, y + h2},
    };
    for (int32_t i = 0; i < 4; i++) {
        sprite_cut(w->quad[i], cut[i][0], cut[i][1], w2, h2);
        place(w->quad[i], cut[i][2], cut[i][3]);
    }
    place(w->text_sprite, x, y);
    each_line(w, [w](WAKU_LINE& l) {
        l.x = w->x + l.ofs_x, l.y = w->y + l.ofs_y;
        place(l.sprite, l.x, l.y);
    });
}

// Spreads the layers from p upwards: frame and picture at p, cursor and lines at p + 1, text at p
// + 2. The later blocks overwrite the earlier ones, so their order counts. Call it again after
// changing cursor_kind or adding a canvas or marks, since the layers depend on them.
void waku_set_priority(WAKU_WINDOW* w, int32_t p) {
    if (!live(w)) return;
    w->priority = p;
    for (SPR_DATA* q : w->quad) set_priority(q, p);
    set_priority(w->pic_sprite, p);
    set_priority(w->cursor, p + 1);
    set_priority(w->text_sprite, p + 2);
    each_line(w, [p](WAKU_LINE& l) { set_priority(l.sprite, p + 1); });
    if (w->canvas_on) {
        set_priority(w->canvas_sprite, p + 1);
        set_priority(w->cursor, p + 2);
    }
    // Bar cursors go back under the text even when the canvas block has just raised them.
    if (w->cursor_kind != kCursorImage && w->cursor_kind != kCursorItemSize) {
        set_priority(w->cursor, p + 1);
        set_priority(w->text_sprite, p + 2);
    }
    if (w->mark_on) {
        set_priority(w->mark_left, p + 1);
        set_priority(w->mark_right, p + 1);
        set_priority(w->cursor, p + 2);
        set_priority(w->text_sprite, p + 3);
        // For this kind the marks and the cursor lie over the text: text p + 2, marks p + 3,
        // cursor p + 4.
        if (w->cursor_kind == kCursorPartyBar) {
            set_priority(w->mark_left, p + 3);
            set_priority(w->mark_right, p + 3);
            set_priority(w->cursor, p + 4);
            set_priority(w->text_sprite, p + 2);
        }
    }
}

void waku_input_on(WAKU_WINDOW* w) {
    if (live(w) && w->hit) w->hit->enabled = 1;
}

void waku_input_off(WAKU_WINDOW* w) {
    if (live(w) && w->hit) w->hit->enabled = 0;
}

void waku_show(WAKU_WINDOW* w) {
    if (!live(w)) return;
    w->visible = 1;
    // Asks the surface to draw its text again.
    if (w->surface) w->surface->redraw = 1;
    if (w->canvas_on) show(w->canvas_sprite, 1);
    if (w->mark_on) show(w->mark_left, 1), show(w->mark_right, 1);
    if (w->pic_on) show(w->pic_sprite, 1);
    if (w->frame_on) {
        for (SPR_DATA* q : w->quad) show(q, 1);
        each_line(w, [](WAKU_LINE& l) { show(l.sprite, l.used ? 1 : 0); });
        // The cursor starts hidden; waku_cursor_place shows it once an item is entered.
        show(w->cursor, 0);
    }
    hit_sync_sprites(w->hit);
    show(w->text_sprite, 1);
    for (SPR_DATA* s : w->item_sprites) show(s, 1);
}

// Hides every part without looking at the flags and leaves frame_on, canvas_on, mark_on and pic_on
// as they are, so waku_show can bring back the same set.
void waku_hide(WAKU_WINDOW* w) {
    if (!live(w)) return;
    w->visible = 0;
    show(w->pic_sprite, 0);
    show(w->mark_left, 0);
    show(w->mark_right, 0);
    for (SPR_DATA* s : w->item_sprites) show(s, 0);
    show(w->canvas_sprite, 0);
    for (SPR_DATA* q : w->quad) show(q, 0);
    show(w->cursor, 0);
    show(w->text_sprite, 0);
    each_line(w, [](WAKU_LINE& l) { show(l.sprite, 0); });
    hit_hide_sprites(w->hit);
}

void waku_frame_off(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // The flag stays 0, so neither waku_show nor a later waku_line_make shows frame or line again.
    w->frame_on = 0;
    for (SPR_DATA* q : w->quad) show(q, 0);
    each_line(w, [](WAKU_LINE& l) { show(l.sprite, 0); });
}

constexpr int32_t kScreenW = 1280, kScreenH = 720; // the game's picture

void waku_cover_screen(WAKU_WINDOW* w, int32_t priority, const char* label) {
    // The two sizes are only stored here; they become the window's size at the next layout call or
    // waku_resize.
    waku_set_width(w, kScreenW);
    waku_set_height(w, kScreenH);
    waku_frame_off(w);
    waku_set_pos(w, 0, 0);
    waku_set_priority(w, priority);
    waku_set_picture(w, label);
}

void waku_set_picture(WAKU_WINDOW* w, const char* label) {
    if (!live(w)) return;
    free_sprite(w->pic_sprite);
    free_texture(w->pic_tex);
    w->pic_tex = tex_load(label);
    w->pic_sprite = make_sprite(w->pic_tex);
    place(w->pic_sprite, w->x, w->y);
    set_priority(w->pic_sprite, w->priority);
    // A picture changed while the window is open appears at once.
    show(w->pic_sprite, w->visible ? 1 : 0);
    w->pic_on = 1;
}

void waku_canvas_create(WAKU_WINDOW* w) {
    if (!live(w)) return;
    free_sprite(w->canvas_sprite);
    free_texture(w->canvas_tex);
    w->canvas_tex = tex_create_target(kCanvasW, kCanvasH, "waku_canvas");
    w->canvas_sprite = make_sprite(w->canvas_tex);
    sprite_cut(w->canvas_sprite, 0, 0, kCanvasW, kCanvasH);
    place(w->canvas_sprite, w->x, w->y);
    set_priority(w->canvas_sprite, w->priority + 1);
    // The sprite was made hidden, so the canvas appears at the next waku_show. A following
    // waku_set_priority takes canvas_on into account and raises the cursor above it.
    w->canvas_on = 1;
}

void waku_color_normal(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // The window colour is stored besides tinting the sprites, because draw_entry multiplies it
    // into each entry's own colour when text goes straight to the screen.
    w->color_r = w->color_g = w->color_b = w->color_a = 255;
    tint(w->pic_sprite, 255, 255, 255, 255);
    tint(w->canvas_sprite, 255, 255, 255, 255);
    for (SPR_DATA* q : w->quad) tint(q, 255, 255, 255, 255);
    tint(w->text_sprite, 255, 255, 255, 255);
    each_line(w, [](WAKU_LINE& l) { tint(l.sprite, 255, 255, 255, 255); });
    if (w->tint_on)
        tint(w->cursor, w->tint_r, w->tint_g, w->tint_b, 255);
    else
        tint(w->cursor, 255, 255, 255, 255);
}

void waku_color_grey(WAKU_WINDOW* w) {
    if (!live(w)) return;
    // Starts from the normal colours and works from the stored tint, so repeated calls do not
    // darken further. A cursor tint of 200 becomes 200 * 128 / 255 = 100. The separator lines stay
    // lighter, at 192.
    waku_color_normal(w);
    w->color_r = w->color_g = w->color_b = 128;
    w->color_a = 255;
    tint(w->pic_sprite, 128, 128, 128, 255);
    tint(w->canvas_sprite, 128, 128, 128, 255);
    for (SPR_DATA* q : w->quad) tint(q, 128, 128, 128, 255);
    tint(w->text_sprite, 128, 128, 128, 255);
    if (w->tint_on)
        tint(w->cursor, static_cast<uint8_t>(w->tint_r * 128 / 255), static_cast<uint8_t>(w->tint_g * 128 / 255),
             static_cast<uint8_t>(w->tint_b * 128 / 255), 255);
    else
        tint(w->cursor, 128, 128, 128, 255);
    each_line(w, [](WAKU_LINE& l) { tint(l.sprite, 192, 192, 192, 255); });
}

// The window owns the sprite and releases it in waku_destroy, so the caller must not release it.
// Null means that the window's slots or the sprite pool are used up.
SPR_DATA* waku_sprite_alloc(WAKU_WINDOW* w) {
    if (!live(w)) return nullptr;
    for (SPR_DATA*& s : w->item_sprites) {
        if (s) continue;
        s = spr_create();
        return s;
    }
    return nullptr;
}

TEX_DATA* waku_equip_mark_alloc(WAKU_WINDOW* w) {
    if (!live(w)) return nullptr;
    for (TEX_DATA*& t : w->icon_textures) {
        if (t) continue;
        // Each call loads the texture anew into a slot of the window, which releases it with the
        // others.
        t = tex_load("CID_SOUBI_MARK14");
        return t;
    }
    return nullptr;
}

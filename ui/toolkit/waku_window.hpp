// Menu windows: the framed box of almost every screen. A window is a slot of a fixed pool with a frame cut from a
// shared board, a text surface into which text entries are drawn with the bitmap fonts, a grid of selectable
// items backed by a hit-area group with a moving cursor, and optional title, separator line, picture, canvas,
// row marks and scroll bar. Screens use one calling order: create, size, layout, text buffer, decorations,
// position, priority, items (begin, grid, add, end), show; each frame they read the group's current item and the
// keys; to leave, hide and destroy.
#pragma once
#include <cstdint>

struct HIT_DATA;
struct HIT_MAS;
struct SCROLL_BAR;
struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

constexpr int32_t kWakuCount = 64;
constexpr int32_t kWakuItemSprites = 128;
constexpr int32_t kWakuIconTextures = 32;
constexpr int32_t kWakuCursorImages = 9;
constexpr int32_t kWakuTitleSize = 256;

// Layout kinds.
constexpr int32_t kWakuLayoutGrid = 1, kWakuLayoutText = 3;
// Cursor kinds: an image, a bar as wide as the item, a bar of fixed size, the party-mark bar, the item's size.
constexpr int32_t kCursorImage = 0, kCursorItemBar = 2, kCursorFixedBar = 3, kCursorPartyBar = 4, kCursorItemSize = 10;

struct WAKU_WINDOW;
using WAKU_DRAW_HOOK = void (*)(WIN_DATA* surface, WAKU_WINDOW* window);

// A separator line under the title.
struct WAKU_LINE {
    int32_t used;
    int32_t ofs_x, ofs_y;
    int32_t x, y;
    int32_t w, h, h2;
    SPR_DATA* sprite;
};

struct WAKU_WINDOW {
    // Text buffer: packed entries drawn onto the text surface.
    int32_t buf_size, buf_used;
    int32_t clear_req; // the surface is cleared before the next redraw
    int32_t entry_count, write_pos;
    uint8_t* buf;      // tagged "waku_mes_buf"
    WIN_DATA* surface; // "waku_mes"
    WAKU_DRAW_HOOK draw_after, draw_before;

    SPR_DATA* item_sprites[kWakuItemSprites];
    TEX_DATA* icon_textures[kWakuIconTextures];

    SPR_DATA* quad[4]; // top-left, top-right, bottom-left, bottom-right
    SPR_DATA* cursor;
    SPR_DATA* text_sprite;
    TEX_DATA* text_tex; // "mes_tex": the text sprite's texture until the surface exists

    int32_t canvas_on;
    SPR_DATA* canvas_sprite;
    TEX_DATA* canvas_tex;

    SPR_DATA* pic_sprite;
    TEX_DATA* pic_tex;
    int32_t pic_on; // 0 none, 1 shown, 2 shown and its lower half is the cursor

    int32_t mark_on;
    SPR_DATA *mark_left, *mark_right;
    int32_t mark_w, mark_h;

    int32_t cursor_kind;
    int32_t hl_w, hl_h; // highlight size of the bar cursors and picture mode 2

    int32_t in_use, visible;
    HIT_MAS* hit;
    int32_t frame_on;
    int32_t fixed_w, fixed_h; // 0 = computed
    int32_t layout;
    int32_t x, y;
    int32_t priority;
    int32_t font;
    int32_t cursor_image;
    int32_t margin_l, margin_t, margin_r, margin_b;
    int32_t columns, rows;
    int32_t layout_columns, layout_rows; // what the size is computed from
    int32_t extra_w, extra_h;
    int32_t chars_per_cell, lines_per_cell;
    int32_t width, height;
    int32_t item_count;
    int32_t text_col, text_row;

    int32_t cursor_ofs_x, cursor_ofs_y;
    int32_t cursor_w, cursor_h;

    int32_t title_on, subtitle_on;
    int32_t title_x, title_y, title_fit;
    char title[kWakuTitleSize];
    int32_t subtitle_x, subtitle_y;
    char subtitle[kWakuTitleSize];

    int32_t cursor_off;
    int32_t sheet_mode; // 0 none; 1 or 2: the cursor is cut from a sheet by state and item value
    int32_t sheet_step_x, sheet_step_y, sheet_base_x, sheet_base_y;
    int32_t tint_on;
    uint8_t tint_r, tint_g, tint_b;
    int32_t cursor_keep; // the cursor stays when the mouse leaves an item

    WAKU_LINE line;
    WAKU_LINE spare_lines[2];
    SCROLL_BAR* bar;
    int32_t rebuild_on_resize;
    uint32_t user_words[12]; // the screen's own, for its draw hooks
    int32_t index;
    uint8_t color_r, color_g, color_b, color_a;
};

extern WAKU_WINDOW waku_pool[kWakuCount];
// Shared images, loaded once at boot.
extern TEX_DATA* waku_board_tex;
extern TEX_DATA* waku_line_tex;
extern TEX_DATA* waku_cursor_tex[kWakuCursorImages];

// --- pool, geometry and visibility (waku_pool.cpp) ---
void waku_init_all();
WAKU_WINDOW* waku_create();
void waku_destroy(WAKU_WINDOW* w);
int32_t waku_count_free();
void waku_set_width(WAKU_WINDOW* w, int32_t width);
void waku_set_height(WAKU_WINDOW* w, int32_t height);
void waku_layout_text(WAKU_WINDOW* w, int32_t font, int32_t columns, int32_t rows);
void waku_layout_grid(WAKU_WINDOW* w, int32_t font, int32_t columns, int32_t rows, int32_t extra_w, int32_t extra_h,
                      int32_t chars_per_cell);
void waku_resize(WAKU_WINDOW* w);
void waku_set_pos(WAKU_WINDOW* w, int32_t x, int32_t y);
void waku_set_priority(WAKU_WINDOW* w, int32_t priority);
void waku_input_on(WAKU_WINDOW* w);
void waku_input_off(WAKU_WINDOW* w);
void waku_show(WAKU_WINDOW* w);
void waku_hide(WAKU_WINDOW* w);
void waku_frame_off(WAKU_WINDOW* w);
void waku_set_picture(WAKU_WINDOW* w, const char* label);
// A frameless window over the whole picture at the priority, its ground the label's picture.
void waku_cover_screen(WAKU_WINDOW* w, int32_t priority, const char* label);
void waku_canvas_create(WAKU_WINDOW* w);
void waku_color_normal(WAKU_WINDOW* w);
void waku_color_grey(WAKU_WINDOW* w);
SPR_DATA* waku_sprite_alloc(WAKU_WINDOW* w);
TEX_DATA* waku_equip_mark_alloc(WAKU_WINDOW* w);

// --- items, cursor and row marks (waku_items.cpp) ---
void waku_items_begin(WAKU_WINDOW* w);
void waku_grid_begin(WAKU_WINDOW* w, const char* name);
void waku_add_item(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value2, const char* text);
void waku_add_item_ex(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value3, const char* text);
void waku_add_cell(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value2, int32_t width, int32_t height,
                   int32_t ofs_x, int32_t ofs_y);
void waku_add_cell_ex(WAKU_WINDOW* w, int32_t index, int32_t value, int32_t value2, int32_t value3, int32_t width,
                      int32_t height, int32_t ofs_x, int32_t ofs_y);
void waku_items_end(WAKU_WINDOW* w);
// A frameless window at (0, 0) without cursor for cells placed anywhere on the screen (icon rows, drop boards):
// created, laid out as a grid of the font with columns x rows of `chars` characters, at the priority, its items
// begun under the grid name. Null when no window is free.
WAKU_WINDOW* waku_cell_window(int32_t font, int32_t columns, int32_t rows, int32_t chars, int32_t priority,
                              const char* grid);
// The hit-area callback: places, shows and hides the cursor.
void waku_cursor_place(HIT_DATA* item, int32_t entered);
void waku_set_cursor_offset(WAKU_WINDOW* w, int32_t x);
void waku_cursor_image(WAKU_WINDOW* w, int32_t index);
void waku_cursor_large(WAKU_WINDOW* w);
void waku_mark_create(WAKU_WINDOW* w, int32_t width, int32_t height);
void waku_mark_update(WAKU_WINDOW* w, int32_t value);

// --- text buffer, entries, title and the surface's draw callback (waku_text.cpp) ---
void waku_text_alloc(WAKU_WINDOW* w, int32_t bytes);
void waku_text_reset(WAKU_WINDOW* w);
void waku_text_put(WAKU_WINDOW* w, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, const char* text,
                   int32_t font);
void waku_print_entry(WAKU_WINDOW* w, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                      const char* text);
void waku_print(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text);
void waku_print_color(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text);
void waku_print_left(WAKU_WINDOW* w, int32_t y, const char* text);
void waku_text_put_fit180(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text);
void waku_text_write(WAKU_WINDOW* w, const char* text);
void waku_text_newline(WAKU_WINDOW* w);
void waku_text_clear(WAKU_WINDOW* w);
void waku_set_title(WAKU_WINDOW* w, const char* text);
void waku_set_subtitle(WAKU_WINDOW* w, const char* text);
void waku_draw_title(WAKU_WINDOW* w);
void waku_text_fit_on(int32_t width);
void waku_text_fit_off();
void waku_text_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void waku_text_color_pct(int32_t blue_pct, int32_t green_pct, int32_t red_pct);
void waku_text_color_reset();
// The text surface's draw callback.
void waku_draw_text(WIN_DATA* surface);

// The building tab's pictures: the background, the rooms of the current area on the grid, the area buttons, the
// palette rows (kit, name, description, next price, count and maximum, footprint) and the list bar.
#include <algorithm>

#include "battle/scene/btl_panel.hpp"
#include "castle/room_table.hpp"
#include "castle/screens/siro_make.hpp"
#include "castle/screens/siro_make_parts.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/list_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

SIRO_MAKE& M = siro_make;

// Only the kit pictures are scaled; the other positions and sizes are fixed pixels, and those of
// the palette row count from the row's own corner.
constexpr int32_t kBgPriority = 14, kPainterPriority = 20, kPalettePriority = 20, kHighlightPriority = 33;
// Five rows of 102 make a palette 510 high, from y 68 down to 578.
constexpr int32_t kRowX = 818, kRowY = 68, kRowW = 448, kRowH = 102;
constexpr int32_t kBarX = 1260, kBarY = 108, kBarLength = 430;
constexpr int32_t kCell = 80, kGridX = 160, kGridY = 12;
// The step is 2 less than the button height, so neighbouring buttons overlap by two pixels. A
// label 32 high in a button of 46 starts 7 pixels down.
constexpr int32_t kAreaX = 4, kAreaY = 12, kAreaStep = 44, kAreaW = 145, kAreaH = 46, kAreaLabelH = 32;
constexpr int32_t kLockRow = 8; // the lock mark lies below the eight names on the area sheet
constexpr int32_t kKitX = 3, kKitY = 3, kKitBox = 80;
constexpr int32_t kNameX = 86, kNameY = 4, kNameW = 120;
constexpr int32_t kDescX = 214, kDescY[4] = {26, 42, 58, 74}, kDescW = 226;
constexpr int32_t kPriceX = 338, kPriceY = 5, kCountX = 36, kMaxX = 66, kCountY = 85;
// Squares of 17 at a pitch of 18 leave a one-pixel gap, so the cells of a footprint can be
// counted.
constexpr int32_t kFootX = 112, kFootY = 26, kFootSize = 17, kFootPitch = 18;
constexpr uint32_t kHoverColour = 0x80FFFF00;

// The order must match kImages, since one index picks both the name to load and the slot in P.tex.
enum MakeImage : int32_t { kImgBg, kImgWinBg, kImgIta, kImgGoWinChr, kImgSelOff, kImgSelOn, kImgAreaBtn, kImgCount };
constexpr const char* kImages[kImgCount] = {
    "CID_SIRO_MAKE_BG",          "CID_SIRO_MAKE_WIN_BG",     "CID_SIRO_MAKE_ITA",     "CID_GO_WIN_CHR",
    "CID_SIRO_MAKE_SEL_ACT_OFF", "CID_SIRO_MAKE_SEL_ACT_ON", "CID_SIRO_MAKE_AREA_BTN"};

// A null pointer means "not made yet": loading fills only what is null, and release puts the nulls
// back so that the tab can be opened again.
struct PARTS {
    TEX_DATA* tex[kImgCount];
    TEX_DATA* kit[kRoomTypes];
    SPR_DATA* bg;
    SPR_DATA* grid;
    SPR_DATA* areas;
    SPR_DATA* highlight[2]; // the palette row and the area button under the pointer
    WAKU_WINDOW* palette;
    WAKU_WINDOW* area_win;
    LIST_BAR bar;
} P;

// Kit pictures are loaded on first use and kept until siro_make_parts_release. Type 0 and types
// beyond the table give null, and a load that gave null is tried again on the next call.
TEX_DATA* kit(int32_t type) {
    if (type <= 0 || type >= kRoomTypes) return nullptr;
    if (!P.kit[type]) P.kit[type] = tex_load(siro_parts_cid(type));
    return P.kit[type];
}

int32_t current_area() {
    return sys_para ? sys_para[SP::OFF_CASTLE_AREA] : 0;
}

// Reads the room list at every draw, so a moved or deleted room shows without anything being
// rebuilt.
void grid_draw(SPR_DATA*) {
    for (int32_t i = 0; i < siro_room_list_count(); i++) {
        const uint8_t* r = siro_room_rec(i);
        const int32_t type = r[SIRO_ROOM::OFF_TYPE];
        if (type <= 0 || type >= kRoomTypes || r[SIRO_ROOM::OFF_AREA] != current_area()) continue;
        int32_t x = 0, y = 0;
        siro_make_cell_pos(r[SIRO_ROOM::OFF_X], r[SIRO_ROOM::OFF_Y], &x, &y);
        // The picture is stretched over the whole footprint: a room of 2 by 1 cells at column 3,
        // row 1 is drawn at (400, 92), 160 wide and 80 high.
        sprite_draw_scaled(kit(type), x, y, siro_room_width(type) * kCell, siro_room_height(type) * kCell);
    }
}

void areas_draw(SPR_DATA*) {
    TEX_DATA* names = P.tex[kImgAreaBtn];
    for (int32_t a = 0; a < kSiroAreas; a++) {
        const int32_t y = kAreaY + kAreaStep * a;
        sprite_draw_part(P.tex[a == current_area() ? kImgSelOn : kImgSelOff], 0, 0, kAreaW, kAreaH, kAreaX, y);
        sprite_draw_part(names, 0, kAreaLabelH * a, kAreaW, kAreaLabelH, kAreaX, y + (kAreaH - kAreaLabelH) / 2);
        // For a locked area the dark layer goes over the button and name first and the lock mark
        // after it, so the mark itself stays bright.
        if (siro_room_type_unlocked(a)) continue;
        sprite_draw_rect(kAreaX, y, kAreaW, kAreaH, 0, 0, 0, 128);
        sprite_draw_part(names, 0, kAreaLabelH * kLockRow, kAreaW, kAreaLabelH, kAreaX, y + (kAreaH - kAreaLabelH) / 2);
    }
}

// One palette row: the kit's picture, name and description, its next price, how many are built of how many, and
// its footprint; a kit at its maximum lies under a dark layer.
void row_draw(WIN_DATA* surface, int32_t entry, int32_t y) {
    const int32_t type = M.types[entry];
    TEX_DATA* ita = P.tex[kImgIta];
    sprite_draw_part(ita, 0, 0, kRowW, kRowH, 0, y);
    if (TEX_DATA* k = kit(type)) {
        // The longer side fills the 80-pixel box and the other keeps its proportion: a 2 by 1 kit
        // is drawn 80 by 40. The lower bound of 1 keeps the divisions from dividing by zero.
        const int32_t w = siro_room_width(type), h = siro_room_height(type), side = std::max(std::max(w, h), 1);
        sprite_draw_scaled(k, kKitX, y + kKitY, kKitBox * w / side, kKitBox * h / side);
    }
    // The name comes from the unit standing for the kit; if that unit is not found, the row goes
    // without a name.
    const uint8_t* unit = chr_get_by_id(M.ids[entry]);
    if (unit)
        font_draw_text(surface, 14, kNameX, y + kNameY, kNameW, 255, 255, 255, 255,
                       reinterpret_cast<const char*>(unit + CHR::OFF_NAME), 0);
    char lines[4][kRoomDescLine + 1];
    const int32_t used = siro_room_desc_lines(type, lines[0], lines[1], lines[2], lines[3]);
    for (int32_t i = 0; i < used; i++)
        font_draw_text(surface, 14, kDescX, y + kDescY[i], kDescW, 255, 255, 255, 255, lines[i], 0);
    btl_num_draw(siro_room_cost_next(type), kPriceX, y + kPriceY);
    btl_num_draw(siro_room_count(type), kCountX, y + kCountY);
    btl_num_draw(siro_room_max(type), kMaxX, y + kCountY);
    // One square for each cell of the footprint, so a 3 by 2 room shows three across and two down.
    for (int32_t dy = 0; dy < siro_room_height(type); dy++)
        for (int32_t dx = 0; dx < siro_room_width(type); dx++)
            sprite_draw_rect(kFootX + kFootPitch * dx, y + kFootY + kFootPitch * dy, kFootSize, kFootSize, 255, 255,
                             255, 200);
    // Has to come last, to darken everything the row has drawn.
    if (siro_room_is_max(type)) sprite_draw_rect(0, y, kRowW, kRowH, 0, 0, 0, 128);
}

// Draws at every call from the current first_row, whereas the window's cells are fixed when it is
// built; after first_row or count changes, siro_make_palette_redraw brings the two together.
void palette_draw(WIN_DATA* surface, WAKU_WINDOW*) {
    for (int32_t r = 0; r < kMakeRowsShown && M.first_row + r < M.count; r++)
        row_draw(surface, M.first_row + r, kRowH * r);
}

SPR_DATA* painter(void (*draw)(SPR_DATA*)) {
    return spr_create_drawn(kPainterPriority, draw, true);
}

// The frame is updated even when no item is under the pointer, so that it does not stay on the
// item last pointed at.
const HIT_DATA* hover(WAKU_WINDOW* w, SPR_DATA* highlight) {
    const HIT_DATA* it = w && w->hit ? hit_current_item(w->hit) : nullptr;
    slot_hover_frame(highlight, it, kHighlightPriority, kHoverColour);
    return it;
}

} // namespace

// Rooms are drawn by this formula, but siro_make_cell_at searches siro_cell_tbl, so a new origin
// or cell size has to be changed in both places.
void siro_make_cell_pos(int32_t col, int32_t row, int32_t* x, int32_t* y) {
    *x = kGridX + kCell * col;
    *y = kGridY + kCell * row;
}

// The right and bottom edges belong to the next cell, so a point on a border matches one cell
// only. Outside the grid, col and row are left untouched.
bool siro_make_cell_at(int32_t x, int32_t y, int32_t* col, int32_t* row) {
    for (const SIRO_CELL& c : siro_cell_tbl)
        if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) {
            *col = c.col, *row = c.row;
            return true;
        }
    return false;
}

void siro_make_parts_load() {
    for (int32_t i = 0; i < kImgCount; i++)
        if (!P.tex[i]) P.tex[i] = tex_load(kImages[i]);
    if (!P.bg) {
        // Needs the textures loaded above, because the cut takes its size from the picture.
        P.bg = sprite_new_cut(P.tex[kImgBg], 0, 0, picture_width(P.tex[kImgBg]), picture_height(P.tex[kImgBg]),
                              kBgPriority);
        if (P.bg) P.bg->visible = 1;
    }
    if (!P.grid) P.grid = painter(grid_draw);
    if (!P.areas) P.areas = painter(areas_draw);
    for (SPR_DATA*& h : P.highlight) slot_sprite_take(h);
    // The bar is given the addresses of first_row and count, so it works on the palette's own
    // values and not on copies.
    list_bar_source(kListRoomPalette, &M.first_row, &M.count);
}

// Windows and sprites go before the textures they show. Clearing the pointers afterwards also lets
// kit() load its pictures again.
void siro_make_parts_release() {
    list_bar_release(&P.bar);
    P.bar = LIST_BAR{};
    waku_destroy(P.palette);
    waku_destroy(P.area_win);
    P.palette = P.area_win = nullptr;
    for (SPR_DATA* s : {P.bg, P.grid, P.areas, P.highlight[0], P.highlight[1]}) spr_release(s);
    P.bg = P.grid = P.areas = P.highlight[0] = P.highlight[1] = nullptr;
    for (TEX_DATA*& t : P.tex) {
        tex_release(t);
        t = nullptr;
    }
    for (TEX_DATA*& t : P.kit) {
        tex_release(t);
        t = nullptr;
    }
}

void siro_make_palette_redraw() {
    waku_destroy(P.palette);
    WAKU_WINDOW* w = P.palette = waku_create();
    if (!w) return;
    waku_set_width(w, kRowW);
    waku_set_height(w, kRowH * kMakeRowsShown);
    waku_layout_grid(w, 14, 1, kMakeRowsShown, 0, 0, kRowW / 14);
    waku_text_alloc(w, 64);
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_pos(w, kRowX, kRowY);
    waku_set_priority(w, kPalettePriority);
    w->cursor_off = 1;
    w->draw_before = palette_draw;
    waku_items_begin(w);
    waku_grid_begin(w, "GHC");
    // The cell's value is the palette entry, not the row on screen: with first_row 3, the top row
    // carries 3 and the fifth 7. Rows past the end of a short palette get no cell.
    for (int32_t r = 0; r < kMakeRowsShown && M.first_row + r < M.count; r++)
        waku_add_cell(w, r, M.first_row + r, 1, kRowW, kRowH, 0, kRowH * r);
    waku_items_end(w);
    waku_show(w);
}

const HIT_DATA* siro_make_palette_hover() {
    return hover(P.palette, P.highlight[0]);
}

void siro_make_areas_build() {
    waku_destroy(P.area_win);
    WAKU_WINDOW* w = P.area_win = waku_cell_window(16, 1, kSiroAreas, 8, kPainterPriority + 1, "W_DROP");
    if (!w) return;
    // Positions must follow areas_draw, which paints the buttons these cells lie over. A locked
    // area keeps its cell but is marked 0 instead of 1.
    for (int32_t a = 0; a < kSiroAreas; a++)
        waku_add_cell(w, a, a, siro_room_type_unlocked(a) ? 1 : 0, kAreaW, kAreaH, kAreaX, kAreaY + kAreaStep * a);
    waku_items_end(w);
    waku_show(w);
}

const HIT_DATA* siro_make_area_hover() {
    return hover(P.area_win, P.highlight[1]);
}

// The list's source is registered in siro_make_parts_load, so that has to run first.
void siro_make_bar_create() {
    list_bar_create(&P.bar, kListRoomPalette, kBarX, kBarY, kBarLength, kMakeRowsShown);
}

void siro_make_bar_update() {
    list_bar_update(&P.bar);
}

// Gives 0 while the bar does not exist, which includes the time after release, when P.bar is
// reset.
int32_t siro_make_bar_zone() {
    return P.bar.used ? list_bar_zone(&P.bar) : 0;
}

int32_t siro_make_bar_top() {
    return P.bar.y;
}

// Divides the track evenly among the possible first rows. With 12 kits the last first row is 7, so
// offset 215 gives 215 * 8 / 430 = 4; offset 430 gives 8, which is clamped to 7. Five kits or
// fewer always give 0.
int32_t siro_make_bar_row_at(int32_t offset) {
    const int32_t last = std::max(M.count - kMakeRowsShown, 0);
    if (kBarLength <= 0) return 0;
    return std::clamp(offset * (last + 1) / kBarLength, 0, last);
}

/*
 * Draws the editor screen through pooled sprites. Fixed pictures carry a texture, while the map,
 * overlay, texture view, thumbnails and cursor carry a draw procedure that reads the current
 * document, stage tables and edit state afresh and draws through short-lived sprites on the stack.
 * An edit therefore needs no notice to the view, but the grid and mask follow their toggles
 * through mapedit_view_sync. Unit pictures are loaded by a call of their own, yet
 * mapedit_view_release frees them with the rest.
 */
#include "editor/mapedit_view.hpp"

#include <algorithm>
#include <cstring>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "editor/mapedit_cells.hpp"
#include "editor/mapedit_cursor.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_stamps.hpp"
#include "editor/mapedit_state.hpp"
#include "editor/mapedit_textures.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/map_tables.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/images/psd.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/font_text.hpp"

MAPEDIT_CURSOR mapedit_cursor;
int32_t mapedit_palette_loaded[2] = {0, 0};
const uint8_t mapedit_class_colour[4][4] = {{0, 0, 0, 0}, {0, 0, 255, 192}, {255, 255, 0, 192}, {255, 0, 0, 192}};

namespace {

// The layer-0 priorities: the stage strip's own sprite lies below at 2.
constexpr int32_t kPrioBackground = 3, kPrioViews = 5, kPrioOverlay = 7, kPrioGrid = 8, kPrioMask = 9;
constexpr int32_t kPrioThumbs = 106, kPrioCursor = 150;
constexpr int32_t kStampX = 380, kStampY = 920, kStampW = 88, kStampH = 200, kStampsShown = 8;
// Codes above this value count as enemies: they are drawn mirrored and follow the enemy layer's
// toggle. 738 itself still counts as an ally.
constexpr int32_t kCodeMirrorAbove = 738;
constexpr uint8_t kFloorColour[4][4] = {{0, 0, 0, 0}, {160, 0, 200, 110}, {255, 110, 0, 110}, {0, 220, 255, 110}};

struct ViewSprites {
    TEX_DATA *bg_tex, *zoku_tex, *masu_tex, *mask_tex, *stat_tex, *dan_masu_tex, *psd_tex;
    SPR_DATA *bg, *zoku_board, *map, *overlay, *map_grid, *map_mask, *texture, *tex_grid, *thumbs, *cursor;
};
// Any of these may be null after a failed load or creation, so each use has to allow for it.
ViewSprites v;

// Runs parallel to mapedit_enemy_codes, as ally_pics does to mapedit_ally_codes: the picture at
// index i belongs to the code at index i.
TEX_DATA* enemy_pics[kEnemyCodeCount];
TEX_DATA* ally_pics[kAllyCodeCount];

// Draws at once through a temporary sprite without a texture, so the colour alone fills the
// rectangle. Without a clip the rectangle is drawn whole.
void rect(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t rgba[4], const int32_t* clip = nullptr) {
    SPR_DATA s{};
    spr_reset(&s);
    s.r = rgba[0], s.g = rgba[1], s.b = rgba[2], s.a = rgba[3];
    s.x = x, s.y = y, s.w = w, s.h = h;
    s.clip = const_cast<int32_t*>(clip);
    spr_draw(&s);
}

// The four bars are 2 pixels thick and lie inside the rectangle, so a frame never spills over its
// neighbours. They overlap at the corners, which would show with a translucent colour.
void frame(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t rgba[4]) {
    rect(x, y, w, 2, rgba);
    rect(x, y + h - 2, w, 2, rgba);
    rect(x, y, 2, h, rgba);
    rect(x + w - 2, y, 2, h, rgba);
}

// Draws the w by h part of the texture at sx, sy, scaled to dw by dh on the screen. A null or
// unused texture draws nothing, which lets callers pass a slot without testing it.
void picture(TEX_DATA* t, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dw, int32_t dh,
             uint8_t alpha, const int32_t* clip, uint8_t mirror = 0) {
    if (!t || !t->used) return;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, t);
    s.use_origin = 0;
    s.src_x = sx, s.src_y = sy, s.src_w = w, s.src_h = h;
    s.x = x, s.y = y, s.w = dw, s.h = dh;
    s.a = alpha;
    s.mirror = mirror;
    s.clip = const_cast<int32_t*>(clip);
    spr_draw(&s);
}

// A unit picture fitted into a box, keeping its shape.
void unit_picture(TEX_DATA* t, int32_t x, int32_t y, int32_t box, uint8_t mirror, const int32_t* clip) {
    if (!t || !t->used || t->width <= 0 || t->height <= 0) return;
    // The longer side fills the box and the other shrinks with it. The result is centred across
    // and stands on the bottom edge: a 200 by 100 picture in a box of 80 becomes 80 by 40, at x +
    // 0 and y + 40.
    const int32_t side = t->width > t->height ? t->width : t->height;
    const int32_t w = t->width * box / side, h = t->height * box / side;
    picture(t, x + (box - w) / 2, y + (box - h), 0, 0, t->width, t->height, w, h, 255, clip, mirror);
}

void text(int32_t x, int32_t y, const char* s, uint8_t r, uint8_t g, uint8_t b, int32_t width, int32_t size = 14) {
    // Sizes other than 16 use the 14 set, and nothing is drawn while the set is not there.
    FONT_SET* f = size == 16 ? font_set_16 : font_set_14;
    if (f) font_draw_text_fit(f, x, y, r, g, b, size, size, 100, 100, width, s);
}

void number(int32_t x, int32_t y, int32_t value, int32_t width, const uint8_t rgb[3]) {
    char buf[32] = "";
    sjis_cat_num(buf, value, width);
    // The width counts digits, and each is allowed 14 pixels.
    text(x, y, buf, rgb[0], rgb[1], rgb[2], 14 * width);
}

// Clip rectangles hold left, top, right and bottom with the last pixel included, hence the - 1.
const int32_t kMapClip[4] = {kMapViewX, kMapViewY, kMapViewX + kMapViewW - 1, kMapViewY + kMapViewH - 1};
const int32_t kTexClip[4] = {kTexViewX, kTexViewY, kTexViewX + kTexViewW - 1, kTexViewY + kTexViewH - 1};

// The document's column shown at view column c; -1 when the scroll puts none there.
int32_t column_in_view(int32_t c) {
    // Added in 64 bits so that an extreme scroll value cannot overflow before the range test.
    const int64_t column = int64_t{edit_scroll} + c;
    return column >= 0 && column < static_cast<int64_t>(MAPDOC::COLUMNS) ? static_cast<int32_t>(column) : -1;
}

bool layer_drawn(int32_t layer) {
    if (!edit_layer_shown[layer]) return false;
    // In single-layer mode the current layer still needs its own shown flag, so hiding it leaves
    // the map without pieces.
    return !edit_layer_single || layer == mapedit_layer();
}

// The map view: the bottom-layer background, then the pieces of every shown layer, bottom to top.
void draw_map(SPR_DATA*) {
    const uint8_t* doc = mapedit_doc();
    if (!doc) return;
    const int32_t bg = plat::rd_i32(doc, MAPDOC::OFF_BACKGROUND);
    // The number comes from the document, so it is checked against the slot table before it is
    // used as an index.
    if (bg > 0 && bg < kMapTexNumbers && mapedit_tex[bg]) {
        TEX_DATA* t = mapedit_tex[bg];
        picture(t, kMapViewX, kMapViewY, 0, 0, t->width, t->height, t->width, t->height, 255, kMapClip);
    }
    for (int32_t layer = 0; layer < static_cast<int32_t>(MAPDOC::LAYERS); layer++) {
        if (!layer_drawn(layer)) continue;
        for (int32_t c = 0; c < 16; c++) {
            const int32_t column = column_in_view(c);
            if (column < 0) continue;
            for (int32_t row = 0; row < static_cast<int32_t>(MAPDOC::ROWS); row++)
                for (int32_t sub = 0; sub < 16; sub++) {
                    // Each 80-pixel cell holds 16 pieces of 20 pixels, four to a row. For column
                    // 3, row 2, sub 6 this gives mx = 240 + 40 = 280 and my = 160 + 20 = 180.
                    // These are document pixels; the screen position below uses the view column c
                    // instead, so the scroll drops out.
                    const int32_t mx = column * 80 + sub % 4 * 20, my = row * 80 + sub / 4 * 20;
                    const uint32_t at = MAPDOC::piece(mx, my, layer);
                    // A piece is read as five 16-bit values: texture number at 0, source x at 2,
                    // source y at 4, width at 6 and height at 8. Texture 0 marks an empty
                    // sub-cell.
                    const int32_t tex = plat::rd_u16(doc, at);
                    if (tex == 0 || tex >= kMapTexNumbers || !mapedit_tex[tex]) continue;
                    // A piece covers its own sub-cell, whatever size its record gives.
                    const int32_t w = std::min<int32_t>(plat::rd_u16(doc, at + 6), MAPDOC::CELL_PX);
                    const int32_t h = std::min<int32_t>(plat::rd_u16(doc, at + 8), MAPDOC::CELL_PX);
                    picture(mapedit_tex[tex], kMapViewX + c * 80 + sub % 4 * 20, kMapViewY + my,
                            plat::rd_u16(doc, at + 2), plat::rd_u16(doc, at + 4), w, h, w, h, 255, kMapClip);
                }
        }
    }
}

// Searches the current stage's 16 by 10 placements and stops at the first match. The palette asks
// this for every entry it draws.
bool code_placed(int32_t code) {
    for (int32_t c = 0; c < 16; c++)
        for (int32_t r = 0; r < 10; r++)
            if (map_haiti_at(edit_stage, c, r) == code) return true;
    return false;
}

// Over the map: floors, placements, terrain classes, the limit line and the numbers.
void draw_overlay(SPR_DATA*) {
    const uint8_t* doc = mapedit_doc();
    if (!doc) return;
    for (int32_t c = 0; c < 16; c++) {
        const int32_t column = column_in_view(c);
        if (column < 0) continue;
        for (int32_t r = 0; r < 10; r++) {
            // Floors belong to the document and are read at the scrolled column. Values outside 1
            // to 3 have no colour and are passed over.
            const uint8_t floor = doc[MAPDOC::floor_byte(static_cast<uint32_t>(column), static_cast<uint32_t>(r))];
            if (floor > 0 && floor < 4) rect(kMapViewX + c * 80, kMapViewY + r * 80, 80, 80, kFloorColour[floor]);
        }
    }
    // Terrain classes and placements are read for stage columns 0 to 15 only, so this loop walks
    // those columns and works out where each falls in the view. With a scroll of 5, column 5 lands
    // at view column 0, and columns 0 to 4 are skipped.
    for (int32_t column = 0; column < 16; column++) {
        const int32_t c = column - edit_scroll;
        if (c < 0 || c >= 16) continue;
        for (int32_t r = 0; r < 10; r++) {
            const int32_t x = kMapViewX + c * 80, y = kMapViewY + r * 80;
            if (edit_attr_overlay) {
                // The mask keeps the class within the four rows of the colour table.
                const uint8_t cls = map_zoku_get(column, r) & 3;
                if (cls) rect(x, y, 80, 80, mapedit_class_colour[cls]);
            }
            const int32_t code = map_haiti_at(edit_stage, column, r);
            if (code == 0) continue;
            const bool enemy = code > kCodeMirrorAbove;
            if (!edit_layer_shown[enemy ? kLayerEnemies : kLayerAllies]) continue;
            // A code without a picture is shown as its number, so the placement stays visible.
            TEX_DATA* pic = mapedit_code_picture(code);
            if (pic)
                unit_picture(pic, x, y, 80, enemy ? 1 : 0, kMapClip);
            else
                number(x + 4, y + 60, code, 3, enemy ? kFloorColour[2] : kFloorColour[3]);
        }
    }
    // The last column reached is the document's move value plus the 15 further columns of a
    // 16-column view. A move value of 4 gives column 19; with a scroll of 10 the line ends at the
    // right edge of view column 9, 800 pixels into the map. The sum is taken in 64 bits because
    // the value comes straight from the document.
    const int64_t limit = int64_t{plat::rd_i32(doc, MAPDOC::OFF_MOVE)} + 15;
    if (limit >= edit_scroll && limit < int64_t{edit_scroll} + 16) {
        static const uint8_t red[4] = {255, 0, 0, 192};
        const int32_t right = kMapViewX + static_cast<int32_t>(limit - edit_scroll + 1) * 80;
        rect(right - 10, kMapViewY - 20, 10, 840, red);
        text(right - 10 - 30 - 5 * 14, kMapViewY - 18, "限界ライン", 255, 255, 255, 5 * 14);
    }
    static const uint8_t numbers[3] = {192, 192, 255};
    for (int32_t c = 0; c < 16; c++) number(kMapViewX + c * 80 + 2, kMapViewY + 2, edit_scroll + c, 3, numbers);
    // Starts at row 1, since row 0 would write over the first column's number in the same corner.
    for (int32_t r = 1; r < 10; r++) number(kMapViewX + 2, kMapViewY + r * 80 + 2, r, 1, numbers);
}

void draw_palette(int32_t which) {
    const uint16_t* codes = which == 0 ? mapedit_enemy_codes : mapedit_ally_codes;
    const int32_t count = which == 0 ? kEnemyCodeCount : kAllyCodeCount;
    // The palette scrolls by whole rows, so the first entry is the row times the number of
    // columns. Twelve rows are shown, and the loop ends early where the code table does.
    const int32_t first = edit_palette_row[which] * kPaletteColumns;
    for (int32_t i = 0; i < kPaletteColumns * 12; i++) {
        const int32_t at = first + i;
        if (at < 0 || at >= count) break;
        const int32_t x = kTexViewX + i % kPaletteColumns * 80, y = kTexViewY + i / kPaletteColumns * 80;
        static const uint8_t cell[4] = {24, 32, 56, 255};
        rect(x + 1, y + 1, 78, 78, cell);
        unit_picture(mapedit_code_picture(codes[at]), x + 8, y + 4, 56, which == 0 ? 1 : 0, kTexClip);
        const uint8_t* kind = kind_data_at(codes[at]);
        if (kind) {
            // One byte longer than the name field and zeroed, so a name that fills the field still
            // ends in a zero.
            char name[KIND::NAME_LEN + 1] = {};
            std::memcpy(name, kind + KIND::OFF_NAME, KIND::NAME_LEN);
            text(x + 2, y + 62, name, 255, 255, 255, 76);
        }
        // The corner mark tells whether the code stands anywhere on the current stage.
        if (code_placed(codes[at]))
            text(x + 62, y + 2, "Ｏ", 255, 255, 0, 14);
        else
            text(x + 62, y + 2, "Ｘ", 160, 160, 160, 14);
    }
}

// The chosen texture from the scroll, with the marks (tool 1) or the terrain classes (tool 5) of its blocks.
void draw_texture_view(SPR_DATA*) {
    // In the two unit modes the same screen area serves as a palette, and the chosen texture is
    // not drawn.
    if (edit_mode == kModeEnemies || edit_mode == kModeAllies) {
        draw_palette(edit_mode == kModeEnemies ? 0 : 1);
        return;
    }
    // edit_texture is a place in the list of loaded textures, not a texture number; the number is
    // needed for both the slot and the atlas.
    const int32_t n = mapedit_tex_number(edit_texture);
    TEX_DATA* t = n ? mapedit_tex[n] : nullptr;
    if (!t) return;
    const int32_t sx = edit_tex_scroll_x * 80, sy = edit_tex_scroll_y * 80;
    // The part shown shrinks near the texture's edge: a texture 1000 wide scrolled by 5 steps has
    // 600 pixels left, and no more than that is drawn. Scrolled beyond its end nothing is left,
    // and the function returns below.
    const int32_t w = t->width - sx < kTexViewW ? t->width - sx : kTexViewW;
    const int32_t h = t->height - sy < kTexViewH ? t->height - sy : kTexViewH;
    if (w <= 0 || h <= 0) return;
    picture(t, kTexViewX, kTexViewY, sx, sy, w, h, w, h, 255, kTexClip);
    if (edit_tool != kToolPriority && edit_tool != kToolAttribute) return;
    static const uint8_t mark[4] = {255, 0, 255, 110};
    for (int32_t by = 0; by < h; by += MAPZOKU::BLOCK_PX)
        for (int32_t bx = 0; bx < w; bx += MAPZOKU::BLOCK_PX) {
            // The atlas is asked in texture pixels, so the scroll offset is added here but not to
            // the screen position.
            const uint8_t b = mapedit_zoku_get(n, sx + bx, sy + by);
            if (edit_tool == kToolPriority && (b & MAPZOKU::MARK))
                rect(kTexViewX + bx, kTexViewY + by, 20, 20, mark, kTexClip);
            // Class 0 has no colour, and classes from 4 up would lie outside the colour table.
            if (edit_tool == kToolAttribute && (b & MAPZOKU::CLASS_MASK) && (b & MAPZOKU::CLASS_MASK) < 4)
                rect(kTexViewX + bx, kTexViewY + by, 20, 20, mapedit_class_colour[b & MAPZOKU::CLASS_MASK], kTexClip);
        }
}

// What a stamp looks like in a box (its thumbnail, or the preview at the cursor).
void draw_stamp(const uint8_t* e, int32_t x, int32_t y, int32_t box_w, int32_t box_h, uint8_t alpha, bool fit,
                const int32_t* clip) {
    const uint32_t kind = plat::rd_u32(e, STAMP::OFF_KIND);
    const int32_t w = plat::rd_i32(e, STAMP::OFF_W), h = plat::rd_i32(e, STAMP::OFF_H);
    if (kind == STAMP::KIND_PIECE) {
        const int32_t n = plat::rd_i32(e, STAMP::OFF_TEXTURE);
        if (n <= 0 || n >= kMapTexNumbers || w <= 0 || h <= 0) return;
        int32_t dw = w, dh = h;
        // A piece is only ever shrunk, by whichever side exceeds the box more. 200 by 100 in the
        // 84 by 174 thumbnail box compares 34800 with 8400, so the width rules: dh becomes 100 *
        // 84 / 200 = 42 and dw 84. The smaller side has to be computed first, while the other
        // still holds its old value.
        if (fit && (dw > box_w || dh > box_h)) {
            if (dw * box_h > dh * box_w)
                dh = dh * box_w / dw, dw = box_w;
            else
                dw = dw * box_h / dh, dh = box_h;
        }
        picture(mapedit_tex[n], x, y, plat::rd_i32(e, STAMP::OFF_SRC_X), plat::rd_i32(e, STAMP::OFF_SRC_Y), w, h, dw,
                dh, alpha, clip);
    } else if (kind == STAMP::KIND_AREA) {
        static const uint8_t area[4] = {120, 200, 255, 255};
        frame(x, y, fit ? box_w : w, fit ? box_h : h, area);
        text(x + 4, y + 4, "エリア", 255, 255, 255, box_w - 8);
    } else {
        // Any other kind is taken as a unit placement, drawn no larger than one 80-pixel cell.
        const int32_t code = plat::rd_i32(e, STAMP::OFF_CODE);
        unit_picture(mapedit_code_picture(code), x, y, box_w < 80 ? box_w : 80, code > kCodeMirrorAbove ? 1 : 0, clip);
    }
}

void draw_thumbs(SPR_DATA*) {
    static const uint8_t current[4] = {255, 255, 0, 255};
    for (int32_t i = 0; i < kStampsShown; i++) {
        const int32_t x = kStampX + kStampW * i, y = kStampY;
        const uint8_t* e = mapedit_stamps[i];
        // An unused slot stays empty but can still be the current one and get the frame below.
        if (plat::rd_u32(e, STAMP::OFF_USED))
            draw_stamp(e, x + 2, y + 22, kStampW - 4, kStampH - 26, 255, true, nullptr);
        if (i == mapedit_stamp_cur) frame(x, y, kStampW, kStampH, current);
    }
}

void draw_cursor(SPR_DATA*) {
    const MAPEDIT_CURSOR& c = mapedit_cursor;
    if (c.area == kAreaNone) return;
    const uint8_t* e = mapedit_stamp_current();
    // The preview shows the stamp unscaled and half transparent. Without a current stamp the plain
    // rectangle is drawn instead.
    if (c.preview && e) {
        draw_stamp(e, c.x, c.y, c.w, c.h, 160, false, kMapClip);
        return;
    }
    static const uint8_t colour[4] = {255, 255, 128, 160};
    rect(c.x, c.y, c.w, c.h, colour, c.area == kAreaMap ? kMapClip : kTexClip);
}

// Makes a sprite whose content comes from the given procedure. Null when the pool gives no sprite.
SPR_DATA* sprite(int32_t priority, void (*proc)(SPR_DATA*)) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    s->priority = priority;
    s->visible = 1;
    s->draw_proc = proc;
    return s;
}

SPR_DATA* picture_sprite(TEX_DATA* t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t priority) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    spr_setup(s, t, x, y, 0, 0, w, h, priority);
    // Without a texture the sprite exists but stays hidden.
    s->visible = t ? 1 : 0;
    return s;
}

TEX_DATA* psd_texture() {
    uint8_t* tga = psd_test_load();
    if (!tga) return nullptr;
    // A TGA header takes 18 bytes, with the width at 12 and the height at 14, and the pixels here
    // take 4 bytes each: 100 by 50 gives 18 + 20000 = 20018. The cast keeps the product unsigned,
    // since two large 16-bit sides would overflow an int.
    const uint32_t size = 18 + uint32_t{plat::rd_u16(tga, 12)} * plat::rd_u16(tga, 14) * 4;
    TEX_DATA* t = tex_create_from_memory(tga, size);
    // The file image belongs to this function and is freed whether or not a texture came of it.
    mem_free(tga);
    return t;
}

// Takes the pointer by reference and nulls it, so the caller is not left with a dangling sprite.
void release(SPR_DATA*& s) {
    spr_release(s);
    s = nullptr;
}

void release(TEX_DATA*& t) {
    tex_release(t);
    t = nullptr;
}

} // namespace

void mapedit_code_pictures_load() {
    for (int32_t i = 0; i < kEnemyCodeCount; i++) {
        // The old picture goes first, so the load can be repeated without leaking.
        tex_release(enemy_pics[i]);
        enemy_pics[i] = tex_load(chr_cid_sd(mapedit_enemy_codes[i]));
    }
    for (int32_t i = 0; i < kAllyCodeCount; i++) {
        tex_release(ally_pics[i]);
        ally_pics[i] = tex_load(chr_cid_sd(mapedit_ally_codes[i]));
    }
    // These count the codes of each table, including codes whose picture did not load.
    mapedit_palette_loaded[0] = kEnemyCodeCount;
    mapedit_palette_loaded[1] = kAllyCodeCount;
}

TEX_DATA* mapedit_code_picture(int32_t code) {
    // The enemy table is searched first, so a code found in both tables gets the enemy picture.
    for (int32_t i = 0; i < kEnemyCodeCount; i++)
        if (mapedit_enemy_codes[i] == code) return enemy_pics[i];
    for (int32_t i = 0; i < kAllyCodeCount; i++)
        if (mapedit_ally_codes[i] == code) return ally_pics[i];
    return nullptr;
}

void mapedit_view_create() {
    // Textures come before the sprites, which take their pointers and sizes from them.
    v.bg_tex = tex_load("CID_VB_EDIT_TEST");
    v.zoku_tex = tex_load("CID_VB_EDIT_ZOKU_ITA");
    v.masu_tex = tex_load("CID_EDIT_MAP_MASU");
    v.mask_tex = tex_load("CID_VB_EDIT_MAP_MASK");
    v.stat_tex = tex_load("CID_DAN_STAT_TEST");
    v.dan_masu_tex = tex_load("CID_DAN_MASU_TEST");
    v.psd_tex = psd_texture();
    v.bg = picture_sprite(v.bg_tex, 0, 0, v.bg_tex ? v.bg_tex->width : 0, v.bg_tex ? v.bg_tex->height : 0,
                          kPrioBackground);
    // The terrain-class buttons stand on the attribute board.
    v.zoku_board = picture_sprite(v.zoku_tex, 820, 48, v.zoku_tex ? v.zoku_tex->width : 0,
                                  v.zoku_tex ? v.zoku_tex->height : 0, kPrioBackground + 1);
    v.map = sprite(kPrioViews, draw_map);
    v.overlay = sprite(kPrioOverlay, draw_overlay);
    v.map_grid = picture_sprite(v.masu_tex, kMapViewX, kMapViewY, kMapViewW, kMapViewH, kPrioGrid);
    v.map_mask = picture_sprite(v.mask_tex, kMapViewX, kMapViewY, kMapViewW, kMapViewH, kPrioMask);
    v.texture = sprite(kPrioViews, draw_texture_view);
    v.tex_grid = picture_sprite(v.masu_tex, kTexViewX, kTexViewY, kTexViewW, kTexViewH, kPrioGrid);
    v.thumbs = sprite(kPrioThumbs, draw_thumbs);
    v.cursor = sprite(kPrioCursor, draw_cursor);
    // A zeroed cursor has area 0, so nothing is drawn for it until the loop sets one.
    std::memset(&mapedit_cursor, 0, sizeof(mapedit_cursor));
    // picture_sprite has just shown the grids and the mask wherever their textures loaded; this
    // applies the toggles to them.
    mapedit_view_sync();
}

void mapedit_view_sync() {
    // A toggle alone is not enough: without its texture the sprite stays hidden.
    if (v.map_grid) v.map_grid->visible = edit_grid && v.masu_tex ? 1 : 0;
    if (v.tex_grid) v.tex_grid->visible = edit_grid && v.masu_tex ? 1 : 0;
    if (v.map_mask) v.map_mask->visible = edit_game_range && v.mask_tex ? 1 : 0;
}

void mapedit_view_release() {
    // Sprites go before the textures they point to, so none is left holding a freed texture.
    for (SPR_DATA** s : {&v.bg, &v.zoku_board, &v.map, &v.overlay, &v.map_grid, &v.map_mask, &v.texture, &v.tex_grid,
                         &v.thumbs, &v.cursor})
        release(*s);
    for (TEX_DATA** t : {&v.bg_tex, &v.zoku_tex, &v.masu_tex, &v.mask_tex, &v.stat_tex, &v.dan_masu_tex, &v.psd_tex})
        release(*t);
    for (TEX_DATA*& t : enemy_pics) release(t);
    for (TEX_DATA*& t : ally_pics) release(t);
    mapedit_palette_loaded[0] = mapedit_palette_loaded[1] = 0;
}

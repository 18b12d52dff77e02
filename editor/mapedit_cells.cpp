/*
 * Applies the editor's tools to two stores: the current map document, made of piece records by
 * position and layer plus a floor byte per tile, and the texture atlas, with one byte per block.
 * Rectangle tools break their area into grid steps and handle each point separately, so parts that
 * fall outside are dropped while the rest is still done. Stamps are dispatched by kind to an area
 * copy, a stage code or a run of piece writes. The current layer, terrain class and floor value
 * come from the shared editor state.
 */
#include "editor/mapedit_cells.hpp"

#include "editor/mapedit_files.hpp"
#include "editor/mapedit_stamps.hpp"
#include "editor/mapedit_state.hpp"
#include "platform/bytes.hpp"
#include "quest/map_tables.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Layer 18 still has piece records and can be written through mapedit_cell_write; it is only
// refused as a stamp target.
constexpr int32_t kTopLayer = 18; // "最上" takes no stamps
constexpr int32_t kPictureLayers = static_cast<int32_t>(MAPDOC::LAYERS);

bool on_map(int32_t x, int32_t y) {
    return x >= 0 && x < MAPDOC::MAP_W && y >= 0 && y < MAPDOC::MAP_H;
}

bool on_texture(int32_t texture, int32_t x, int32_t y) {
    return texture >= 0 && texture < static_cast<int32_t>(MAPZOKU::TEXTURES) && x >= 0 && x < MAPZOKU::TEXTURE_PX &&
           y >= 0 && y < MAPZOKU::TEXTURE_PX;
}

// Blocks are stored by texture, then row, then column. For texture 2 at x 45, y 130 with 20-pixel
// blocks, the column is 2 and the row 6, giving (2 * BLOCKS + 6) * BLOCKS + 2. Pixels are clamped,
// but the texture number is not, so callers must check it first.
uint32_t atlas_index(int32_t texture, int32_t x, int32_t y) {
    x = x < 0 ? 0 : x >= MAPZOKU::TEXTURE_PX ? MAPZOKU::TEXTURE_PX - 1 : x;
    y = y < 0 ? 0 : y >= MAPZOKU::TEXTURE_PX ? MAPZOKU::TEXTURE_PX - 1 : y;
    return (static_cast<uint32_t>(texture) * MAPZOKU::BLOCKS + static_cast<uint32_t>(y / MAPZOKU::BLOCK_PX)) *
               MAPZOKU::BLOCKS +
           static_cast<uint32_t>(x / MAPZOKU::BLOCK_PX);
}

// Calls f(px, py) at each point of the rectangle, `step` pixels apart from its corner.
template <typename F> void each_step(int32_t x, int32_t y, int32_t width, int32_t height, int32_t step, F f) {
    // A partial last step still counts: width 50 with step 20 visits 0, 20 and 40. A width or
    // height of 0 or less visits nothing. The step must be positive or the loop would not end.
    for (int32_t dy = 0; dy < height; dy += step)
        for (int32_t dx = 0; dx < width; dx += step) f(x + dx, y + dy);
}

void toggle_mark(int32_t texture, int32_t x, int32_t y) {
    // XOR flips the mark and leaves the other bits alone, so a second call on the same block
    // undoes the first.
    if (on_texture(texture, x, y)) mapedit_atlas[atlas_index(texture, x, y)] ^= MAPZOKU::MARK;
}

// Copies the records of every picture layer, whichever layer is current. The copy is addressed
// with the same piece offsets as the document, so it must have the document's layout.
void stamp_area(const uint8_t* e, const uint8_t* copy, int32_t x, int32_t y) {
    uint8_t* doc = mapedit_doc();
    if (!copy || !doc) return;
    const int32_t sx = plat::rd_i32(e, STAMP::OFF_SRC_X), sy = plat::rd_i32(e, STAMP::OFF_SRC_Y);
    const int32_t w = plat::rd_i32(e, STAMP::OFF_W), h = plat::rd_i32(e, STAMP::OFF_H);
    for (int32_t layer = 0; layer < kPictureLayers; layer++)
        each_step(0, 0, w, h, MAPDOC::CELL_PX, [&](int32_t dx, int32_t dy) {
            // Both ends stay on the map: the rest of the area is cut off.
            if (!on_map(sx + dx, sy + dy) || !on_map(x + dx, y + dy)) return;
            const uint32_t from = MAPDOC::piece(sx + dx, sy + dy, layer), to = MAPDOC::piece(x + dx, y + dy, layer);
            for (uint32_t b = 0; b < MAPDOC::PIECE_SIZE; b++) doc[to + b] = copy[from + b];
        });
}

void stamp_code(const uint8_t* e, int32_t x, int32_t y) {
    // Has to precede the division, which rounds towards zero: -5 / 80 would give column 0 instead
    // of a place off the map.
    if (x < 0 || y < 0) return;
    const int32_t column = x / MAPDOC::TILE_PX, row = y / MAPDOC::TILE_PX;
    if (row < 1 || row > 7) return; // the battle rows only
    map_haiti_set(column, row, static_cast<uint16_t>(plat::rd_u32(e, STAMP::OFF_CODE)));
}

// Splits the stamp into one record per small cell, moving the source along with the target. A 60 x
// 40 stamp with 20-pixel cells writes six records; those off the map are refused one by one by
// mapedit_cell_write.
void stamp_piece(const uint8_t* e, int32_t x, int32_t y) {
    const int32_t tex = plat::rd_i32(e, STAMP::OFF_TEXTURE);
    const int32_t sx = plat::rd_i32(e, STAMP::OFF_SRC_X), sy = plat::rd_i32(e, STAMP::OFF_SRC_Y);
    const int32_t w = plat::rd_i32(e, STAMP::OFF_W), h = plat::rd_i32(e, STAMP::OFF_H);
    each_step(0, 0, w, h, MAPDOC::CELL_PX, [&](int32_t dx, int32_t dy) {
        mapedit_cell_write(x + dx, y + dy, tex, sx + dx, sy + dy, MAPDOC::CELL_PX, MAPDOC::CELL_PX);
    });
}

} // namespace

// The record is five 16-bit words: texture, source x, source y, width and height. Larger values
// are cut to 16 bits, and an existing record is overwritten.
bool mapedit_cell_write(int32_t x, int32_t y, int32_t texture, int32_t src_x, int32_t src_y, int32_t width,
                        int32_t height) {
    uint8_t* doc = mapedit_doc();
    const int32_t layer = mapedit_layer();
    // Layers 19-21 have no records: their place is the next row's.
    if (!doc || !on_map(x, y) || layer < 0 || layer >= kPictureLayers) return false;
    const uint32_t at = MAPDOC::piece(x, y, layer);
    plat::wr_u16(doc, at, static_cast<uint16_t>(texture));
    plat::wr_u16(doc, at + 2, static_cast<uint16_t>(src_x));
    plat::wr_u16(doc, at + 4, static_cast<uint16_t>(src_y));
    plat::wr_u16(doc, at + 6, static_cast<uint16_t>(width));
    plat::wr_u16(doc, at + 8, static_cast<uint16_t>(height));
    return true;
}

bool mapedit_layer_takes_stamps() {
    const int32_t layer = mapedit_layer();
    return layer >= 0 && layer < kTopLayer;
}

void mapedit_cell_op(int32_t x, int32_t y, int32_t stamp) {
    // The layer is tested first, so a layer that takes no stamps sounds the refusal even for an
    // empty stamp. A bad stamp number or an unused stamp is passed over in silence.
    if (!mapedit_layer_takes_stamps()) {
        se_play(SEID_SYS_ERR);
        return;
    }
    if (stamp < 0 || stamp >= static_cast<int32_t>(STAMP::COUNT)) return;
    const uint8_t* e = mapedit_stamps[stamp];
    if (plat::rd_u32(e, STAMP::OFF_USED) == 0) return;
    switch (plat::rd_u32(e, STAMP::OFF_KIND)) {
    case STAMP::KIND_AREA:
        stamp_area(e, mapedit_stamp_copies[stamp], x, y);
        break;
    case STAMP::KIND_ENEMY:
    // Both kinds share one path because the code stored in the stamp is what gets written to the
    // stage cell.
    case STAMP::KIND_ALLY:
        stamp_code(e, x, y);
        break;
    case STAMP::KIND_PIECE:
        stamp_piece(e, x, y);
        break;
    default:
        break;
    }
}

uint8_t mapedit_zoku_get(int32_t texture, int32_t x, int32_t y) {
    // Needed here because atlas_index clamps the pixel but trusts the texture number.
    if (texture < 0 || texture >= static_cast<int32_t>(MAPZOKU::TEXTURES)) return 0;
    return mapedit_atlas[atlas_index(texture, x, y)];
}

int32_t mapedit_zoku_class(int32_t texture, int32_t x, int32_t y) {
    return mapedit_zoku_get(texture, x, y) & MAPZOKU::CLASS_MASK;
}

void mapedit_brush_zoku(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    each_step(x, y, width, height, MAPZOKU::BLOCK_PX, [&](int32_t px, int32_t py) { toggle_mark(texture, px, py); });
}

void mapedit_zoku_rect(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    const uint8_t cls = static_cast<uint8_t>(edit_class) & MAPZOKU::CLASS_MASK;
    each_step(x, y, width, height, MAPZOKU::BLOCK_PX, [&](int32_t px, int32_t py) {
        if (!on_texture(texture, px, py)) return;
        uint8_t& b = mapedit_atlas[atlas_index(texture, px, py)];
        // Decided block by block, so a rectangle over mixed blocks clears those that already hold
        // the class and sets the rest. With current class 0 every block in it is cleared.
        const uint8_t now = (b & MAPZOKU::CLASS_MASK) == cls ? 0 : cls;
        b = static_cast<uint8_t>((b & ~MAPZOKU::CLASS_MASK) | now);
    });
}

void mapedit_mark_piece(int32_t x, int32_t y) {
    const uint8_t* doc = mapedit_doc();
    const int32_t layer = mapedit_layer();
    if (!doc || !on_map(x, y) || layer < 0 || layer >= kPictureLayers) return;
    const uint32_t at = MAPDOC::piece(x, y, layer);
    const int32_t tex = plat::rd_u16(doc, at);
    // Texture 0 is treated as no piece. The block flipped is the one holding the record's source
    // corner, whatever the recorded width and height.
    if (tex != 0) toggle_mark(tex, plat::rd_u16(doc, at + 2), plat::rd_u16(doc, at + 4));
}

// Flips once per sub-cell, so a source block shown by two sub-cells of the rectangle ends as it
// began.
void mapedit_mark_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    each_step(x, y, width, height, MAPDOC::CELL_PX, [](int32_t px, int32_t py) { mapedit_mark_piece(px, py); });
}

void mapedit_cell_class_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    each_step(x, y, width, height, MAPDOC::TILE_PX, [](int32_t px, int32_t py) {
        // Negative pixels are left out before dividing, since those just off the edge would round
        // to cell 0.
        if (px >= 0 && py >= 0) map_zoku_toggle(px / MAPDOC::TILE_PX, py / MAPDOC::TILE_PX);
    });
}

void mapedit_tile_flag_toggle(int32_t x, int32_t y) {
    uint8_t* doc = mapedit_doc();
    if (!doc || !on_map(x, y)) return;
    uint8_t& b =
        doc[MAPDOC::floor_byte(static_cast<uint32_t>(x / MAPDOC::TILE_PX), static_cast<uint32_t>(y / MAPDOC::TILE_PX))];
    const uint8_t floor = static_cast<uint8_t>(edit_floor);
    // Compared as a whole byte: setting the value a tile already holds clears it, and any other
    // value is replaced.
    b = b == floor ? 0 : floor;
}

void mapedit_tile_flag_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    each_step(x, y, width, height, MAPDOC::TILE_PX, [](int32_t px, int32_t py) { mapedit_tile_flag_toggle(px, py); });
}

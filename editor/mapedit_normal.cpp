/*
 * Turns the current document into a derived block: the header, the counted objects and a table of
 * used textures, plus one record per tile. A tile record takes the row group, one run of piece
 * references split into under and over parts, and a terrain class. The block is allocated by the
 * first build and reused until the release; the class lookup reads just the document passed to it,
 * so it works without the block.
 */
#include "editor/mapedit_normal.hpp"

#include <cstring>

#include "editor/mapedit_cells.hpp"
#include "editor/mapedit_files.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"

uint8_t* mapedit_normal = nullptr;

namespace {

struct Piece {
    int32_t texture, src_x, src_y;
};

Piece piece_at(const uint8_t* doc, uint32_t column, uint32_t row, uint32_t layer, uint32_t sub) {
    const uint32_t at = MAPDOC::OFF_COLUMNS + MAPDOC::COLUMN_SIZE * column +
                        MAPDOC::PIECE_SIZE * (MAPDOC::SUBCELLS * (MAPDOC::LAYERS * row + layer) + sub);
    return {plat::rd_u16(doc, at), plat::rd_u16(doc, at + 2), plat::rd_u16(doc, at + 4)};
}

// Marked pieces of the tile's lower two sub-cell rows are drawn over the units; the rest under them.
bool drawn_over(const Piece& p, uint32_t sub) {
    // Sub-cells count row by row, four to a row: 7 / 4 is 1 and stays under, 8 / 4 is 2 and can go
    // over.
    return sub / 4 >= 2 && (mapedit_zoku_get(p.texture, p.src_x, p.src_y) & MAPZOKU::MARK) != 0;
}

// A class only counts when its pieces stand in the tile: three down one column, something on the bottom row, or
// all four middle sub-cells.
bool class_fills(const bool mask[16]) {
    for (int c = 0; c < 4; c++)
        if (mask[c] + mask[4 + c] + mask[8 + c] + mask[12 + c] >= 3) return true;
    if (mask[12] || mask[13] || mask[14] || mask[15]) return true;
    return mask[5] && mask[6] && mask[9] && mask[10];
}

void build_tile(const uint8_t* doc, uint8_t* out, uint32_t column, uint32_t row, uint8_t* used) {
    uint8_t* t = out + NORMAL::tile(column, row);
    std::memcpy(t + NORMAL::TILE_ROW_GROUP, doc + MAPDOC::row_group(column, row), MAPDOC::ROW_GROUP);
    uint32_t n = 0;
    // n runs on across both passes, so the references form one run: first the TILE_UNDER entries,
    // then the TILE_OVER ones.
    for (int pass = 0; pass < 2; pass++) {
        uint32_t count = 0;
        for (uint32_t layer = 0; layer < MAPDOC::LAYERS; layer++)
            for (uint32_t sub = 0; sub < MAPDOC::SUBCELLS; sub++) {
                const Piece p = piece_at(doc, column, row, layer, sub);
                if (p.texture == 0 || drawn_over(p, sub) != (pass == 1)) continue;
                // Marked before the capacity check, so a piece that finds no reference slot still
                // counts its texture as used.
                if (p.texture < 256) used[p.texture] = 1;
                if (n >= NORMAL::TILE_REF_COUNT) continue;
                plat::wr_u16(t, NORMAL::TILE_REFS + 2 * n++, static_cast<uint16_t>(layer * MAPDOC::SUBCELLS + sub));
                count++;
            }
        t[pass == 0 ? NORMAL::TILE_UNDER : NORMAL::TILE_OVER] = static_cast<uint8_t>(count);
    }
    t[NORMAL::TILE_CLASS] = static_cast<uint8_t>(mapedit_normal_class(doc, column, row));
}

} // namespace

int32_t mapedit_normal_class(const uint8_t* doc, uint32_t column, uint32_t row) {
    const uint8_t own = doc[MAPDOC::row_group(column, row) + MAPDOC::NORMAL_BYTE];
    if (own != 0) return own;
    int32_t best = 0;
    bool mask[16] = {};
    // The highest class must be known before its sub-cells can be marked. With class 2 in sub-cell
    // 0 and class 5 in sub-cell 12, the second pass marks only 12, which is on the bottom row, so
    // the result is 5.
    for (int pass = 0; pass < 2; pass++)
        for (uint32_t layer = 0; layer < MAPDOC::LAYERS; layer++)
            for (uint32_t sub = 0; sub < MAPDOC::SUBCELLS; sub++) {
                const Piece p = piece_at(doc, column, row, layer, sub);
                if (p.texture == 0 || drawn_over(p, sub)) continue;
                const int32_t cls = mapedit_zoku_class(p.texture, p.src_x, p.src_y);
                if (pass == 0 && cls > best) best = cls;
                if (pass == 1 && best != 0 && cls == best) mask[sub] = true;
            }
    // A best class that fails the test gives 0; there is no fall back to the next lower class.
    return best != 0 && class_fills(mask) ? best : 0;
}

void mapedit_normal_build() {
    const uint8_t* doc = mapedit_doc();
    if (!doc) return;
    if (!mapedit_normal) mapedit_normal = static_cast<uint8_t*>(mem_alloc(NORMAL::SIZE, "dmp"));
    if (!mapedit_normal) return;
    uint8_t* out = mapedit_normal;
    // A reused block still holds the last build's references and texture marks, which are only
    // ever added below.
    std::memset(out, 0, NORMAL::SIZE);
    std::memcpy(out + NORMAL::OFF_HEADER, doc, MAPDOC::HEADER);
    uint32_t objects = plat::rd_u32(doc, MAPDOC::OFF_OBJ_COUNT);
    if (objects > MAPDOC::OBJ_COUNT) objects = MAPDOC::OBJ_COUNT;
    std::memcpy(out + NORMAL::OFF_OBJECTS, doc + MAPDOC::OFF_OBJECTS, objects * MAPDOC::OBJ_SIZE);
    for (uint32_t c = 0; c < MAPDOC::COLUMNS; c++)
        for (uint32_t r = 0; r < MAPDOC::ROWS; r++) build_tile(doc, out, c, r, out + NORMAL::OFF_TEXTURES_USED);
}

void mapedit_tex_release() {
    mem_free(mapedit_normal);
    // Null makes the next build allocate again instead of writing into the freed block.
    mapedit_normal = nullptr;
}

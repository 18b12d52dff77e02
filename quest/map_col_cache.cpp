/*
 * Keeps the pictures of the maps on screen loaded, together with a grid telling which cells of the
 * front picture are fully transparent. One record covers all columns of a map, so neighbouring
 * columns share it. map_col_refresh drives the work: it clears the used marks, requires each
 * visible column, which finds or loads a record, and releases the records left unmarked. Records
 * own their textures, so they must be given up through map_col_release.
 */
#include "quest/map_col_cache.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/map_image_names.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"

MAP_COL map_col_cache[kMapColRecords];

namespace {

// The offsets are those of a TGA header; descriptor bit 0x20 means that the top row is stored
// first.
constexpr uint32_t kImageHeader = 18;
constexpr uint32_t kOffWidth = 12, kOffHeight = 14, kOffDescriptor = 17;
constexpr uint8_t kTopDown = 0x20;

// The layer's picture label, or false when the layer has none.
bool layer_label(int32_t map_id, int32_t layer, char* out, size_t cap) {
    const char* name = map_image_name(map_para_layer(map_id, layer));
    if (!name) return false;
    std::snprintf(out, cap, "CID_MAP_%s", name);
    // A named picture whose file does not exist counts as no layer, so the caller does not try to
    // load it.
    return cls_filectrl_exists(out) != 0;
}

int32_t round_up_cell(int32_t px) {
    return (px + kMapCellPx - 1) / kMapCellPx * kMapCellPx;
}

// Fills the emptiness grid from the front picture's kept image.
void mark_empty(MAP_COL* rec, const TEX_DATA* front) {
    // Everything starts as empty, so a missing or too short image leaves the whole grid at 1.
    std::memset(rec->empty, 1, sizeof(rec->empty));
    if (!front || !front->kept_image || front->kept_image_size < kImageHeader) return;
    const uint8_t* image = front->kept_image;
    const int32_t covered_w = round_up_cell(plat::rd_u16(image, kOffWidth)) + front->origin_x;
    const int32_t covered_h = round_up_cell(plat::rd_u16(image, kOffHeight)) + front->origin_y;
    for (int32_t c = 0; c < static_cast<int32_t>(MAPTBL::MAP_COLUMNS); c++)
        for (int32_t r = 0; r < static_cast<int32_t>(MAPTBL::MAP_ROWS); r++) {
            if (c * kMapCellPx >= covered_w || r * kMapCellPx >= covered_h) continue;
            rec->empty[c][r] =
                grid_rect_is_empty(image, front->kept_image_size, c * kMapCellPx, r * kMapCellPx) ? 1 : 0;
        }
}

} // namespace

int32_t map_column_count(int32_t map_id) {
    switch (map_para_kind(map_id)) {
    case 2:
        return 5;
    case 3:
        return 9;
    default:
        return 16;
    }
}

// Scans the alpha bytes of one cell and stops at the first that is not 0.
bool grid_rect_is_empty(const uint8_t* image, uint32_t image_size, int32_t x, int32_t y) {
    if (!image || image_size < kImageHeader) return true;
    const int64_t w = plat::rd_u16(image, kOffWidth), h = plat::rd_u16(image, kOffHeight);
    const bool top_down = (image[kOffDescriptor] & kTopDown) != 0;
    // The rectangle is clipped to the picture; one wholly outside leaves no pixels to scan and
    // counts as empty.
    const int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + kMapCellPx, w);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + kMapCellPx, h);
    for (int64_t py = y0; py < y1; py++) {
        // Bottom-up images are flipped: in a picture 100 high, y 0 is stored row 99.
        const int64_t row = top_down ? py : h - 1 - py;
        for (int64_t px = x0; px < x1; px++) {
            // Four bytes per pixel with alpha last: in a picture 10 wide, row 1, x 2 is pixel 12,
            // at byte 18 + 48 + 3 = 69. The check below keeps a truncated image from being read
            // past its end.
            const uint64_t alpha = kImageHeader + static_cast<uint64_t>(row * w + px) * 4 + 3;
            if (alpha >= image_size) return true;
            if (image[alpha]) return false;
        }
    }
    return true;
}

MAP_COL* map_col_find(int32_t map_id, int32_t column) {
    for (MAP_COL& rec : map_col_cache)
        if (rec.in_use && rec.map_id == static_cast<uint32_t>(map_id) && column >= 0 &&
            static_cast<uint32_t>(column) >= rec.first_column && static_cast<uint32_t>(column) <= rec.last_column)
            return &rec;
    return nullptr;
}

MAP_COL* map_col_alloc() {
    for (MAP_COL& rec : map_col_cache)
        if (!rec.in_use) {
            // The record is wiped but not yet taken; it stays free until map_col_load sets in_use,
            // so load it before allocating another.
            std::memset(&rec, 0, sizeof(rec));
            return &rec;
        }
    return nullptr;
}

void map_col_load(MAP_COL* rec, int32_t map_id) {
    if (!rec) return;
    rec->map_id = static_cast<uint32_t>(map_id);
    rec->first_column = 0;
    rec->last_column = static_cast<uint32_t>(map_column_count(map_id) - 1);
    rec->in_use = 1;
    rec->back = rec->front = nullptr;
    char label[64];
    if (layer_label(map_id, 0, label, sizeof(label))) rec->back = tex_load(label);
    // The front picture is loaded deferred because mark_empty needs its kept image in memory; the
    // back picture has no grid and is loaded directly.
    if (layer_label(map_id, 1, label, sizeof(label))) rec->front = tex_load_deferred(label);
    mark_empty(rec, rec->front);
    if (rec->front) {
        // The order matters: first the grid is read, then the texture restored, and only then the
        // image freed.
        tex_restore(rec->front);
        // The emptiness grid is all that is read of the image; the texture holds the picture.
        if (rec->front->kept_image) mem_free(rec->front->kept_image);
        // Cleared so that no later use of the texture reaches the freed image.
        rec->front->kept_image = nullptr;
        rec->front->kept_image_size = 0;
    }
}

void map_col_require(int32_t map_id, int32_t column) {
    if (map_id == 0) return;
    MAP_COL* rec = map_col_find(map_id, column);
    if (!rec) {
        rec = map_col_alloc();
        if (!rec) return; // all 64 in use: the column is not drawn
        map_col_load(rec, map_id);
    }
    // Set for found and new records alike; without it the sweep in map_col_refresh would release a
    // map still on screen.
    rec->used = 1;
}

void map_col_release(MAP_COL* rec) {
    if (!rec || !rec->in_use) return;
    tex_release(rec->back);
    tex_release(rec->front);
    // Wiping the record also clears in_use, which frees the place and makes a second release do
    // nothing.
    std::memset(rec, 0, sizeof(*rec));
}

void map_col_release_all() {
    for (MAP_COL& rec : map_col_cache) map_col_release(&rec);
}

void map_col_refresh() {
    for (MAP_COL& rec : map_col_cache) rec.used = 0;
    if (sys_para) {
        const uint8_t* strip = sys_para + SP::OFF_STAGE_STRIP;
        const uint32_t first = plat::rd_u32(strip, STRIP::OFF_FIRST_COLUMN);
        for (uint32_t i = 0; i < static_cast<uint32_t>(kMapColVisible); i++) {
            const uint64_t c = static_cast<uint64_t>(first) + i;
            if (c >= STRIP::COLUMNS) break;
            map_col_require(plat::rd_i32(strip, STRIP::column_map(static_cast<uint32_t>(c))),
                            plat::rd_i32(strip, STRIP::column_col(static_cast<uint32_t>(c))));
        }
    }
    // Sweeping last lets a map that stays visible keep its textures. Until then old and new maps
    // hold records side by side.
    for (MAP_COL& rec : map_col_cache)
        if (rec.in_use && !rec.used) map_col_release(&rec);
}

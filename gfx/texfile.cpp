// Expansion of packed image data. Rows are decoded at the width rounded up to 4 but never written past the
// canvas; plane and palette ranges outside the data fail that plane, and the other planes are still decoded.
#include "gfx/texfile.hpp"

#include <algorithm>
#include <cstring>

#include "gfx/texfile_layout.hpp"
#include "gfx/tga_image.hpp"
#include "platform/bytes.hpp"
#include "platform/msgbox.hpp"
#include "platform/picture_limits.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

// 5 becomes 8, and 8 stays 8. The sum would wrap for widths near the 32-bit limit, but canvas_of
// refuses widths above 8,192 before the decoder is reached.
uint32_t round4(uint32_t w) {
    return (w + 3u) & ~3u;
}

void box(const char* text) {
    plat::message_box("TEST", text, plat::BoxIcon::none);
}

// The bytes of a range given by an offset and a size from the header; false when it leaves the data.
bool head_range(const uint8_t* head, uint32_t head_size, uint32_t off_field, uint32_t size_field, const uint8_t** bytes,
                uint32_t* n) {
    uint32_t off = plat::rd_u32(head, off_field);
    uint32_t len = plat::rd_u32(head, size_field);
    // The offset is tested first so that the subtraction cannot wrap. Adding instead would let
    // offset 0xFFFFFFF0 with length 0x20 wrap to 0x10 and pass.
    if (off > head_size || len > head_size - off) return false;
    *bytes = head + off;
    *n = len;
    return true;
}

// Plane 2, for example, has its offset at byte 72 + 8 = 80 and its size at byte 88 + 8 = 96. The
// test for a negative plane takes the -1 of find_plane, so a missing channel fails here and is not
// used as an index.
bool plane_range(const uint8_t* head, uint32_t head_size, int plane, const uint8_t** bytes, uint32_t* n) {
    return plane >= 0 && head_range(head, head_size, OFF_TEXHEAD_PLANE_OFFSET + 4 * plane,
                                    OFF_TEXHEAD_PLANE_SIZE + 4 * plane, bytes, n);
}

// The first of planes 0-3 that carries the channel, or -1.
int find_plane(const uint8_t* head, uint32_t channel) {
    // When two planes carry the same channel, the lower one wins.
    for (int i = 0; i < 4; i++)
        if (plat::rd_u32(head, OFF_TEXHEAD_CHANNEL + 4 * i) == channel) return i;
    return -1;
}

// The order is the byte order of an output pixel: the index of an entry is also the byte its plane
// is written to. RGB images use the first three entries, so alpha must stay last.
constexpr uint32_t kOutputChannels[4] = {TEXFILE_CHANNEL_BLUE, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_RED,
                                         TEXFILE_CHANNEL_ALPHA};

// Finds the image header: its offset and the bytes from it to the end of the data.
bool find_head(const uint8_t* data, uint32_t size, const uint8_t** head, uint32_t* head_size) {
    // Makes the read of the table offset at byte 20 valid and keeps size - 4 below from wrapping.
    if (size < TEXFILE_MIN_SIZE) return false;
    uint32_t table = plat::rd_u32(data, OFF_TEXFILE_ITEM_TABLE);
    if (table > size - 4) return false;
    uint32_t h = plat::rd_u32(data, table);
    // Guarantees that all 112 header bytes lie in the data, so later code reads header fields
    // without testing again.
    if (h > size || size - h < TEXHEAD_SIZE) return false;
    *head = data + h;
    *head_size = size - h;
    return true;
}

// The canvas of an image header, or a refusal text.
const char* canvas_of(const uint8_t* head, uint32_t* cw, uint32_t* ch) {
    // The fields are widened to 64 bits so that width plus origin cannot wrap: 0xFFFFFFFF + 2
    // would be 1 in 32 bits and pass the size test.
    uint64_t w = plat::rd_u32(head, OFF_TEXHEAD_WIDTH);
    uint64_t h = plat::rd_u32(head, OFF_TEXHEAD_HEIGHT);
    uint64_t ox = plat::rd_u32(head, OFF_TEXHEAD_ORIGIN_X);
    uint64_t oy = plat::rd_u32(head, OFF_TEXHEAD_ORIGIN_Y);
    uint8_t type = plat::rd_u8(head, OFF_TEXHEAD_TYPE);
    // RGB and RGBA images are placed at their origin on a power-of-two canvas: width 200 at origin
    // 100 needs 300 columns and gets 512. For other types the canvas is exactly the image, and the
    // origin plays no part in it.
    if (type == TEXFILE_TYPE_RGB || type == TEXFILE_TYPE_RGBA) {
        if (w + ox > TEXFILE_MAX_CANVAS || h + oy > TEXFILE_MAX_CANVAS) return "canvas too large";
        *cw = pow2_ceil(static_cast<uint32_t>(w + ox));
        *ch = pow2_ceil(static_cast<uint32_t>(h + oy));
    } else {
        if (w > TEXFILE_MAX_CANVAS || h > TEXFILE_MAX_CANVAS) return "canvas too large";
        *cw = static_cast<uint32_t>(w);
        *ch = static_cast<uint32_t>(h);
    }
    if (!plat::picture_fits(*cw, *ch)) return "canvas too large";
    if (plat::rd_u8(head, OFF_TEXHEAD_STORAGE) == TEXFILE_STORAGE_PLANES) {
        // Palette images need no channel lookup, because their indices are read from plane 0
        // directly.
        int needed = type == TEXFILE_TYPE_RGB ? 3 : type == TEXFILE_TYPE_RGBA ? 4 : 0;
        for (int i = 0; i < needed; i++)
            if (find_plane(head, kOutputChannels[i]) < 0) return "channel missing";
    }
    return nullptr;
}

// Writes one decoded byte run into a row, clipped at the row's end.
struct RowWriter {
    uint8_t* out; // the row's first pixel at the origin column, at the channel byte
    uint32_t stride;
    uint32_t limit; // columns that may be written
    uint32_t col = 0;

    // The column advances by the full run even when part of it is clipped, so later runs keep
    // their true position. With limit 10 and column 8, a run of 5 writes 2 bytes and moves to
    // column 13, after which nothing more is written.
    void copy(const uint8_t* src, uint32_t n) {
        uint32_t k = col < limit ? std::min(n, limit - col) : 0;
        for (uint32_t i = 0; i < k; i++) out[(col + i) * stride] = src[i];
        col += n;
    }
    void fill(uint8_t v, uint32_t n) {
        uint32_t k = col < limit ? std::min(n, limit - col) : 0;
        for (uint32_t i = 0; i < k; i++) out[(col + i) * stride] = v;
        col += n;
    }
};

// One packed row: runs until exactly count bytes are consumed; false when a run reaches past them.
bool unpack_row(const uint8_t* src, uint32_t count, RowWriter& row) {
    uint32_t used = 0;
    while (used < count) {
        uint8_t n = src[used++];
        if (n <= 128) {
            uint32_t len = n + 1u;
            // Compared with the bytes still left after the header byte, so a literal run cannot
            // read into the next row's data.
            if (len > count - used) return false;
            row.copy(src + used, len);
            used += len;
        } else {
            if (used >= count) return false;
            // Header 129 repeats the next byte 128 times, and header 255 repeats it twice.
            row.fill(src[used++], 257u - n);
        }
    }
    return true;
}

} // namespace

bool texfile_unpack_row(const uint8_t* src, uint32_t count, uint8_t* out, uint32_t stride, uint32_t limit) {
    RowWriter w{out, stride, limit};
    return unpack_row(src, count, w);
}

int texfile_check(const uint8_t* data, uint32_t size) {
    // The size is tested before memcmp, so data shorter than the magic is not read past its end.
    return data && size >= TEXFILE_MAGIC_SIZE && std::memcmp(data, TEXFILE_MAGIC, TEXFILE_MAGIC_SIZE) == 0 ? 1 : 0;
}

uint32_t pow2_ceil(uint32_t size) {
    if (size == 0) return 0;
    // Leaving here also keeps the loop finite: for a size above 2^31 the shift would wrap p to 0,
    // and p would never reach it.
    if (size > 4096) return 8192;
    uint32_t p = 1;
    while (p < size) p <<= 1;
    return p;
}

int texfile_unpack_rle(uint8_t* dst, uint32_t stride, uint32_t channel, const uint8_t* plane, uint32_t plane_size,
                       uint32_t cw, uint32_t ch, uint32_t dw, uint32_t dh, uint32_t ox, uint32_t oy) {
    if (cw == 0 || ch == 0 || dw == 0 || dh == 0) return 0;
    if (plane_size < TEXPLANE_CODE_SIZE) return -1;
    // Columns of the image that lie on the canvas: with canvas width 256, origin 250 and image
    // width 16, 6 columns can be written. The test of the origin comes first because the
    // subtraction is unsigned.
    uint32_t limit = ox < cw ? std::min(dw, cw - ox) : 0;
    uint32_t rows_on_canvas = oy < ch ? std::min(dh, ch - oy) : 0;
    if (limit == 0 || rows_on_canvas == 0) return 1; // nothing of the image lies on the canvas
    // Row r of the plane goes to canvas row oy + r. The product is computed as size_t so that
    // large canvases do not overflow 32 bits.
    auto row_writer = [&](uint32_t r) {
        return RowWriter{dst + (static_cast<size_t>(oy + r) * cw + ox) * stride + channel, stride, limit};
    };

    uint16_t code = plat::rd_be16(plane, 0);
    if (code == TEXPLANE_RAW) {
        uint32_t row_len = plane_size / dh;
        for (uint32_t r = 0; r < rows_on_canvas; r++) {
            uint64_t start = TEXPLANE_CODE_SIZE + static_cast<uint64_t>(r) * row_len;
            if (start >= plane_size) break;
            uint32_t n = std::min<uint64_t>(row_len, plane_size - start);
            RowWriter w = row_writer(r);
            w.copy(plane + start, n);
        }
        return 1;
    }
    if (code != TEXPLANE_PACKED) return -1;

    // The row count is where the counts and the rows they announce fill the plane exactly.
    const uint64_t body = plane_size - TEXPLANE_CODE_SIZE;
    uint64_t rows = 0, sum = 0;
    // Each step adds one row's count. With a body of 14 bytes and counts 5 and 5, the total goes
    // from 0 to 7 to 14 and the loop stops at two rows.
    while (2 * rows + sum != body) {
        // Fails when the announced bytes overshoot the body, or when the next count would be read
        // past the plane's end.
        if (2 * rows + sum > body || TEXPLANE_CODE_SIZE + 2 * rows + 2 > plane_size) return -1;
        sum += plat::rd_be16(plane, TEXPLANE_CODE_SIZE + 2 * rows);
        rows++;
    }
    // The plane may hold a different number of rows than the image. Extra rows are ignored, and
    // rows that are missing stay cleared.
    uint32_t decode = static_cast<uint32_t>(std::min<uint64_t>(rows, dh));
    // The row data starts behind the last count: two rows put it at byte 2 + 4 = 6.
    const uint8_t* src = plane + TEXPLANE_CODE_SIZE + 2 * rows;
    for (uint32_t r = 0; r < decode; r++) {
        uint32_t count = plat::rd_be16(plane, TEXPLANE_CODE_SIZE + 2 * r);
        // Rows below the canvas are neither decoded nor checked, so damage there does not fail the
        // plane.
        if (r >= rows_on_canvas) break;
        RowWriter w = row_writer(r);
        // A damaged row ends the plane, but what was written before it stays on the canvas.
        if (!unpack_row(src, count, w)) return -1;
        src += count;
    }
    return 1;
}

uint8_t* texfile_tenkai_pixels(const uint8_t* head, uint32_t head_size, uint8_t* pixels, uint32_t cw, uint32_t ch,
                               uint32_t ox, uint32_t oy) {
    const uint32_t w = plat::rd_u32(head, OFF_TEXHEAD_WIDTH);
    const uint32_t h = plat::rd_u32(head, OFF_TEXHEAD_HEIGHT);
    // Stored rows are padded to a multiple of four pixels, so source positions are computed with
    // dw and not w: an image 5 wide has rows of 8.
    const uint32_t dw = round4(w);
    const uint8_t storage = plat::rd_u8(head, OFF_TEXHEAD_STORAGE);
    const uint8_t type = plat::rd_u8(head, OFF_TEXHEAD_TYPE);
    const size_t area = static_cast<size_t>(cw) * ch * 4;
    const uint8_t* bytes;
    uint32_t n;

    if (storage == TEXFILE_STORAGE_RAW && type == TEXFILE_TYPE_PALETTE) {
        // Not supported: the palette and the plane land in the pixel area as they are, as far as it reaches.
        size_t at = 0;
        if (head_range(head, head_size, OFF_TEXHEAD_PALETTE_OFFSET, OFF_TEXHEAD_PALETTE_SIZE, &bytes, &n)) {
            // The cap also keeps area - at from wrapping below, where the plane is copied behind
            // the palette.
            size_t k = std::min<size_t>(n, area);
            std::memcpy(pixels, bytes, k);
            at = k;
        }
        if (plane_range(head, head_size, 0, &bytes, &n))
            std::memcpy(pixels + at, bytes, std::min<size_t>(n, area - at));
        box("cg;pal256");
    } else if (storage == TEXFILE_STORAGE_RAW && type == TEXFILE_TYPE_RGB) {
        if (plane_range(head, head_size, 0, &bytes, &n)) {
            uint32_t cols = ox < cw ? std::min(dw, cw - ox) : 0;
            for (uint32_t row = 0; row < h && oy + row < ch; row++) {
                uint8_t* out = pixels + (static_cast<size_t>(oy + row) * cw + ox) * 4;
                for (uint32_t col = 0; col < cols; col++) {
                    uint64_t src = (static_cast<uint64_t>(row) * dw + col) * 3;
                    // Data that ends early stops the copy but still answers the pixel area, so a
                    // partly filled image counts as success.
                    if (src + 3 > n) return pixels;
                    out[col * 4 + 0] = bytes[src + 0];
                    out[col * 4 + 1] = bytes[src + 1];
                    out[col * 4 + 2] = bytes[src + 2];
                    out[col * 4 + 3] = 255;
                }
            }
        }
    } else if (storage == TEXFILE_STORAGE_PLANES && type == TEXFILE_TYPE_PALETTE) {
        // Indices are decoded at the rounded width; each canvas row takes the first width of them.
        size_t work_size = area + TEXFILE_PALETTE_SIZE;
        // One block holds the palette in its first 1,024 bytes and the index plane behind it.
        uint8_t* work = static_cast<uint8_t*>(mem_alloc(static_cast<uint32_t>(work_size), "cg_tmp"));
        if (!work) return nullptr;
        // Clearing matters when the palette is short or the index plane fails: the untouched
        // entries and indices then read as 0.
        std::memset(work, 0, work_size);
        if (head_range(head, head_size, OFF_TEXHEAD_PALETTE_OFFSET, OFF_TEXHEAD_PALETTE_SIZE, &bytes, &n))
            std::memcpy(work, bytes, std::min(n, TEXFILE_PALETTE_SIZE));
        uint8_t* index = work + TEXFILE_PALETTE_SIZE;
        // The index plane needs dw x h bytes, and the work buffer has area bytes for it. An image
        // of 5 x 4 needs 32 of its 80.
        if (static_cast<uint64_t>(dw) * h <= area && plane_range(head, head_size, 0, &bytes, &n))
            texfile_unpack_rle(index, 1, 0, bytes, n, dw, h, dw, h, 0, 0);
        for (uint32_t row = 0; row < h && row < ch; row++) {
            for (uint32_t col = 0; col < w && col < cw; col++) {
                const uint8_t* entry = work + 4 * index[static_cast<size_t>(row) * dw + col];
                uint8_t* out = pixels + (static_cast<size_t>(row) * cw + col) * 4;
                if (entry[3] == 0) continue; // a clear entry leaves the pixel (0, 0, 0, 0)
                std::memcpy(out, entry, 4);
            }
        }
        mem_free(work);
    } else if (storage == TEXFILE_STORAGE_PLANES && (type == TEXFILE_TYPE_RGB || type == TEXFILE_TYPE_RGBA)) {
        int channels = type == TEXFILE_TYPE_RGB ? 3 : 4;
        for (int c = 0; c < channels; c++) {
            if (plane_range(head, head_size, find_plane(head, kOutputChannels[c]), &bytes, &n))
                texfile_unpack_rle(pixels, 4, c, bytes, n, cw, ch, dw, h, ox, oy);
        }
        // RGB images carry no alpha plane, so alpha is set to 255 over the image's rectangle.
        // Canvas pixels outside it keep alpha 0.
        if (type == TEXFILE_TYPE_RGB) {
            uint32_t cols = ox < cw ? std::min(dw, cw - ox) : 0;
            for (uint32_t row = 0; row < h && oy + row < ch; row++) {
                uint8_t* out = pixels + (static_cast<size_t>(oy + row) * cw + ox) * 4;
                for (uint32_t col = 0; col < cols; col++) out[col * 4 + 3] = 255;
            }
        }
    }
    // A combination of storage and type that matched no branch also ends here, with the pixel area
    // unchanged.
    return pixels;
}

// Runs the same checks as texfile_tenkai but allocates and logs nothing. The outputs may already
// be written when the answer is false, for instance when picture_fits refuses the canvas.
bool texfile_canvas(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) {
    const uint8_t* head;
    uint32_t head_size;
    if (!texfile_check(data, size) || !find_head(data, size, &head, &head_size)) return false;
    if (plat::rd_u16(head, OFF_TEXHEAD_VERSION) != TEXFILE_VERSION) return false;
    return canvas_of(head, width, height) == nullptr;
}

uint8_t* texfile_tenkai(const uint8_t* data, uint32_t size, TEX_DATA* slot) {
    if (!texfile_check(data, size)) {
        box("no texfile err");
        return nullptr;
    }
    const uint8_t* head;
    uint32_t head_size;
    if (!find_head(data, size, &head, &head_size)) {
        log_txt_printf("texfile err: no image header\n");
        return nullptr;
    }
    if (plat::rd_u16(head, OFF_TEXHEAD_VERSION) != TEXFILE_VERSION) return nullptr;

    const uint32_t ox = plat::rd_u32(head, OFF_TEXHEAD_ORIGIN_X);
    const uint32_t oy = plat::rd_u32(head, OFF_TEXHEAD_ORIGIN_Y);
    uint32_t cw = 0, ch = 0;
    if (const char* why = canvas_of(head, &cw, &ch)) {
        log_txt_printf("texfile err: %s\n", why);
        return nullptr;
    }
    // The slot is filled before anything is allocated, so it can hold new values even when null is
    // returned later.
    if (slot) {
        slot->origin_x = slot->first_origin_x = static_cast<int32_t>(ox);
        slot->origin_y = slot->first_origin_y = static_cast<int32_t>(oy);
        slot->packed_width = static_cast<int32_t>(plat::rd_u32(head, OFF_TEXHEAD_WIDTH));
        slot->packed_height = static_cast<int32_t>(plat::rd_u32(head, OFF_TEXHEAD_HEIGHT));
    }

    uint8_t* tga = tga_new(cw, ch, 0x20, "tga");
    if (!tga) {
        box("err tenkai");
        return nullptr;
    }

    const uint8_t type = plat::rd_u8(head, OFF_TEXHEAD_TYPE);
    // Must agree with canvas_of: only these types get a canvas with room for the origin, so the
    // others are decoded at (0, 0).
    const bool at_origin = type == TEXFILE_TYPE_RGB || type == TEXFILE_TYPE_RGBA;
    if (!texfile_tenkai_pixels(head, head_size, tga + TGA_HEADER_SIZE, cw, ch, at_origin ? ox : 0,
                               at_origin ? oy : 0)) {
        box("err tenkai");
        // The caller receives only null, so the image has to be freed here.
        mem_free(tga);
        return nullptr;
    }
    // For palette and RGBA images the current origin becomes 0, while RGB keeps it. The header's
    // values stay available in first_origin_x and first_origin_y for every type.
    if (slot && (type == TEXFILE_TYPE_PALETTE || type == TEXFILE_TYPE_RGBA)) slot->origin_x = slot->origin_y = 0;
    return tga;
}

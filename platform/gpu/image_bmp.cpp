// BMP: Windows bitmaps with an information header of 40 bytes or more, 1/4/8-bit palettes, 16/32-bit (plain or
// with bit masks) and 24-bit, bottom-up or top-down, uncompressed.
#include <cstdlib>

#include "platform/bytes.hpp"
#include "platform/gpu/image_decode.hpp"

namespace plat::gpu {

namespace {
// Checks the header fields in full before anything is written to the result, so a rejected file
// leaves it untouched. The size, bit depth and compression give the channel masks, the row stride
// and the palette extent, and these bounds are what let the pixel loop read without checks of its
// own. Every depth ends as 32-bit ARGB, top row first, and a header-only call returns before the
// pixels are allocated.
constexpr size_t OFF_DATA = 10, OFF_INFO_SIZE = 14, OFF_WIDTH = 18, OFF_HEIGHT = 22, OFF_BITS = 28,
                 OFF_COMPRESSION = 30, OFF_COLORS_USED = 46, OFF_MASKS = 54;
constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
} // namespace

bool decode_bmp(const uint8_t* p, size_t n, DecodedImage* out, bool header_only) {
    if (n < OFF_MASKS || p[0] != 'B' || p[1] != 'M') return false;
    uint32_t info = rd_u32(p, OFF_INFO_SIZE), bits = rd_u16(p, OFF_BITS), comp = rd_u32(p, OFF_COMPRESSION);
    int32_t w = rd_i32(p, OFF_WIDTH), hs = rd_i32(p, OFF_HEIGHT);
    // INT32_MIN has no positive counterpart, so it must go before std::abs. Bounding info by n
    // also keeps the palette offset small.
    if (info < 40 || info > n || hs == INT32_MIN || w <= 0) return false;
    uint32_t h = static_cast<uint32_t>(std::abs(hs));
    if (!picture_size_ok(static_cast<uint32_t>(w), h)) return false;
    bool palette = bits == 1 || bits == 4 || bits == 8;
    if (!palette && bits != 16 && bits != 24 && bits != 32) return false;
    if (comp != BI_RGB && !(comp == BI_BITFIELDS && (bits == 16 || bits == 32))) return false;

    // Default masks for 16-bit pixels are 5-5-5. An alpha mask left at 0 means opaque.
    uint32_t rm = 0x7C00, gm = 0x3E0, bm = 0x1F, am = 0;
    if (bits == 32) rm = 0xFF0000, gm = 0xFF00, bm = 0xFF;
    if (comp == BI_BITFIELDS) {
        if (n < OFF_MASKS + 12) return false;
        rm = rd_u32(p, OFF_MASKS), gm = rd_u32(p, OFF_MASKS + 4), bm = rd_u32(p, OFF_MASKS + 8);
        if (info >= 56 && n >= OFF_MASKS + 16) am = rd_u32(p, OFF_MASKS + 12);
    }
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes.
    size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    size_t data = rd_u32(p, OFF_DATA);
    // Dividing the remaining bytes avoids a product that could overflow; w > 0 keeps stride above
    // zero.
    if (data > n || (n - data) / stride < h) return false;
    size_t pal_at = OFF_INFO_SIZE + info + (comp == BI_BITFIELDS && info == 40 ? 12 : 0);
    uint32_t colors = 0;
    if (palette) {
        colors = rd_u32(p, OFF_COLORS_USED);
        // A count of zero means a full palette, and a larger one is cut to what an index can
        // reach, 16 for 4 bits.
        if (colors == 0 || colors > (1u << bits)) colors = 1u << bits;
        if (pal_at > n || (n - pal_at) / 4 < colors) return false;
    }
    out->width = static_cast<uint32_t>(w);
    out->height = h;
    out->format = palette        ? FMT_P8
                  : bits == 24   ? FMT_R8G8B8
                  : bits == 32   ? (am ? FMT_A8R8G8B8 : FMT_X8R8G8B8)
                  : rm == 0xF800 ? FMT_R5G6B5
                                 : FMT_X1R5G5B5;
    out->kind = IFF_BMP;
    if (header_only) return true;

    out->argb.resize(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; y++) {
        // A positive height means bottom-up rows: with h = 4, output row 0 comes from stored row
        // 3.
        const uint8_t* row = p + data + stride * (hs > 0 ? h - 1 - y : y);
        Color* dst = &out->argb[static_cast<size_t>(y) * w];
        for (int32_t x = 0; x < w; x++) {
            if (palette) {
                uint32_t bitpos = static_cast<uint32_t>(x) * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                uint32_t idx = (row[bitpos / 8] >> (8 - bits - bitpos % 8)) & ((1u << bits) - 1);
                // An index past the palette reads as black.
                dst[x] = idx < colors ? (rd_u32(p, pal_at + idx * 4) & 0xFFFFFFu) | 0xFF000000u : 0xFF000000u;
            } else if (bits == 24) {
                const uint8_t* q = row + x * 3;
                dst[x] = 0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0];
            } else {
                uint32_t v = bits == 32 ? rd_u32(row, x * 4u) : rd_u16(row, x * 2u);
                uint32_t a = am ? mask_channel(v, am) : 255;
                dst[x] = (a << 24) | (mask_channel(v, rm) << 16) | (mask_channel(v, gm) << 8) | mask_channel(v, bm);
            }
        }
    }
    return true;
}

} // namespace plat::gpu

// The glyph writers: one glyph from the glyph buffer into the locked target, in the target's pixel format. One-bit
// glyphs touch only their set pixels; grey glyphs write their whole box, alpha taken from the grey level.
#include <array>
#include <cstring>

#include "gfx/font.hpp"

namespace {

// Copies one glyph from a source bitmap into a locked target, pixel for pixel and without scaling.
// Each writer packs the colour into the target format once, then each_pixel pairs source and
// target pixels and put16 or put32 stores the result. The writers check no bounds, so both
// rectangles must already lie inside their buffers; ClipRect trims such a pair to the target's
// size.
constexpr std::array<uint8_t, 65> kGlyphAlpha = [] {
    std::array<uint8_t, 65> t{};
    // Level 0 stays 0 from the value initialisation; 1 gives 3, 32 gives 127 and 64 gives 255.
    for (uint32_t n = 1; n <= 64; ++n) t[n] = static_cast<uint8_t>(4 * n - 1);
    return t;
}();

// Visits every source pixel of the rectangle with the target pixel it lands on.
template <typename Visit> void each_pixel(const GlyphRect* dst, const GlyphRect* src, Visit visit) {
    // The source rectangle alone sets the extent, right and bottom excluded; the target gives only
    // its left and top. With source left 8 and target left 100, source column 10 lands on 102.
    for (int32_t j = src->top; j < src->bottom; ++j)
        for (int32_t i = src->left; i < src->right; ++i)
            visit(i, j, dst->left + i - src->left, dst->top + j - src->top);
}

bool glyph_bit(const GlyphRect* src, int32_t i, int32_t j) {
    // Rows are pitch bytes apart and the leftmost pixel is the highest bit: column 10 is byte 1,
    // mask 0x20.
    return (src->bits[static_cast<size_t>(j) * src->pitch + (i >> 3)] & (0x80u >> (i & 7))) != 0;
}

uint8_t grey_alpha(const GlyphRect* src, int32_t i, int32_t j) {
    return glyph_alpha(src->bits[static_cast<size_t>(j) * src->pitch + i]);
}

void put16(const GlyphRect* dst, int32_t x, int32_t y, uint16_t v) {
    // The pitch is in bytes, so half of it is the row length in 16-bit pixels. Copying bytes makes
    // no demand on the alignment of the target.
    std::memcpy(dst->bits + (static_cast<size_t>(y) * (dst->pitch / 2) + x) * 2, &v, 2);
}

void put32(const GlyphRect* dst, int32_t x, int32_t y, uint32_t v) {
    std::memcpy(dst->bits + (static_cast<size_t>(y) * (dst->pitch / 4) + x) * 4, &v, 4);
}

template <typename Put, typename Pixel>
void write_mono(const GlyphRect* dst, const GlyphRect* src, Put put, Pixel pixel) {
    each_pixel(dst, src, [&](int32_t i, int32_t j, int32_t x, int32_t y) {
        if (glyph_bit(src, i, j)) put(dst, x, y, pixel);
    });
}

uint32_t r8(uint32_t c) {
    return (c >> 16) & 0xFF;
}
uint32_t g8(uint32_t c) {
    return (c >> 8) & 0xFF;
}
uint32_t b8(uint32_t c) {
    return c & 0xFF;
}
uint16_t rgb444(uint32_t c) {
    // Keeps the top four bits of each channel: 0xFF8040 becomes 0xF84.
    return static_cast<uint16_t>(((r8(c) >> 4) << 8) | ((g8(c) >> 4) << 4) | (b8(c) >> 4));
}

} // namespace

uint8_t glyph_alpha(uint32_t level) {
    // Levels above 64 take the last entry, 255, instead of reading past the table.
    return kGlyphAlpha[level < kGlyphAlpha.size() ? level : kGlyphAlpha.size() - 1];
}

void CFont::WriteGlyph1555(uint32_t colour, const GlyphRect* dst, const GlyphRect* src) {
    // The top bit is the one-bit alpha, set for every written pixel: 0xFF8040 becomes 0xFE08.
    const auto p =
        static_cast<uint16_t>(0x8000u | ((r8(colour) >> 3) << 10) | ((g8(colour) >> 3) << 5) | (b8(colour) >> 3));
    write_mono(dst, src, put16, p);
}

void CFont::WriteGlyph565(uint32_t colour, const GlyphRect* dst, const GlyphRect* src) {
    const auto p = static_cast<uint16_t>(((r8(colour) >> 3) << 11) | ((g8(colour) >> 2) << 5) | (b8(colour) >> 3));
    write_mono(dst, src, put16, p);
}

void CFont::WriteGlyph4444(uint32_t colour, const GlyphRect* dst, const GlyphRect* src) {
    write_mono(dst, src, put16, static_cast<uint16_t>(0xF000u | rgb444(colour)));
}

void CFont::WriteGlyph8888(uint32_t colour, const GlyphRect* dst, const GlyphRect* src) {
    write_mono(dst, src, put32, 0xFF000000u | (colour & 0xFFFFFFu));
}

void CFont::WriteGlyphGray4444(uint32_t colour, const GlyphRect* dst, const GlyphRect* src) {
    const uint16_t rgb = rgb444(colour);
    each_pixel(dst, src, [&](int32_t i, int32_t j, int32_t x, int32_t y) {
        // Only the top four alpha bits survive, so levels 1 to 4 come out as 0 and level 32 as 7.
        // The colour is written even where alpha is 0.
        put16(dst, x, y, static_cast<uint16_t>(((grey_alpha(src, i, j) >> 4) << 12) | rgb));
    });
}

void CFont::WriteGlyphGray8888(uint32_t colour, const GlyphRect* dst, const GlyphRect* src) {
    const uint32_t rgb = colour & 0xFFFFFFu;
    each_pixel(dst, src, [&](int32_t i, int32_t j, int32_t x, int32_t y) {
        put32(dst, x, y, (static_cast<uint32_t>(grey_alpha(src, i, j)) << 24) | rgb);
    });
}

// Moves each source edge by as much as the target edge, which holds only for rectangles of equal
// size: target left -8 becomes 0 and source left grows by 8. Both are changed even when the result
// is false.
bool CFont::ClipRect(GlyphRect* dst, GlyphRect* src, uint32_t width, uint32_t height) {
    const int64_t w = width, h = height;
    if (dst->left < 0) {
        src->left -= dst->left;
        dst->left = 0;
    }
    if (dst->right > w) {
        src->right -= static_cast<int32_t>(dst->right - w);
        dst->right = static_cast<int32_t>(w);
    }
    if (dst->top < 0) {
        src->top -= dst->top;
        dst->top = 0;
    }
    if (dst->bottom > h) {
        src->bottom -= static_cast<int32_t>(dst->bottom - h);
        dst->bottom = static_cast<int32_t>(h);
    }
    // An empty rectangle still passes, and the writers then visit no pixel; only one lying wholly
    // outside, its edges crossed, is refused.
    return dst->right >= dst->left && dst->bottom >= dst->top;
}

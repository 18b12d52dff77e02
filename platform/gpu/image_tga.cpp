// TGA: uncompressed or run-length true colour, 24 or 32 bits. A 32-bit picture keeps its fourth byte as alpha
// whatever the descriptor says, as the engine's own packed-image expander writes alpha with zero alpha bits declared.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/bytes.hpp"
#include "platform/gpu/image_decode.hpp"

namespace plat::gpu {

namespace {
constexpr size_t TGA_HEADER = 18;
constexpr size_t OFF_ID_LENGTH = 0, OFF_MAP_TYPE = 1, OFF_IMAGE_TYPE = 2, OFF_MAP_LENGTH = 5, OFF_MAP_BITS = 7,
                 OFF_WIDTH = 12, OFF_HEIGHT = 14, OFF_BITS = 16, OFF_DESCRIPTOR = 17;
constexpr uint8_t TYPE_TRUE_COLOR = 2, TYPE_TRUE_COLOR_RLE = 10;
} // namespace

bool decode_tga(const uint8_t* p, size_t n, DecodedImage* out, bool header_only) {
    if (n < TGA_HEADER) return false;
    uint8_t type = p[OFF_IMAGE_TYPE], bits = p[OFF_BITS], map_type = p[OFF_MAP_TYPE];
    if ((type != TYPE_TRUE_COLOR && type != TYPE_TRUE_COLOR_RLE) || (bits != 24 && bits != 32) || map_type > 1)
        return false;
    uint32_t w = rd_u16(p, OFF_WIDTH), h = rd_u16(p, OFF_HEIGHT);
    if (!picture_size_ok(w, h)) return false;
    size_t pos = TGA_HEADER + p[OFF_ID_LENGTH];
    if (map_type == 1) pos += static_cast<size_t>(rd_u16(p, OFF_MAP_LENGTH)) * ((p[OFF_MAP_BITS] + 7u) / 8u);
    const size_t bpp = bits / 8u;
    const size_t count = static_cast<size_t>(w) * h;
    if (pos > n) return false;
    if (type == TYPE_TRUE_COLOR && (n - pos) / bpp < count) return false;
    // A run packet covers at most 128 pixels: fewer bytes than that cannot hold the picture.
    if (type == TYPE_TRUE_COLOR_RLE && (n - pos) / (1 + bpp) < (count + 127) / 128) return false;
    out->width = w;
    out->height = h;
    out->format = bits == 32 ? FMT_A8R8G8B8 : FMT_R8G8B8;
    out->kind = IFF_TGA;
    if (header_only) return true;

    PixelWords px(count);
    auto pixel = [&](size_t at) {
        Color c =
            static_cast<Color>(p[at]) | (static_cast<Color>(p[at + 1]) << 8) | (static_cast<Color>(p[at + 2]) << 16);
        return c | (bpp == 4 ? static_cast<Color>(p[at + 3]) << 24 : 0xFF000000u);
    };
    // A 32-bit pixel's bytes (blue, green, red, alpha) are its colour word as this machine stores it: whole runs
    // are copied, the packed-image expander's pictures being most of what the game loads.
    const bool word_copy = bpp == 4 && std::endian::native == std::endian::little;
    if (type == TYPE_TRUE_COLOR && word_copy) {
        std::memcpy(px.data(), p + pos, count * 4);
    } else if (type == TYPE_TRUE_COLOR) {
        for (size_t i = 0; i < count; i++) px[i] = pixel(pos + i * bpp);
    } else {
        size_t i = 0;
        while (i < count) {
            if (pos >= n) return false;
            uint8_t head = p[pos++];
            size_t run = (head & 0x7Fu) + 1u;
            if (run > count - i) return false;
            if (head & 0x80) {
                if (n - pos < bpp) return false;
                Color c = pixel(pos);
                pos += bpp;
                std::fill_n(px.begin() + static_cast<ptrdiff_t>(i), run, c);
                i += run;
            } else {
                if ((n - pos) / bpp < run) return false;
                if (word_copy) {
                    std::memcpy(&px[i], p + pos, run * 4);
                    i += run;
                    pos += run * 4;
                } else {
                    for (size_t k = 0; k < run; k++, pos += bpp) px[i++] = pixel(pos);
                }
            }
        }
    }
    // Rows run bottom-up unless the descriptor says top-down; bit 4 mirrors them. Turned in place, so that a big
    // picture is held once.
    bool top_down = (p[OFF_DESCRIPTOR] & 0x20) != 0, right_to_left = (p[OFF_DESCRIPTOR] & 0x10) != 0;
    if (!top_down)
        for (uint32_t y = 0; y < h / 2; y++)
            std::swap_ranges(px.begin() + static_cast<ptrdiff_t>(y) * w, px.begin() + static_cast<ptrdiff_t>(y + 1) * w,
                             px.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w);
    if (right_to_left)
        for (uint32_t y = 0; y < h; y++)
            std::reverse(px.begin() + static_cast<ptrdiff_t>(y) * w, px.begin() + static_cast<ptrdiff_t>(y + 1) * w);
    out->argb = std::move(px);
    return true;
}

} // namespace plat::gpu

/*
 * Converts single pixels between a surface format's stored bytes and the ARGB colour word, which
 * has alpha in its top byte. read_pixel unpacks and widens the channels; write_pixel goes the
 * other way through pack_color, then uses format_bytes to decide how many low bytes of the packed
 * word to store. A colour format has to be handled consistently in these switches: one that
 * format_bytes does not know is not written at all.
 */
#include "platform/gpu/pixel_format.hpp"

#include "platform/bytes.hpp"

namespace plat::gpu {

namespace {

// Scales 0..255 to the given number of bits, rounding to nearest: 128 in 5 bits is (128 * 31 +
// 127) / 255 = 16.
uint32_t narrow(uint32_t v8, int bits) {
    return (v8 * ((1u << bits) - 1) + 127) / 255;
}
// The inverse scaling, also rounded, so full intensity stays full: 31 in 5 bits gives 255, and 16
// gives 132, which narrow() turns back into 16.
uint32_t widen(uint32_t v, int bits) {
    uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

} // namespace

// Zero marks a format whose pixels cannot be handled here; callers test for it before touching
// memory. The depth formats listed in is_depth_format get zero as well.
uint32_t format_bytes(Format f) {
    switch (f) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_A8B8G8R8:
    case FMT_X8B8G8R8:
        return 4;
    case FMT_R8G8B8:
        return 3;
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
    case FMT_X4R4G4B4:
    case FMT_A8R3G3B2:
        return 2;
    case FMT_A8:
    case FMT_R3G3B2:
    case FMT_L8:
    case FMT_P8:
        return 1;
    default:
        return 0;
    }
}

// False does not prove that there is alpha: FMT_P8 and unlisted formats also end there.
bool format_has_no_alpha(Format f) {
    switch (f) {
    case FMT_X8R8G8B8:
    case FMT_X8B8G8R8:
    case FMT_R8G8B8:
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_X4R4G4B4:
    case FMT_R3G3B2:
    case FMT_L8:
        return true;
    default:
        return false;
    }
}

bool is_depth_format(Format f) {
    switch (f) {
    case FMT_D16_LOCKABLE:
    case FMT_D32:
    case FMT_D15S1:
    case FMT_D24S8:
    case FMT_D24X8:
    case FMT_D24X4S4:
    case FMT_D16:
    case FMT_D32F_LOCKABLE:
    case FMT_D24FS8:
        return true;
    default:
        return false;
    }
}

// Alpha starts at 255, so formats that store none read as opaque. FMT_A8 sets only alpha and
// leaves the colour black.
Color read_pixel(Format f, const uint8_t* p) {
    uint32_t a = 255, r = 0, g = 0, b = 0;
    switch (f) {
    case FMT_A8R8G8B8:
        return rd_u32(p, 0);
    case FMT_X8R8G8B8:
        return rd_u32(p, 0) | 0xFF000000u;
    case FMT_A8B8G8R8:
    case FMT_X8B8G8R8:
        r = p[0], g = p[1], b = p[2], a = f == FMT_A8B8G8R8 ? p[3] : 255;
        break;
    case FMT_R8G8B8:
        b = p[0], g = p[1], r = p[2];
        break;
    case FMT_R5G6B5: {
        uint32_t w = rd_u16(p, 0);
        r = widen(w >> 11, 5), g = widen((w >> 5) & 63, 6), b = widen(w & 31, 5);
        break;
    }
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5: {
        uint32_t w = rd_u16(p, 0);
        r = widen((w >> 10) & 31, 5), g = widen((w >> 5) & 31, 5), b = widen(w & 31, 5);
        if (f == FMT_A1R5G5B5) a = (w & 0x8000) ? 255 : 0;
        break;
    }
    case FMT_A4R4G4B4:
    case FMT_X4R4G4B4: {
        uint32_t w = rd_u16(p, 0);
        r = widen((w >> 8) & 15, 4), g = widen((w >> 4) & 15, 4), b = widen(w & 15, 4);
        if (f == FMT_A4R4G4B4) a = widen(w >> 12, 4);
        break;
    }
    case FMT_A8R3G3B2: {
        uint32_t w = rd_u16(p, 0);
        // For example, 0x80E0 has alpha 0x80 and red 7, which widens to 255, giving 0x80FF0000.
        a = w >> 8, r = widen((w >> 5) & 7, 3), g = widen((w >> 2) & 7, 3), b = widen(w & 3, 2);
        break;
    }
    case FMT_R3G3B2:
        r = widen(p[0] >> 5, 3), g = widen((p[0] >> 2) & 7, 3), b = widen(p[0] & 3, 2);
        break;
    case FMT_A8:
        a = p[0];
        break;
    case FMT_L8:
    // No palette is consulted: a P8 index is read as a grey level, like L8.
    case FMT_P8:
        r = g = b = p[0];
        break;
    default:
        return 0;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The 32-bit X formats keep the incoming alpha in their unused byte, while the 16-bit ones leave
// their unused bits zero.
uint32_t pack_color(Format f, Color c) {
    uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (f) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
        return c;
    case FMT_A8B8G8R8:
    case FMT_X8B8G8R8:
        return (a << 24) | (b << 16) | (g << 8) | r;
    case FMT_R8G8B8:
        return c & 0xFFFFFFu;
    case FMT_R5G6B5:
        return (narrow(r, 5) << 11) | (narrow(g, 6) << 5) | narrow(b, 5);
    case FMT_X1R5G5B5:
        return (narrow(r, 5) << 10) | (narrow(g, 5) << 5) | narrow(b, 5);
    case FMT_A1R5G5B5:
        // One bit of alpha is a threshold: 127 clears it, 128 sets it.
        return (a >= 128 ? 0x8000u : 0u) | (narrow(r, 5) << 10) | (narrow(g, 5) << 5) | narrow(b, 5);
    case FMT_A4R4G4B4:
        return (narrow(a, 4) << 12) | (narrow(r, 4) << 8) | (narrow(g, 4) << 4) | narrow(b, 4);
    case FMT_X4R4G4B4:
        return (narrow(r, 4) << 8) | (narrow(g, 4) << 4) | narrow(b, 4);
    case FMT_A8R3G3B2:
        return (a << 8) | (narrow(r, 3) << 5) | (narrow(g, 3) << 2) | narrow(b, 2);
    case FMT_R3G3B2:
        return (narrow(r, 3) << 5) | (narrow(g, 3) << 2) | narrow(b, 2);
    case FMT_A8:
        return a;
    case FMT_L8:
    case FMT_P8:
        // The weights add up to 256 and 128 rounds the shift, so a grey keeps its level: 255 gives
        // (65280 + 128) >> 8 = 255.
        return (r * 77 + g * 150 + b * 29 + 128) >> 8;
    default:
        return 0;
    }
}

void write_pixel(Format f, uint8_t* p, Color argb) {
    uint32_t w = pack_color(f, argb);
    switch (format_bytes(f)) {
    case 4:
        wr_u32(p, 0, w);
        break;
    case 3:
        // Stored low byte first, in the blue, green, red order that read_pixel expects.
        p[0] = static_cast<uint8_t>(w), p[1] = static_cast<uint8_t>(w >> 8), p[2] = static_cast<uint8_t>(w >> 16);
        break;
    case 2:
        wr_u16(p, 0, static_cast<uint16_t>(w));
        break;
    case 1:
        p[0] = static_cast<uint8_t>(w);
        break;
    default:
        break;
    }
}

} // namespace plat::gpu

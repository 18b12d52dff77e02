// DDS: the uncompressed RGB kinds described by bit masks (16, 24 or 32 bits per pixel); only the top level is read.
#include "platform/bytes.hpp"
#include "platform/gpu/image_decode.hpp"

namespace plat::gpu {

namespace {
// Accepts a file only if its header sizes, pixel flags and data length fit, then turns each pixel
// into ARGB through the header's channel masks. The reported format is picked from those masks
// separately and does not steer the conversion. The channel scaling here also serves the BMP
// decoder.
constexpr size_t DDS_DATA = 128; // magic + 124-byte header
constexpr size_t OFF_HEADER_SIZE = 4, OFF_HEIGHT = 12, OFF_WIDTH = 16, OFF_PF_SIZE = 76, OFF_PF_FLAGS = 80,
                 OFF_PF_BITS = 88, OFF_PF_RMASK = 92, OFF_PF_GMASK = 96, OFF_PF_BMASK = 100, OFF_PF_AMASK = 104;
constexpr uint32_t PF_ALPHAPIXELS = 0x1, PF_FOURCC = 0x4, PF_RGB = 0x40;

Format mask_format(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return a == 0xFF000000u ? FMT_A8R8G8B8 : FMT_X8R8G8B8;
    if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return FMT_R8G8B8;
    if (bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F) return FMT_R5G6B5;
    if (bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F) return a == 0x8000 ? FMT_A1R5G5B5 : FMT_X1R5G5B5;
    if (bits == 16 && r == 0xF00 && g == 0xF0 && b == 0xF) return a == 0xF000 ? FMT_A4R4G4B4 : FMT_X4R4G4B4;
    return a ? FMT_A8R8G8B8 : FMT_X8R8G8B8; // other masks are widened to 8 bits per channel
}
} // namespace

// The lowest set bit gives the shift, so a zero mask must leave first or the search would not end.
// The result is rounded: pixel 0x8000 with mask 0xF800 gives 16 of 31, and (16 * 255 + 15) / 31 =
// 132. The product is 64-bit because a wide mask would overflow 32.
uint32_t mask_channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    uint32_t shift = 0;
    while (!((mask >> shift) & 1)) shift++;
    uint64_t max = mask >> shift;
    return static_cast<uint32_t>((static_cast<uint64_t>((pixel & mask) >> shift) * 255 + max / 2) / max);
}

bool decode_dds(const uint8_t* p, size_t n, DecodedImage* out, bool header_only) {
    // The length test comes first, so the header reads that follow stay inside the data.
    if (n < DDS_DATA || rd_u32(p, 0) != make_fourcc('D', 'D', 'S', ' ') || rd_u32(p, OFF_HEADER_SIZE) != 124 ||
        rd_u32(p, OFF_PF_SIZE) != 32)
        return false;
    uint32_t flags = rd_u32(p, OFF_PF_FLAGS), bits = rd_u32(p, OFF_PF_BITS);
    if ((flags & PF_FOURCC) || !(flags & PF_RGB) || (bits != 16 && bits != 24 && bits != 32)) return false;
    uint32_t w = rd_u32(p, OFF_WIDTH), h = rd_u32(p, OFF_HEIGHT);
    if (!picture_size_ok(w, h)) return false;
    const size_t bpp = bits / 8u, count = static_cast<size_t>(w) * h;
    // Rows are taken as tightly packed, and bytes after the top level are allowed.
    if ((n - DDS_DATA) / bpp < count) return false;
    uint32_t rm = rd_u32(p, OFF_PF_RMASK), gm = rd_u32(p, OFF_PF_GMASK), bm = rd_u32(p, OFF_PF_BMASK);
    // Without the alpha flag the mask field is ignored and pixels come out opaque.
    uint32_t am = (flags & PF_ALPHAPIXELS) ? rd_u32(p, OFF_PF_AMASK) : 0;
    out->width = w;
    out->height = h;
    out->format = mask_format(bits, rm, gm, bm, am);
    out->kind = IFF_DDS;
    if (header_only) return true;
    out->argb.resize(count);
    for (size_t i = 0; i < count; i++) {
        const uint8_t* q = p + DDS_DATA + i * bpp;
        // Three bytes are joined lowest first, so 10 20 30 (hex) becomes 0x302010 and mask
        // 0xFF0000 picks 0x30.
        uint32_t v = bpp == 4 ? rd_u32(q, 0) : bpp == 3 ? (q[0] | (q[1] << 8) | (q[2] << 16)) : rd_u16(q, 0);
        uint32_t a = am ? mask_channel(v, am) : 255;
        out->argb[i] = (a << 24) | (mask_channel(v, rm) << 16) | (mask_channel(v, gm) << 8) | mask_channel(v, bm);
    }
    return true;
}

} // namespace plat::gpu

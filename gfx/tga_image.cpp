// Byte size and overlay merge of expanded TGA images.
#include "gfx/tga_image.hpp"

#include <algorithm>
#include <cstring>

#include "gfx/texfile_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"

// Builds blank 32-bit TGA images, measures expanded ones and lays one over another, each image
// being one block of header, pixels and footer. Nothing is kept between calls: tga_size and
// tex_merge_overlay read the dimensions back from the header, so it must be right and the pixels
// must follow it directly.
uint8_t* tga_new(uint32_t width, uint32_t height, uint8_t descriptor, const char* tag) {
    if (width > 0xFFFF || height > 0xFFFF) return nullptr;
    const uint64_t pixel_bytes = uint64_t{width} * height * 4;
    const uint64_t total = TGA_EXTRA_SIZE + pixel_bytes;
    // Summed in 64 bits so that it cannot wrap: 40,000 by 30,000 passes the side check but needs
    // over 4.8 billion bytes.
    if (total > 0xFFFFFFFFu) return nullptr;
    uint8_t* tga = static_cast<uint8_t*>(mem_alloc_zeroed(static_cast<uint32_t>(total), tag));
    if (!tga) return nullptr;
    plat::wr_u8(tga, OFF_TGA_IMAGE_TYPE, 2);
    plat::wr_u16(tga, OFF_TGA_WIDTH, static_cast<uint16_t>(width));
    plat::wr_u16(tga, OFF_TGA_HEIGHT, static_cast<uint16_t>(height));
    plat::wr_u8(tga, OFF_TGA_DEPTH, 32);
    plat::wr_u8(tga, OFF_TGA_DESCRIPTOR, descriptor);
    // The eight bytes skipped are the footer's two offsets, left zero by the cleared allocation.
    std::memcpy(tga + TGA_HEADER_SIZE + pixel_bytes + 8, TGA_SIGNATURE, sizeof(TGA_SIGNATURE) - 1);
    return tga;
}

uint32_t tga_size(const uint8_t* tga) {
    uint32_t pixels = static_cast<uint32_t>(plat::rd_u16(tga, OFF_TGA_WIDTH)) * plat::rd_u16(tga, OFF_TGA_HEIGHT);
    switch (plat::rd_u8(tga, OFF_TGA_DEPTH)) {
    case 8:
        return TGA_EXTRA_SIZE + pixels;
    case 24:
        return TGA_EXTRA_SIZE + pixels * 3;
    case 32:
        return TGA_EXTRA_SIZE + pixels * 4;
    default:
        return TGA_EXTRA_SIZE;
    }
}

void tex_merge_overlay(uint8_t* base, const uint8_t* overlay) {
    const uint32_t bw = plat::rd_u16(base, OFF_TGA_WIDTH), bh = plat::rd_u16(base, OFF_TGA_HEIGHT);
    const uint32_t ow = plat::rd_u16(overlay, OFF_TGA_WIDTH), oh = plat::rd_u16(overlay, OFF_TGA_HEIGHT);
    const uint32_t w = std::min(bw, ow), h = std::min(bh, oh);
    for (uint32_t y = 0; y < h; y++) {
        // Rows advance by each image's own width, not the shared one: row 2 starts 800 bytes into
        // a 100-wide base but 480 into a 60-wide overlay.
        uint8_t* b = base + TGA_HEADER_SIZE + static_cast<size_t>(y) * bw * 4;
        const uint8_t* o = overlay + TGA_HEADER_SIZE + static_cast<size_t>(y) * ow * 4;
        for (uint32_t x = 0; x < w; x++)
            if (o[4 * x + 3] == 255) std::memcpy(b + 4 * x, o + 4 * x, 3);
    }
}

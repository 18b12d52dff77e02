// Packed image data built by the tests, plane by plane, so that each fixture shows the bytes it is about.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/texfile_layout.hpp"
#include "platform/bytes.hpp"

using Bytes = std::vector<uint8_t>;

// A packed plane from rows that are already run-length packed.
inline Bytes packed_plane(const std::vector<Bytes>& packed_rows) {
    Bytes p = {0, 1};
    for (const Bytes& r : packed_rows) {
        p.push_back(static_cast<uint8_t>(r.size() >> 8));
        p.push_back(static_cast<uint8_t>(r.size()));
    }
    for (const Bytes& r : packed_rows) p.insert(p.end(), r.begin(), r.end());
    return p;
}

// A row as literal runs of at most 129 bytes.
inline Bytes literal_row(const Bytes& row) {
    Bytes out;
    for (size_t i = 0; i < row.size(); i += 129) {
        size_t n = row.size() - i < 129 ? row.size() - i : 129;
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), row.begin() + i, row.begin() + i + n);
    }
    return out;
}

// A raw plane whose size divided by the row count is the row length (three rows or more).
inline Bytes raw_plane(const std::vector<Bytes>& rows) {
    Bytes p = {0, 0};
    for (const Bytes& r : rows) p.insert(p.end(), r.begin(), r.end());
    return p;
}

struct PackedImage {
    uint32_t width = 0, height = 0, origin_x = 0, origin_y = 0;
    uint8_t storage = TEXFILE_STORAGE_PLANES, type = TEXFILE_TYPE_RGBA;
    uint16_t version = TEXFILE_VERSION;
    struct Plane {
        uint32_t channel;
        Bytes bytes;
    };
    std::vector<Plane> planes;
    Bytes palette;

    static constexpr uint32_t kHead = 40;       // the header's offset in the file
    static constexpr uint32_t kFirstData = 128; // from the header

    Bytes bytes() const {
        Bytes f(kHead + kFirstData, 0);
        std::memcpy(f.data(), TEXFILE_MAGIC, TEXFILE_MAGIC_SIZE);
        plat::wr_u32(f.data(), OFF_TEXFILE_ITEM_TABLE, 28);
        plat::wr_u32(f.data(), 28, kHead);
        uint8_t* h = f.data() + kHead;
        plat::wr_u16(h, OFF_TEXHEAD_VERSION, version);
        plat::wr_u32(h, OFF_TEXHEAD_WIDTH, width);
        plat::wr_u32(h, OFF_TEXHEAD_HEIGHT, height);
        plat::wr_u32(h, OFF_TEXHEAD_ORIGIN_X, origin_x);
        plat::wr_u32(h, OFF_TEXHEAD_ORIGIN_Y, origin_y);
        plat::wr_u8(h, OFF_TEXHEAD_STORAGE, storage);
        plat::wr_u8(h, OFF_TEXHEAD_TYPE, type);
        for (int i = 0; i < 4; i++) plat::wr_u32(h, OFF_TEXHEAD_CHANNEL + 4 * i, 0x7777);
        uint32_t at = kFirstData;
        Bytes data;
        for (size_t i = 0; i < planes.size(); i++) {
            plat::wr_u32(h, OFF_TEXHEAD_CHANNEL + 4 * i, planes[i].channel);
            plat::wr_u32(h, OFF_TEXHEAD_PLANE_OFFSET + 4 * i, at);
            plat::wr_u32(h, OFF_TEXHEAD_PLANE_SIZE + 4 * i, static_cast<uint32_t>(planes[i].bytes.size()));
            data.insert(data.end(), planes[i].bytes.begin(), planes[i].bytes.end());
            at += static_cast<uint32_t>(planes[i].bytes.size());
        }
        if (!palette.empty()) {
            plat::wr_u32(h, OFF_TEXHEAD_PALETTE_OFFSET, at);
            plat::wr_u32(h, OFF_TEXHEAD_PALETTE_SIZE, static_cast<uint32_t>(palette.size()));
            data.insert(data.end(), palette.begin(), palette.end());
        }
        f.insert(f.end(), data.begin(), data.end());
        return f;
    }
};

// The expected expansion: header, pixels from a function of the canvas position, footer.
template <class PixelFn> Bytes tga_image(uint32_t cw, uint32_t ch, PixelFn pixel) {
    Bytes t(TGA_EXTRA_SIZE + static_cast<size_t>(cw) * ch * 4, 0);
    t[OFF_TGA_IMAGE_TYPE] = 2;
    plat::wr_u16(t.data(), OFF_TGA_WIDTH, static_cast<uint16_t>(cw));
    plat::wr_u16(t.data(), OFF_TGA_HEIGHT, static_cast<uint16_t>(ch));
    t[OFF_TGA_DEPTH] = 32;
    t[OFF_TGA_DESCRIPTOR] = 0x20;
    for (uint32_t y = 0; y < ch; y++)
        for (uint32_t x = 0; x < cw; x++) {
            uint32_t v = pixel(x, y); // 0xAARRGGBB
            plat::wr_u32(t.data(), TGA_HEADER_SIZE + (static_cast<size_t>(y) * cw + x) * 4, v);
        }
    std::memcpy(t.data() + t.size() - 20, "TRUEVISION-TARGA", 16);
    return t;
}

// Packed image data: every type and storage expands to the expected TGA byte for byte, and damaged data is
// refused or clipped without a write out of bounds (the ci build runs these under AddressSanitizer).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gfx/texfile.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/memory.hpp"
#include "texfile_builder.hpp"

namespace {

// A test picture: channel c (0 blue, 1 green, 2 red, 3 alpha) at (x, y), with flat stretches and gradients.
uint8_t source(int c, uint32_t x, uint32_t y) {
    switch (c) {
    case 0:
        // Sums wrap at 256 through the cast: x 37, y 0 gives 259, stored as 3.
        return static_cast<uint8_t>(x * 7 + y * 3);
    case 1:
        // The first 20 columns hold one value, a flat stretch next to a gradient; at x 20, y 0 the
        // value drops from 0x40 to 20.
        return x < 20 ? 0x40 : static_cast<uint8_t>(x + y);
    case 2:
        return static_cast<uint8_t>(x ^ (y * 5));
    default:
        // Setting bit 0 keeps alpha odd, so no source pixel has alpha 0 and a drawn pixel can't be
        // mistaken for clear canvas.
        return static_cast<uint8_t>((x + y * 11) | 1);
    }
}

// Joins the channels into one word with blue in the low byte and alpha on top. At (0, 0) they are
// 0, 0x40, 0 and 1, which gives 0x01004000.
uint32_t source_pixel(uint32_t x, uint32_t y) {
    // Alpha is widened before its shift because a uint8_t is promoted to int, and a value of 0x80
    // or more moved up 24 bits would not fit a signed int.
    return source(0, x, y) | source(1, x, y) << 8 | source(2, x, y) << 16 |
           static_cast<uint32_t>(source(3, x, y)) << 24;
}

constexpr int kChannelOfPlane[4] = {2, 1, 0, 3}; // planes stored red, green, blue, alpha
// Runs parallel to kChannelOfPlane: entry p of both arrays must describe the same plane, or the
// planes would carry the wrong id.
constexpr uint32_t kPlaneIds[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE,
                                   TEXFILE_CHANNEL_ALPHA};

// Rows of one channel, row_width long; columns past the picture hold pad.
std::vector<Bytes> channel_rows(int c, uint32_t w, uint32_t h, uint32_t row_width, uint8_t pad) {
    // Each row starts out as pad and the loop overwrites only the picture columns, so whatever
    // lies past w keeps the pad value.
    std::vector<Bytes> rows(h, Bytes(row_width, pad));
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w && x < row_width; x++) rows[y][x] = source(c, x, y);
    return rows;
}

// Builds a planar picture whose samples come from source(). Raw rows are padded to a width that is
// a multiple of four, while packed rows are encoded at the exact width w.
PackedImage colour_image(uint8_t type, uint32_t w, uint32_t h, uint32_t ox, uint32_t oy, bool raw_rows) {
    PackedImage img;
    img.type = type;
    img.width = w, img.height = h, img.origin_x = ox, img.origin_y = oy;
    // Rounds the width up to a multiple of four: 9 becomes 12 and 100 stays 100.
    const uint32_t dw = (w + 3) & ~3u;
    // A type other than RGBA gets three planes and so no alpha data; the tables put alpha last,
    // which lets the loop simply stop early.
    for (int p = 0; p < (type == TEXFILE_TYPE_RGBA ? 4 : 3); p++) {
        if (raw_rows) {
            // The 0xEE padding is meant to be seen: a decoder that reads the rounded width puts it
            // on the canvas, where the expected image can name it.
            img.planes.push_back({kPlaneIds[p], raw_plane(channel_rows(kChannelOfPlane[p], w, h, dw, 0xEE))});
        } else {
            std::vector<Bytes> rows;
            for (const Bytes& r : channel_rows(kChannelOfPlane[p], w, h, w, 0)) rows.push_back(literal_row(r));
            img.planes.push_back({kPlaneIds[p], packed_plane(rows)});
        }
    }
    return img;
}

// Owns a copy of one expansion. When the data is refused, ok stays false and tga stays empty, so
// check ok before looking at the bytes.
struct Expanded {
    Bytes tga;
    TEX_DATA slot{};
    bool ok = false;
};

// Runs the expansion, copies the result into a vector and frees the original, so a test has
// nothing to release itself.
Expanded expand(const Bytes& data) {
    Expanded e;
    uint8_t* t = texfile_tenkai(data.data(), static_cast<uint32_t>(data.size()), &e.slot);
    if (t) {
        // The call returns only a pointer, so the length of the buffer has to be worked out from
        // the canvas size in its own header.
        uint32_t cw = plat::rd_u16(t, OFF_TGA_WIDTH), ch = plat::rd_u16(t, OFF_TGA_HEIGHT);
        // The cast makes the product a size_t before it grows. A 128x64 canvas has 32,768 bytes of
        // pixels on top of the fixed extra bytes.
        e.tga.assign(t, t + TGA_EXTRA_SIZE + static_cast<size_t>(cw) * ch * 4);
        mem_free(t);
        e.ok = true;
    }
    return e;
}

// Reports the first differing pixel, which says more than a byte offset.
void expect_same_image(const Bytes& got, const Bytes& want, const std::string& what) {
    // The loop indexes both vectors with one counter, so the sizes must match first. A fatal
    // failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); i++) {
        if (got[i] != want[i]) {
            // Stops at the first difference, so a wrong picture gives one message rather than
            // thousands. Four bytes make a pixel, and a difference inside the header is shown as
            // pixel 0.
            ADD_FAILURE() << what << ": first difference at byte " << i << " (pixel "
                          << (i >= TGA_HEADER_SIZE ? (i - TGA_HEADER_SIZE) / 4 : 0) << ")";
            return;
        }
    }
}

uint32_t crc(const Bytes& b) {
    return Crc32(b.data(), static_cast<uint32_t>(b.size()));
}

// The right and bottom edges are excluded: for a rectangle at (10, 4) of 100x60, x 109 is inside
// and x 110 is not.
bool inside(uint32_t x, uint32_t y, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h) {
    return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

} // namespace

TEST(Texfile, Pow2Ceil) {
    // Besides plain rounding, the table fixes both ends: 0 stays 0, and a value above the limit,
    // such as 20000, is held at 8192.
    const uint32_t cases[][2] = {{0, 0},       {1, 1},       {2, 2},       {3, 4},       {64, 64},     {65, 128},
                                 {4095, 4096}, {4096, 4096}, {4097, 8192}, {5000, 8192}, {20000, 8192}};
    for (auto& c : cases) EXPECT_EQ(pow2_ceil(c[0]), c[1]) << c[0];
}

TEST(Texfile, Check) {
    Bytes good = PackedImage{}.bytes();
    EXPECT_EQ(texfile_check(good.data(), static_cast<uint32_t>(good.size())), 1);
    // Eleven bytes cut off only the twelfth, at index 11, which is the byte the next step
    // overwrites with the full length in place.
    EXPECT_EQ(texfile_check(good.data(), 11), 0); // the terminator is part of the magic
    good[11] = '!';
    EXPECT_EQ(texfile_check(good.data(), static_cast<uint32_t>(good.size())), 0);
    // The length is not zero here, so it is the null pointer itself that must be answered with 0.
    EXPECT_EQ(texfile_check(nullptr, 100), 0);
}

// Every type and storage against an image worked out independently, and pinned by a CRC of its bytes.
TEST(Texfile, EveryTypeAndStorageExpandsToItsImage) {
    // One picture with what its expansion must give. The builder runs once per case, and pixel(x,
    // y) returns the expected word for a place on the canvas, not in the picture.
    struct Case {
        const char* name;
        std::function<PackedImage()> make;
        uint32_t canvas_w, canvas_h;
        std::function<uint32_t(uint32_t, uint32_t)> pixel;
        // The origin left in the slot for later use, which differs by type: the type 5 and type 2
        // cases expect 0, the type 4 cases expect the origin of the picture.
        int32_t slot_origin_x, slot_origin_y;
        uint32_t crc;
    };
    // For types 4 and 5 the canvas is origin plus size, rounded up to a power of two: 10 + 100 =
    // 110 gives 128, and 4 + 60 = 64 stays 64. The type 2 cases and the unknown type keep the
    // plain picture size, such as 13x3.
    const Case cases[] = {
        {"type 5 packed, 100x60 at (10,4)", [] { return colour_image(TEXFILE_TYPE_RGBA, 100, 60, 10, 4, false); }, 128,
         64, [](uint32_t x, uint32_t y) { return inside(x, y, 10, 4, 100, 60) ? source_pixel(x - 10, y - 4) : 0; }, 0,
         0, 0xDB30E3AE},
        {"type 5 raw rows, 9x5 at (2,1)", [] { return colour_image(TEXFILE_TYPE_RGBA, 9, 5, 2, 1, true); }, 16, 8,
         // Raw rows are read at the rounded width: their padding lands beside the picture.
         [](uint32_t x, uint32_t y) {
             // The picture covers columns 2 to 10. Columns 11 to 13 come from the padding, which
             // is 0xEE in all four planes and so gives the word 0xEEEEEEEE.
             if (inside(x, y, 2, 1, 9, 5)) return source_pixel(x - 2, y - 1);
             return inside(x, y, 2, 1, 12, 5) ? 0xEEEEEEEEu : 0u;
         },
         0, 0, 0x10A6087F},
        {"type 4 packed, 10x5 at (1,1)", [] { return colour_image(TEXFILE_TYPE_RGB, 10, 5, 1, 1, false); }, 16, 8,
         // Alpha 255 over the rounded width, inside the rectangle only.
         [](uint32_t x, uint32_t y) {
             // The three planes bring no alpha, so it is expected as 255. Columns 11 and 12 belong
             // to the rounded width of 12 but not to the picture: opaque black.
             if (inside(x, y, 1, 1, 10, 5)) return (source_pixel(x - 1, y - 1) & 0xFFFFFF) | 0xFF000000u;
             return inside(x, y, 1, 1, 12, 5) ? 0xFF000000u : 0u;
         },
         1, 1, 0x148908F9},
        {"type 4 raw blue-green-red, 6x3 at (2,1)",
         [] {
             PackedImage img;
             img.type = TEXFILE_TYPE_RGB;
             img.storage = TEXFILE_STORAGE_RAW;
             img.width = 6, img.height = 3, img.origin_x = 2, img.origin_y = 1;
             Bytes raw;
             // One block of interleaved pixels, three bytes each in the order blue, green, red.
             // The picture is 6 wide but a row has 8 pixels, so 24 bytes, the last two pixels
             // being padding.
             for (uint32_t y = 0; y < 3; y++)
                 for (uint32_t x = 0; x < 8; x++)
                     for (int c = 0; c < 3; c++) raw.push_back(x < 6 ? source(c, x, y) : 0xEE);
             img.planes.push_back({0, raw});
             return img;
         },
         8, 4,
         // The rounded rows reach past the canvas and are cut at its edge.
         [](uint32_t x, uint32_t y) {
             // From origin 2, the padding of columns 6 and 7 would fall on canvas columns 8 and 9.
             // The canvas ends at 7, so 0xEE must not show up, neither here nor at the start of
             // the next row.
             return inside(x, y, 2, 1, 6, 3) ? (source_pixel(x - 2, y - 1) & 0xFFFFFF) | 0xFF000000u : 0u;
         },
         2, 1, 0x5FAE7A58},
        {"type 2 packed, 8x4, entry 1 clear",
         [] {
             PackedImage img;
             img.type = TEXFILE_TYPE_PALETTE;
             // The origin is deliberately not zero: the canvas still has to be 8x4 with slot
             // origin 0, while first_origin keeps 5 and 6.
             img.width = 8, img.height = 4, img.origin_x = 5, img.origin_y = 6;
             img.palette.assign(TEXFILE_PALETTE_SIZE, 0);
             // Entry 2, for example, is 0x80020406: half alpha with a different value in each
             // colour byte, so swapped channels would be noticed.
             for (int i = 0; i < 256; i++) plat::wr_u32(img.palette.data(), 4 * i, 0x80000000u | i * 0x010203u);
             plat::wr_u32(img.palette.data(), 4, 0x00ABCDEFu); // alpha 0: the pixel becomes 0, 0, 0, 0
             std::vector<Bytes> rows;
             for (uint32_t y = 0; y < 4; y++) {
                 Bytes r;
                 // Diagonal stripes of entries 0, 1 and 2 put clear pixels directly beside visible
                 // ones.
                 for (uint32_t x = 0; x < 8; x++) r.push_back(static_cast<uint8_t>((x + y) % 3));
                 rows.push_back(literal_row(r));
             }
             img.planes.push_back({0, packed_plane(rows)});
             return img;
         },
         8, 4,
         [](uint32_t x, uint32_t y) {
             uint32_t i = (x + y) % 3;
             return i == 1 ? 0u : 0x80000000u | i * 0x010203u;
         },
         0, 0, 0x34673405},
        {"type 2 packed, width 13 (rows decoded 16 wide)",
         [] {
             PackedImage img;
             img.type = TEXFILE_TYPE_PALETTE;
             img.width = 13, img.height = 3;
             img.palette.assign(TEXFILE_PALETTE_SIZE, 0);
             for (int i = 0; i < 256; i++) plat::wr_u32(img.palette.data(), 4 * i, 0xFF000000u | i);
             std::vector<Bytes> rows;
             for (uint32_t y = 0; y < 3; y++) {
                 Bytes r;
                 // Each row carries 16 indices for 13 visible pixels. Reading on after 13 would
                 // shift the next row by three. Indices are x * 16 + y, at most 12 * 16 + 2 = 194,
                 // so they fit a byte and no two pixels share one.
                 for (uint32_t x = 0; x < 16; x++) r.push_back(static_cast<uint8_t>(x < 13 ? x * 16 + y : 0xEE));
                 rows.push_back(literal_row(r));
             }
             img.planes.push_back({0, packed_plane(rows)});
             return img;
         },
         13, 3, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x * 16 + y); }, 0, 0, 0xB9CEE563},
        {"1x1 type 5", [] { return colour_image(TEXFILE_TYPE_RGBA, 1, 1, 0, 0, false); }, 1, 1,
         [](uint32_t, uint32_t) { return source_pixel(0, 0); }, 0, 0, 0x68CDE12F},
        {"1x1 type 4", [] { return colour_image(TEXFILE_TYPE_RGB, 1, 1, 0, 0, false); }, 1, 1,
         // The rounded width reaches past the 1-pixel canvas: alpha only where the canvas is.
         [](uint32_t, uint32_t) { return (source_pixel(0, 0) & 0xFFFFFF) | 0xFF000000u; }, 0, 0, 0x9C8B2623},
        {"run header 128 copies 129 bytes; 129-255 repeat",
         [] {
             // Width 132 is the sum of the three runs below: 129 copied bytes, 2 repeats and 1
             // literal.
             PackedImage img = colour_image(TEXFILE_TYPE_RGBA, 132, 1, 0, 0, false);
             for (auto& plane : img.planes) {
                 // 128 is the highest header that still copies, and it copies one byte more than
                 // its value; from 129 up the next byte is repeated 257 minus header times.
                 Bytes row = {128};
                 for (int i = 0; i < 129; i++) row.push_back(static_cast<uint8_t>(i));
                 row.push_back(255); // 257 - 255 = 2 copies
                 row.push_back(0x77);
                 row.push_back(0); // one literal
                 row.push_back(0x99);
                 plane.bytes = packed_plane({row});
             }
             return img;
         },
         256, 1,
         [](uint32_t x, uint32_t) -> uint32_t {
             // Columns 0 to 128 hold the ramp, 129 and 130 the repeated byte, 131 the literal; 132
             // to 255 are canvas that the picture doesn't reach.
             uint32_t v = x < 129 ? x : x < 131 ? 0x77 : x == 131 ? 0x99 : 0;
             // The four planes hold the same row, so the byte appears in each channel: 0x77
             // becomes 0x77777777.
             return v * 0x01010101u;
         },
         0, 0, 0x51A05F33},
        {"an unknown type keeps its size and stays clear",
         [] {
             PackedImage img = colour_image(TEXFILE_TYPE_RGBA, 5, 3, 1, 1, false);
             // Changed only after the planes are built, so the data holds complete type 5 planes
             // and still nothing may be drawn.
             img.type = 3;
             return img;
         },
         5, 3, [](uint32_t, uint32_t) { return 0u; }, 1, 1, 0xDD6E39DA},
    };
    for (const Case& c : cases) {
        PackedImage img = c.make();
        Expanded e = expand(img.bytes());
        ASSERT_TRUE(e.ok) << c.name;
        expect_same_image(e.tga, tga_image(c.canvas_w, c.canvas_h, c.pixel), c.name);
        EXPECT_EQ(e.slot.origin_x, c.slot_origin_x) << c.name;
        EXPECT_EQ(e.slot.origin_y, c.slot_origin_y) << c.name;
        // first_origin keeps the origin from the picture's header even in the cases where origin_x
        // and origin_y are expected as 0.
        EXPECT_EQ(e.slot.first_origin_x, static_cast<int32_t>(img.origin_x)) << c.name;
        EXPECT_EQ(e.slot.first_origin_y, static_cast<int32_t>(img.origin_y)) << c.name;
        EXPECT_EQ(e.slot.packed_width, static_cast<int32_t>(img.width)) << c.name;
        EXPECT_EQ(e.slot.packed_height, static_cast<int32_t>(img.height)) << c.name;
        // Doesn't depend on tga_image: if that helper and the expansion changed in the same way,
        // the comparison above would still pass but this would not.
        EXPECT_EQ(crc(e.tga), c.crc) << c.name;
    }
}

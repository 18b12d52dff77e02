// Damaged and oversized packed image data: refused, or clipped and decoded as far as it goes, never written out of
// bounds (the ci build runs these under AddressSanitizer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "gfx/texfile.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/memory.hpp"
#include "texfile_builder.hpp"

namespace texfile_damage_test {

// A 4x3 type-5 image of one flat colour per plane: red 0x11, green 0x22, blue 0x33, alpha 0x44.
PackedImage flat_image() {
    PackedImage img;
    img.width = 4, img.height = 3;
    const uint32_t ids[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE, TEXFILE_CHANNEL_ALPHA};
    for (int p = 0; p < 4; p++) {
        uint8_t v = static_cast<uint8_t>(0x11 * (p + 1));
        img.planes.push_back({ids[p], packed_plane({{253, v}, {253, v}, {253, v}})}); // 257 - 253 = 4 copies
    }
    return img;
}

struct Result {
    bool ok = false;
    uint32_t width = 0, height = 0;
    Bytes pixels; // 0xAARRGGBB words, canvas order
    std::vector<RecordedBoxes::Box> boxes;
    uint32_t at(uint32_t x, uint32_t y) const { return plat::rd_u32(pixels.data(), (y * width + x) * 4); }
};

Result expand(const Bytes& data) {
    RecordedBoxes boxes;
    Result r;
    uint8_t* t = texfile_tenkai(data.data(), static_cast<uint32_t>(data.size()), nullptr);
    if (t) {
        r.ok = true;
        r.width = plat::rd_u16(t, OFF_TGA_WIDTH);
        r.height = plat::rd_u16(t, OFF_TGA_HEIGHT);
        r.pixels.assign(t + TGA_HEADER_SIZE, t + TGA_HEADER_SIZE + r.width * r.height * 4);
        mem_free(t);
    }
    r.boxes = boxes.boxes;
    return r;
}

void set_head_u32(Bytes& f, uint32_t off, uint32_t v) {
    plat::wr_u32(f.data(), PackedImage::kHead + off, v);
}

TEST(TexfileDamage, RefusedData) {
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* box; // the box shown, or null
    };
    const Case cases[] = {
        {"not packed data", [] { return Bytes(64, 'x'); }, "no texfile err"},
        {"shorter than the item table offset", [] { return Bytes(TEXFILE_MAGIC, TEXFILE_MAGIC + 12); }, nullptr},
        {"item table outside the data",
         [] {
             Bytes f = flat_image().bytes();
             plat::wr_u32(f.data(), OFF_TEXFILE_ITEM_TABLE, static_cast<uint32_t>(f.size()) - 3);
             return f;
         },
         nullptr},
        {"header outside the data",
         [] {
             Bytes f = flat_image().bytes();
             plat::wr_u32(f.data(), 28, static_cast<uint32_t>(f.size()) - 100);
             return f;
         },
         nullptr},
        {"wrong version",
         [] {
             PackedImage img = flat_image();
             img.version = 2;
             return img.bytes();
         },
         nullptr},
        {"type 5 canvas over 8,192",
         [] {
             PackedImage img = flat_image();
             img.width = 8000;
             img.origin_x = 193;
             return img.bytes();
         },
         nullptr},
        {"type 2 wider than 8,192",
         [] {
             PackedImage img = flat_image();
             img.type = TEXFILE_TYPE_PALETTE;
             img.width = 9000;
             return img.bytes();
         },
         nullptr},
        {"type 5 canvas larger than any game picture (2,049 x 2,048 rounds up to 4,096 x 2,048)",
         [] {
             PackedImage img = flat_image();
             img.width = 2049;
             img.height = 2048;
             return img.bytes();
         },
         nullptr},
        {"type 2 of 2,049 x 2,048",
         [] {
             PackedImage img = flat_image();
             img.type = TEXFILE_TYPE_PALETTE;
             img.width = 2049;
             img.height = 2048;
             return img.bytes();
         },
         nullptr},
        {"origin near the top of the 32-bit range",
         [] {
             PackedImage img = flat_image();
             img.origin_y = 0xFFFFFFF0u;
             return img.bytes();
         },
         nullptr},
        {"type 5 without an alpha plane",
         [] {
             PackedImage img = flat_image();
             img.planes[3].channel = TEXFILE_CHANNEL_RED;
             return img.bytes();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        Result r = expand(c.make());
        EXPECT_FALSE(r.ok) << c.name;
        if (c.box) {
            ASSERT_EQ(r.boxes.size(), 1u) << c.name;
            EXPECT_EQ(r.boxes[0].text, c.box);
            EXPECT_EQ(r.boxes[0].caption, "TEST");
        } else {
            EXPECT_TRUE(r.boxes.empty()) << c.name;
        }
    }
}

// The largest canvases a game picture can need are still taken.
TEST(TexfileDamage, CanvasesUpToTheLargestGamePicture) {
    struct Case {
        uint8_t type;
        uint32_t width, height, canvas_w, canvas_h;
    } cases[] = {{TEXFILE_TYPE_RGBA, 1280, 720, 2048, 1024},
                 {TEXFILE_TYPE_RGBA, 2048, 2048, 2048, 2048},
                 {TEXFILE_TYPE_RGBA, 4096, 100, 4096, 128},
                 {TEXFILE_TYPE_PALETTE, 4096, 1024, 4096, 1024}};
    for (const Case& c : cases) {
        PackedImage img = flat_image();
        img.type = c.type;
        img.width = c.width;
        img.height = c.height;
        Bytes f = img.bytes();
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(texfile_canvas(f.data(), static_cast<uint32_t>(f.size()), &w, &h)) << c.width;
        EXPECT_EQ(w, c.canvas_w);
        EXPECT_EQ(h, c.canvas_h);
    }
}

// The fuzz target's seed of more than a million pixels expands whole, so that its damaged copies reach the large
// paths.
TEST(TexfileDamage, TheLargeFuzzSeedExpandsWhole) {
    const char* src = std::getenv("QX_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    std::ifstream in(std::string(src) + "/fuzz/corpus/texfile/rgba_1024x1100", std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), {});
    Result r = expand(file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, 1024u);
    EXPECT_EQ(r.height, 2048u);
    EXPECT_EQ(r.at(1023, 1099), 0xFF204060u);
    EXPECT_EQ(r.at(0, 1100), 0u); // below the picture
}

// A damaged plane fails alone: what it wrote stays, the other planes are still decoded.
TEST(TexfileDamage, FailedPlanesAndClippedRows) {
    struct Case {
        const char* name;
        std::function<void(PackedImage&)> damage_image;
        std::function<void(Bytes&)> damage_bytes;
        std::function<void(const Result&)> check;
    };
    auto whole = [](const Result& r) {
        for (uint32_t y = 0; y < 3; y++)
            for (uint32_t x = 0; x < 4; x++) ASSERT_EQ(r.at(x, y), 0x44112233u) << x << "," << y;
    };
    auto red_gone = [](const Result& r) {
        for (uint32_t y = 0; y < 3; y++)
            for (uint32_t x = 0; x < 4; x++) ASSERT_EQ(r.at(x, y), 0x44002233u) << x << "," << y;
    };
    const Case cases[] = {
        {"intact", nullptr, nullptr, whole},
        {"a run reaches past its row's count: rows before it stay",
         [](PackedImage& img) {
             img.planes[0].bytes = packed_plane({{253, 0x11}, {253}, {253, 0x11}});
         },
         nullptr,
         [](const Result& r) {
             EXPECT_EQ(r.at(3, 0), 0x44112233u);
             EXPECT_EQ(r.at(0, 1), 0x44002233u);
             EXPECT_EQ(r.at(0, 2), 0x44002233u);
         }},
        {"a literal run longer than its row",
         [](PackedImage& img) {
             img.planes[0].bytes = packed_plane({{5, 1, 2}, {253, 0x11}, {253, 0x11}});
         },
         nullptr, [](const Result& r) { EXPECT_EQ(r.at(0, 2), 0x44002233u); }},
        {"row counts never add up to the plane",
         [](PackedImage& img) { img.planes[0].bytes = {0, 1, 0xFF, 0xFF, 253, 0x11}; }, nullptr, red_gone},
        {"a plane code that is neither raw nor packed", [](PackedImage& img) { img.planes[0].bytes[1] = 7; }, nullptr,
         red_gone},
        {"a plane of one byte", [](PackedImage& img) { img.planes[0].bytes = {0}; }, nullptr, red_gone},
        {"a plane offset outside the data", nullptr,
         [](Bytes& f) { set_head_u32(f, OFF_TEXHEAD_PLANE_OFFSET, 0x7FFFFFF0u); }, red_gone},
        {"a plane size past the end of the data", nullptr,
         [](Bytes& f) { set_head_u32(f, OFF_TEXHEAD_PLANE_SIZE, 0xFFFFFFFFu); }, red_gone},
        {"rows that expand far past the width are cut at the canvas",
         [](PackedImage& img) {
             img.planes[0].bytes = packed_plane({{129, 0x11, 129, 0x11, 129, 0x11}, {253, 0x11}, {253, 0x11}});
         },
         nullptr, whole},
        {"more rows than the height",
         [](PackedImage& img) {
             img.planes[0].bytes = packed_plane({{253, 0x11}, {253, 0x11}, {253, 0x11}, {253, 0x55}, {253, 0x55}});
         },
         nullptr, whole},
        {"fewer rows than the height leave the rest clear",
         [](PackedImage& img) {
             img.planes[0].bytes = packed_plane({{253, 0x11}});
         },
         nullptr,
         [](const Result& r) {
             EXPECT_EQ(r.at(0, 0), 0x44112233u);
             EXPECT_EQ(r.at(0, 2), 0x44002233u);
         }},
        {"a raw plane shorter than its rows",
         [](PackedImage& img) {
             img.planes[0].bytes = {0, 0, 0x11, 0x11};
         },
         nullptr,
         [](const Result& r) {
             EXPECT_EQ(r.at(0, 0), 0x44112233u);
             EXPECT_EQ(r.at(1, 0), 0x44002233u);
             EXPECT_EQ(r.at(0, 1), 0x44112233u);
             EXPECT_EQ(r.at(0, 2), 0x44002233u);
         }},
    };
    for (const Case& c : cases) {
        PackedImage img = flat_image();
        if (c.damage_image) c.damage_image(img);
        Bytes f = img.bytes();
        if (c.damage_bytes) c.damage_bytes(f);
        Result r = expand(f);
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.width, 4u) << c.name;
        SCOPED_TRACE(c.name);
        c.check(r);
    }
}

// Rows decoded at the width rounded up to 4 no longer spill into the next row or past the image: width 61 at
// origin 3 makes a 64-wide canvas, while the decoded rows reach column 67.
TEST(TexfileDamage, RoundedRowsStayInsideTheCanvas) {
    PackedImage img;
    img.width = 61, img.height = 2, img.origin_x = 3;
    const uint32_t ids[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE, TEXFILE_CHANNEL_ALPHA};
    for (int p = 0; p < 4; p++)
        img.planes.push_back({ids[p], packed_plane({{197, 0x99, 253, 0x99}, {197, 0x99, 253, 0x99}})}); // 60 + 4
    Result r = expand(img.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, 64u);
    EXPECT_EQ(r.height, 2u);
    for (uint32_t y = 0; y < 2; y++) {
        for (uint32_t x = 0; x < 64; x++) EXPECT_EQ(r.at(x, y), x < 3 ? 0u : 0x99999999u) << x << "," << y;
    }
}

// A palette image whose width is not a multiple of 4: each row takes the first width indices of its decoded row.
TEST(TexfileDamage, PaletteWidthNotAMultipleOfFour) {
    PackedImage img;
    img.type = TEXFILE_TYPE_PALETTE;
    img.width = 13, img.height = 100;
    img.palette.assign(TEXFILE_PALETTE_SIZE, 0xFF);
    std::vector<Bytes> rows(100, Bytes{241, 1}); // 16 indices of 1 each
    img.planes.push_back({0, packed_plane(rows)});
    Result r = expand(img.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, 13u);
    EXPECT_EQ(r.pixels.size(), 13u * 100 * 4);
    EXPECT_EQ(r.at(12, 99), 0xFFFFFFFFu);

    // A short palette: the missing entries are clear.
    img.palette.assign(8, 0xFF);
    img.planes[0].bytes = packed_plane(std::vector<Bytes>(100, Bytes{241, 2}));
    r = expand(img.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.at(0, 0), 0u);
}

// Raw palette images are not supported: the box is shown and no more than the pixel area is filled.
TEST(TexfileDamage, RawPaletteImage) {
    PackedImage img;
    img.type = TEXFILE_TYPE_PALETTE;
    img.storage = TEXFILE_STORAGE_RAW;
    img.width = 16, img.height = 16;
    img.palette.assign(TEXFILE_PALETTE_SIZE, 0xAB);
    img.planes.push_back({0, Bytes(256, 0xCD)});
    Result r = expand(img.bytes());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, "cg;pal256");
    EXPECT_EQ(r.at(15, 15), 0xABABABABu); // the palette alone fills the 16 x 16 area

    img.width = 8; // area 256 bytes: not even the palette fits
    r = expand(img.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.at(7, 7), 0xABABABABu);

    img.width = 20; // area 1,280 bytes: palette, then the plane
    r = expand(img.bytes());
    EXPECT_EQ(r.at(0, 13), 0xCDCDCDCDu);
}

TEST(TexfileDamage, UnpackEdges) {
    uint8_t canvas[16] = {};
    const uint8_t plane[] = {0, 1, 0, 2, 1, 9, 9};
    // An empty image writes nothing and answers 0.
    EXPECT_EQ(texfile_unpack_rle(canvas, 1, 0, plane, sizeof(plane), 4, 4, 0, 4, 0, 0), 0);
    EXPECT_EQ(texfile_unpack_rle(canvas, 1, 0, plane, sizeof(plane), 4, 4, 4, 0, 0, 0), 0);
    // A raw plane with a height: the row length is the size divided by it.
    const uint8_t raw[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(texfile_unpack_rle(canvas, 1, 0, raw, sizeof(raw), 4, 4, 4, 2, 0, 0), 1);
    const uint8_t want[16] = {1, 2, 3, 4, 6, 7, 8, 0};
    EXPECT_EQ(std::memcmp(canvas, want, 16), 0);
    // An origin past the canvas writes nothing.
    uint8_t clear[16] = {};
    EXPECT_EQ(texfile_unpack_rle(clear, 1, 0, plane, sizeof(plane), 4, 4, 4, 4, 9, 9), 1);
    EXPECT_EQ(std::memcmp(clear, Bytes(16, 0).data(), 16), 0);
}

} // namespace texfile_damage_test

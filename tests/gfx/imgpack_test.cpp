// The image packer's round trip: a PNG in, packed image data out, expanded back to the same pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "gfx/texfile.hpp"
#include "gfx/texfile_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"

namespace imgpack_test {

using Bytes = std::vector<uint8_t>;

// Pixels as blue, green, red, alpha bytes, rows top first.
struct Picture {
    uint32_t width, height;
    Bytes bgra;
    uint32_t at(uint32_t x, uint32_t y) const { return plat::rd_u32(bgra.data(), (y * width + x) * 4); }
};

void write_png(const std::string& path, const Picture& p) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = p.width;
    image.height = p.height;
    image.format = PNG_FORMAT_BGRA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, p.bgra.data(), 0, nullptr)) << image.message;
}

// Runs the packer; answers its exit status.
int imgpack(const std::string& args) {
    const char* tool = std::getenv("QX_IMGPACK");
    if (!tool) return -1;
    return std::system((std::string(tool) + " " + args + " 2>/dev/null").c_str());
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Expanded {
    uint32_t width = 0, height = 0;
    TEX_DATA slot{};
    Bytes pixels;
    uint32_t at(uint32_t x, uint32_t y) const { return plat::rd_u32(pixels.data(), (y * width + x) * 4); }
};

Expanded expand(const Bytes& data) {
    Expanded e;
    uint8_t* t = texfile_tenkai(data.data(), static_cast<uint32_t>(data.size()), &e.slot);
    if (!t) return e;
    e.width = plat::rd_u16(t, OFF_TGA_WIDTH);
    e.height = plat::rd_u16(t, OFF_TGA_HEIGHT);
    e.pixels.assign(t + TGA_HEADER_SIZE, t + TGA_HEADER_SIZE + e.width * e.height * 4);
    mem_free(t);
    return e;
}

// A picture with a clear margin of (left, top), flat stretches for the runs and gradients for the literals.
Picture test_picture(uint32_t w, uint32_t h, uint32_t left, uint32_t top) {
    Picture p{w, h, Bytes(w * h * 4, 0)};
    for (uint32_t y = top; y < h; y++)
        for (uint32_t x = left; x < w; x++) {
            uint32_t v = x < w / 2 ? 0xFF3060C0u : (x * 9 + y * 77) | ((x * 13 + y) & 0xFF) << 24 | 0x01000000u;
            plat::wr_u32(p.bgra.data(), (y * w + x) * 4, v);
        }
    return p;
}

TEST(Imgpack, RoundTrips) {
    ASSERT_NE(std::getenv("QX_IMGPACK"), nullptr) << "the test runs the packer named by QX_IMGPACK";
    TempGameFolder g;
    struct Case {
        const char* name;
        std::string options;
        Picture picture;
        uint32_t canvas_w, canvas_h;
        int32_t origin_x, origin_y; // in the slot after expansion
        uint32_t shift_x, shift_y;  // where the picture lands on the canvas
        bool opaque;
    };
    const Case cases[] = {
        {"type 5, trimmed", "--trim", test_picture(37, 21, 5, 3), 64, 32, 0, 0, 0, 0, false},
        {"type 5 at an origin", "--origin 6,2", test_picture(30, 10, 0, 0), 64, 16, 0, 0, 6, 2, false},
        {"type 4", "--type 4 --origin 3,2", test_picture(13, 7, 0, 0), 16, 16, 3, 2, 3, 2, true},
        {"type 4 raw", "--type 4 --storage 0 --origin 1,0", test_picture(14, 5, 0, 0), 16, 8, 1, 0, 1, 0, true},
        {"1 x 1", "", test_picture(1, 1, 0, 0), 1, 1, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        write_png(g.file("in.png"), c.picture);
        ASSERT_EQ(imgpack(c.options + " " + g.file("in.png") + " " + g.file("out.bin")), 0) << c.name;
        Expanded e = expand(read_file(g.file("out.bin")));
        ASSERT_EQ(e.width, c.canvas_w) << c.name;
        ASSERT_EQ(e.height, c.canvas_h) << c.name;
        EXPECT_EQ(e.slot.origin_x, c.origin_x) << c.name;
        EXPECT_EQ(e.slot.origin_y, c.origin_y) << c.name;
        for (uint32_t y = 0; y < c.canvas_h; y++)
            for (uint32_t x = 0; x < c.canvas_w; x++) {
                uint32_t want = 0;
                if (x >= c.shift_x && y >= c.shift_y && x - c.shift_x < c.picture.width &&
                    y - c.shift_y < c.picture.height)
                    want = c.picture.at(x - c.shift_x, y - c.shift_y);
                if (c.opaque)
                    want = x >= c.shift_x && x < c.shift_x + ((c.picture.width + 3) & ~3u) && y >= c.shift_y &&
                                   y < c.shift_y + c.picture.height
                               ? (want & 0xFFFFFF) | 0xFF000000u
                               : want;
                ASSERT_EQ(e.at(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(Imgpack, PaletteRoundTrip) {
    TempGameFolder g;
    Picture p{13, 6, Bytes(13 * 6 * 4)};
    const uint32_t colours[3] = {0xFF102030u, 0x80405060u, 0x00000000u};
    for (uint32_t y = 0; y < 6; y++)
        for (uint32_t x = 0; x < 13; x++) plat::wr_u32(p.bgra.data(), (y * 13 + x) * 4, colours[(x / 3 + y) % 3]);
    write_png(g.file("pal.png"), p);
    ASSERT_EQ(imgpack("--type 2 " + g.file("pal.png") + " " + g.file("pal.bin")), 0);
    Bytes data = read_file(g.file("pal.bin"));
    EXPECT_EQ(plat::rd_u8(data.data(), 32 + OFF_TEXHEAD_TYPE), TEXFILE_TYPE_PALETTE);
    Expanded e = expand(data);
    ASSERT_EQ(e.width, 13u);
    ASSERT_EQ(e.height, 6u);
    EXPECT_EQ(e.pixels, p.bgra);

    // More than 256 colours cannot make a palette; the packer says so and writes nothing.
    Picture many = test_picture(40, 40, 0, 0);
    for (uint32_t i = 0; i < 40 * 40; i++) plat::wr_u32(many.bgra.data(), i * 4, 0xFF000000u | i);
    write_png(g.file("many.png"), many);
    EXPECT_NE(imgpack("--type 2 " + g.file("many.png") + " " + g.file("many.bin")), 0);
    EXPECT_FALSE(g.exists("many.bin"));
    EXPECT_NE(imgpack("--storage 0 " + g.file("pal.png") + " " + g.file("x.bin")), 0); // raw is for type 4
    EXPECT_NE(imgpack(g.file("missing.png") + " " + g.file("x.bin")), 0);
}

// Placeholders for the demo data: the asked size, a darker frame, the label drawn in white over the colour.
TEST(Imgpack, Placeholder) {
    TempGameFolder g;
    ASSERT_EQ(imgpack("--placeholder 60x20 --label cid_ab --colour 406080 " + g.file("ph.bin")), 0);
    Expanded e = expand(read_file(g.file("ph.bin")));
    ASSERT_EQ(e.width, 64u);
    ASSERT_EQ(e.height, 32u);
    EXPECT_EQ(e.slot.packed_width, 60);
    EXPECT_EQ(e.slot.packed_height, 20);
    EXPECT_EQ(e.at(0, 0), 0xFF203040u); // frame
    EXPECT_EQ(e.at(5, 2), 0xFF406080u); // inside, away from the label
    EXPECT_EQ(e.at(60, 0), 0u);         // canvas beyond the picture
    uint32_t white = 0, shadow = 0;
    for (uint32_t y = 0; y < 20; y++)
        for (uint32_t x = 0; x < 60; x++) {
            white += e.at(x, y) == 0xFFFFFFFFu;
            shadow += e.at(x, y) == 0xFF000000u;
        }
    // "CID_AB" at scale 1: C 13, I 11, D 18, _ 5, A 18, B 20 dots.
    EXPECT_EQ(white, 85u);
    EXPECT_GT(shadow, 0u);
    EXPECT_NE(imgpack("--placeholder 0x5 " + g.file("bad.bin")), 0);
}

// Texts written at their places: "1/" at scale 2 from (4, 3), its dots two pixels square.
TEST(Imgpack, PlaceholderTexts) {
    TempGameFolder g;
    ASSERT_EQ(imgpack("--placeholder 40x24 --colour 406080 --text 4,3,2,1/ " + g.file("t.bin")), 0);
    Expanded e = expand(read_file(g.file("t.bin")));
    uint32_t white = 0;
    for (uint32_t y = 0; y < 24; y++)
        for (uint32_t x = 0; x < 40; x++) white += e.at(x, y) == 0xFFFFFFFFu;
    EXPECT_EQ(white, (10u + 7u) * 4u);                  // "1" has 10 dots, "/" 7
    EXPECT_EQ(e.at(4 + 2 * 2, 3), 0xFFFFFFFFu);         // the top dot of "1", column 2
    EXPECT_EQ(e.at(4 + 6 * 2 + 4 * 2, 3), 0xFFFFFFFFu); // the top dot of "/", column 4
    EXPECT_NE(imgpack("--placeholder 8x8 --text 1,1,0,A " + g.file("bad.bin")), 0);
}

} // namespace imgpack_test

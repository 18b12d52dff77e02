// The hand-written fixture of packed image data (tests/fixtures/formats/packed_image.hex): the game expands it as
// the format says, and the image packer writes exactly it.
#include <gtest/gtest.h>

#include <vector>

#include "game_folder.hpp"
#include "gfx/texfile.hpp"
#include "gfx/texfile_layout.hpp"
#include "hex_fixture.hpp"
#include "host_tool.hpp"
#include "platform/bytes.hpp"
#include "png_file.hpp"
#include "shell/common/memory.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PackedImageFixture, ExpandsAsWrittenAndIsWhatThePackerWrites) {
    const Bytes packed = hex_fixture("formats/packed_image.hex");
    ASSERT_EQ(packed.size(), 188u);
    ASSERT_EQ(texfile_check(packed.data(), static_cast<uint32_t>(packed.size())), 1);
    Bytes data = packed; // the expansion rounds the header's width up in place
    TEX_DATA slot{};
    uint8_t* tga = texfile_tenkai(data.data(), static_cast<uint32_t>(data.size()), &slot);
    ASSERT_NE(tga, nullptr);
    // A 2 x 1 picture at 3, 1 needs a canvas of 8 x 2; the picture's own origin moves into the canvas.
    EXPECT_EQ(plat::rd_u16(tga, 12), 8);
    EXPECT_EQ(plat::rd_u16(tga, 14), 2);
    EXPECT_EQ(slot.packed_width, 2);
    EXPECT_EQ(slot.packed_height, 1);
    EXPECT_EQ(slot.first_origin_x, 3);
    EXPECT_EQ(slot.first_origin_y, 1);
    EXPECT_EQ(slot.origin_x, 0);
    EXPECT_EQ(slot.origin_y, 0);
    std::vector<uint32_t> pixels(16);
    for (uint32_t i = 0; i < 16; i++) pixels[i] = plat::rd_u32(tga, 18 + 4 * i); // blue, green, red, alpha
    std::vector<uint32_t> expected(16, 0);
    expected[8 + 3] = 0xFF102030;
    expected[8 + 4] = 0x80405060;
    EXPECT_EQ(pixels, expected);
    mem_free(tga);

    TempGameFolder g;
    ASSERT_TRUE(write_png(g.file("in.png"), 2, 1, {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80}));
    ASSERT_EQ(run_tool("QX_IMGPACK", "--origin 3,1 in.png out.dat"), 0);
    EXPECT_EQ(g.read("out.dat"), packed);
}

} // namespace

// Byte sizes of expanded images and the overlay merge, including an overlay larger than its base.
#include <gtest/gtest.h>

#include "gfx/tga_image.hpp"
#include "texfile_builder.hpp"

TEST(TgaImage, Size) {
    Bytes t = tga_image(100, 50, [](uint32_t, uint32_t) { return 0u; });
    EXPECT_EQ(tga_size(t.data()), 20046u);
    EXPECT_EQ(tga_size(t.data()), t.size());
    const struct {
        uint8_t depth;
        uint32_t size;
    } depths[] = {{8, 5046}, {24, 15046}, {16, 46}, {0, 46}};
    for (auto d : depths) {
        t[OFF_TGA_DEPTH] = d.depth;
        EXPECT_EQ(tga_size(t.data()), d.size) << int(d.depth);
    }
}

TEST(TgaImage, MergeOverlay) {
    // Base 4 x 3 of 0x10101010; overlay 6 x 5 (larger in both directions): opaque where x + y is even,
    // alpha 254 elsewhere. Only the 4 x 3 both cover changes, and the base keeps its alpha.
    Bytes base = tga_image(4, 3, [](uint32_t, uint32_t) { return 0x10101010u; });
    Bytes overlay =
        tga_image(6, 5, [](uint32_t x, uint32_t y) { return (x + y) % 2 == 0 ? 0xFFA0B0C0u : 0xFE010203u; });
    Bytes want = tga_image(4, 3, [](uint32_t x, uint32_t y) { return (x + y) % 2 == 0 ? 0x10A0B0C0u : 0x10101010u; });
    tex_merge_overlay(base.data(), overlay.data());
    EXPECT_EQ(base, want);

    // A smaller overlay touches only its own corner, each image addressed with its own width.
    Bytes big = tga_image(5, 4, [](uint32_t, uint32_t) { return 0u; });
    Bytes small = tga_image(2, 2, [](uint32_t x, uint32_t y) { return 0xFF000000u | (y * 2 + x + 1); });
    tex_merge_overlay(big.data(), small.data());
    Bytes expect = tga_image(5, 4, [](uint32_t x, uint32_t y) { return x < 2 && y < 2 ? y * 2 + x + 1 : 0u; });
    EXPECT_EQ(big, expect);
}

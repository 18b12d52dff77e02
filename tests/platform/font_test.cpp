// The outline-font layer: the game's face found through fontconfig, cell metrics for a pixel height, fixed-pitch
// advances, 1-bit and 65-level bitmaps with padded rows, empty glyphs that are never 0 high, and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/font.hpp"

namespace {

// Checks the font layer through a small holder that creates a face, selects it into a drawing
// context and undoes both at the end of each test. Glyphs are fetched in two steps, a size query
// and then a fill, and the metrics from those calls are compared with the returned bytes, with the
// text metrics and with the ABC widths. Characters are given as CP932 codes, a two-byte one with
// its lead byte in the high half: bytes 82 A0 are 0x82A0.
constexpr uint32_t kA = 'A';
constexpr uint32_t kHiraganaA = 0x82A0; // あ
constexpr uint32_t kCircledOne = 0x8740;
constexpr uint32_t kHalfWidthKatakanaA = 0xB1;

// Ties the face and its context to a scope, so a failed ASSERT, which returns from the test early,
// still releases them.
struct Selected {
    Selected(int32_t height, int32_t weight = 0, bool italic = false)
        : face(plat::font_create("ＭＳ ゴシック", height, weight, italic)), dc(plat::font_dc_get(nullptr)) {
        plat::font_dc_select(dc, face);
    }
    // The order matters: the face is deselected before it is deleted, so the context never refers
    // to a deleted face.
    ~Selected() {
        plat::font_dc_select(dc, nullptr);
        plat::font_dc_release(nullptr, dc);
        plat::font_delete(face);
    }
    // Returns an empty vector when the size query fails, while gm is passed to both calls.
    std::vector<uint8_t> glyph(uint32_t code, plat::GlyphBits bits, plat::FontGlyphMetrics* gm) {
        const uint32_t n = plat::font_glyph_outline(dc, code, bits, gm, nullptr, 0);
        // The filler 0xCC is above the top grey level of 64 and is not zero, so a byte the second
        // call leaves unwritten fails the level and padding checks.
        std::vector<uint8_t> out(n == plat::kFontError ? 0 : n, 0xCC);
        if (n != plat::kFontError) {
            EXPECT_EQ(plat::font_glyph_outline(dc, code, bits, gm, out.data(), n), n);
        }
        return out;
    }
    plat::FontFace* face;
    plat::FontDC* dc;
};

TEST(OutlineFont, TheGameFaceIsIpaGothic) {
    Selected f(20);
    ASSERT_NE(f.face, nullptr);
    // canonical() follows symbolic links, so a linked font path is judged by its real file; it
    // throws if the path does not exist.
    EXPECT_EQ(std::filesystem::canonical(plat::font_file(f.face)).filename(), "ipag.ttf");
    // Another name still finds a Japanese face.
    plat::FontFace* other = plat::font_create("no such face", 20, 0, false);
    ASSERT_NE(other, nullptr);
    plat::font_delete(other);
}

TEST(OutlineFont, CellMetricsForPositiveAndNegativeHeights) {
    for (int32_t h : {15, 20, 32}) {
        Selected f(h);
        plat::FontTextMetrics tm{};
        ASSERT_TRUE(plat::font_text_metrics(f.dc, &tm));
        EXPECT_EQ(tm.height, h);
        EXPECT_EQ(tm.ascent + tm.descent, h);
        EXPECT_GT(tm.ascent, h / 2);
        EXPECT_GT(tm.descent, 0);
        EXPECT_GE(tm.internal_leading, 0);
    }
    // A negative height is the em: the cell is taller.
    Selected em(-20);
    plat::FontTextMetrics tm{};
    ASSERT_TRUE(plat::font_text_metrics(em.dc, &tm));
    EXPECT_GT(tm.height, 20);
    // Internal leading is the part of the cell beyond the em, so taking it off must give back the
    // 20 asked for.
    EXPECT_EQ(tm.height - tm.internal_leading, 20);
}

TEST(OutlineFont, HalfWidthCharactersAdvanceHalfAFullWidthOne) {
    Selected f(20);
    plat::FontGlyphMetrics half{}, full{}, kana{};
    f.glyph(kA, plat::GlyphBits::gray65, &half);
    f.glyph(kHiraganaA, plat::GlyphBits::gray65, &full);
    f.glyph(kHalfWidthKatakanaA, plat::GlyphBits::gray65, &kana);
    EXPECT_GT(full.cell_inc_x, 0);
    // With a full advance of 21, the half is 10.5 and rounds to 10 or 11; doubled that is 20 or
    // 22, one off either way.
    EXPECT_NEAR(half.cell_inc_x * 2, full.cell_inc_x, 1); // each rounded to whole pixels
    EXPECT_EQ(kana.cell_inc_x, half.cell_inc_x);

    plat::FontAbc abc{};
    ASSERT_TRUE(plat::font_abc_widths(f.dc, kHiraganaA, &abc));
    // The offset before the ink, the ink's width and the space after it must add up to the advance
    // reported with the glyph.
    EXPECT_EQ(abc.a + static_cast<int32_t>(abc.b) + abc.c, full.cell_inc_x);
    EXPECT_EQ(abc.a, full.origin_x);
    EXPECT_EQ(abc.b, full.black_box_x);
}

TEST(OutlineFont, MonoAndGreyBitmapsWithPaddedRows) {
    Selected f(20);
    for (uint32_t code : {kA, kHiraganaA, kCircledOne, kHalfWidthKatakanaA}) {
        SCOPED_TRACE(code);
        plat::FontGlyphMetrics gm{}, mm{};
        const std::vector<uint8_t> grey = f.glyph(code, plat::GlyphBits::gray65, &gm);
        const std::vector<uint8_t> mono = f.glyph(code, plat::GlyphBits::mono, &mm);
        // A box larger than one pixel rules out the blank 1 by 1 result that an empty glyph gives.
        ASSERT_GT(gm.black_box_x, 1u);
        ASSERT_GT(gm.black_box_y, 1u);
        EXPECT_EQ(mm.black_box_x, gm.black_box_x);
        EXPECT_EQ(mm.black_box_y, gm.black_box_y);
        EXPECT_GT(gm.origin_y, 0);
        // Grey rows are padded to 4 bytes and mono rows to 32 bits. A box 13 wide gives gp = 16
        // and mp = 4; one 33 wide gives 36 and 8.
        const uint32_t gp = (gm.black_box_x + 3) / 4 * 4, mp = (gm.black_box_x + 31) / 32 * 4;
        ASSERT_EQ(grey.size(), gp * gm.black_box_y);
        ASSERT_EQ(mono.size(), mp * gm.black_box_y);
        uint8_t top = 0;
        for (uint32_t y = 0; y < gm.black_box_y; ++y)
            for (uint32_t x = 0; x < gp; ++x) {
                const uint8_t level = grey[y * gp + x];
                EXPECT_LE(level, 64);
                top = std::max(top, level);
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x20.
                const bool bit = x < mp * 8 && (mono[y * mp + x / 8] & (0x80 >> (x % 8)));
                if (x >= gm.black_box_x) {
                    EXPECT_EQ(level, 0) << "padding";
                    EXPECT_FALSE(bit) << "padding";
                }
                // Both forms must agree pixel by pixel: a mono bit is set exactly where the grey
                // level reaches half of 64.
                EXPECT_EQ(bit, level >= 32) << x << "," << y;
            }
        EXPECT_EQ(top, 64);
    }
}

TEST(OutlineFont, EmptyGlyphIsABlankPixelAndSmallBuffersAreRefused) {
    Selected f(20);
    plat::FontGlyphMetrics gm{};
    const std::vector<uint8_t> space = f.glyph(' ', plat::GlyphBits::gray65, &gm);
    EXPECT_EQ(gm.black_box_x, 1u);
    EXPECT_EQ(gm.black_box_y, 1u);
    // One grey pixel padded to a full row makes four bytes, all zero.
    EXPECT_EQ(space, std::vector<uint8_t>(4, 0));
    EXPECT_GT(gm.cell_inc_x, 0);

    std::vector<uint8_t> small(8);
    EXPECT_EQ(plat::font_glyph_outline(f.dc, kHiraganaA, plat::GlyphBits::gray65, &gm, small.data(), 8),
              plat::kFontError);
    // Codes that are no character still render something and end well.
    for (uint32_t code : {0x8200u, 0xFFFFu, 0x80u, 0xFD41u}) {
        // 0x8200 joins a valid lead byte to 0x00, which cannot be a trail byte, and 0xFD is above
        // the last CP932 lead byte, 0xFC.
        const uint32_t n = plat::font_glyph_outline(f.dc, code, plat::GlyphBits::mono, &gm, nullptr, 0);
        EXPECT_NE(n, plat::kFontError);
        EXPECT_GE(gm.black_box_y, 1u);
    }
}

TEST(OutlineFont, NothingAnswersWithoutASelectedFont) {
    plat::FontDC* dc = plat::font_dc_get(nullptr);
    plat::FontTextMetrics tm{};
    plat::FontAbc abc{};
    plat::FontGlyphMetrics gm{};
    EXPECT_FALSE(plat::font_text_metrics(dc, &tm));
    EXPECT_FALSE(plat::font_abc_widths(dc, kA, &abc));
    EXPECT_EQ(plat::font_glyph_outline(dc, kA, plat::GlyphBits::mono, &gm, nullptr, 0), plat::kFontError);
    plat::font_dc_release(nullptr, dc);
}

TEST(OutlineFont, BoldAndItalicAreMadeFromTheRegularOutlines) {
    // All three selections are alive together, so each glyph must come from the face in its own
    // context.
    Selected regular(20), bold(20, 1000), italic(20, 0, true);
    plat::FontGlyphMetrics r{}, b{}, i{};
    // Sums the grey levels, so partly covered edge pixels count in proportion.
    auto ink = [](const std::vector<uint8_t>& v) {
        uint32_t sum = 0;
        for (uint8_t level : v) sum += level;
        return sum;
    };
    const uint32_t regular_ink = ink(regular.glyph('l', plat::GlyphBits::gray65, &r));
    // Bold must exceed the regular ink by over a quarter: for a sum of 1000, more than 1250.
    EXPECT_GT(ink(bold.glyph('l', plat::GlyphBits::gray65, &b)), regular_ink + regular_ink / 4);
    italic.glyph('l', plat::GlyphBits::gray65, &i);
    EXPECT_GT(i.black_box_x, r.black_box_x); // slanted: the top of the stroke leans right
}

} // namespace

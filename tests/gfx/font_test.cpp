// Outline fonts drawn into texture pixels: the game's fonts, glyphs placed against the ascent (1-bit and grey),
// the six writers, clipping, the Shift-JIS walk with its control codes and both pitches, measuring, the font stack
// and drawing into the back buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/scene/btl_font.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "font_fixture.hpp"

namespace {

namespace gpu = plat::gpu;

// A double-byte code holds its lead byte in the high half, so 0x82A0 stands for the bytes 82 A0 in
// a string.
constexpr uint32_t kHiraA = 0x82A0, kHiraI = 0x82A2; // あ い

// One rendered bitmap with its metrics. pitch is in bytes per row: a 1-bit row packs eight pixels
// into a byte with the leftmost in the top bit, a grey row spends one byte per pixel.
struct Glyph {
    plat::FontGlyphMetrics gm{};
    std::vector<uint8_t> bits;
    uint32_t pitch = 0;
    // For a 1-bit glyph x = 10 reads byte 1 of the row with the mask 0x80 >> 2 = 0x20. A grey
    // pixel counts as on from level 1 upwards. Neither form checks x and y against the box.
    bool on(uint32_t x, uint32_t y, bool grey) const {
        return grey ? bits[y * pitch + x] != 0 : (bits[y * pitch + x / 8] & (0x80 >> (x % 8))) != 0;
    }
    uint8_t level(uint32_t x, uint32_t y) const { return bits[y * pitch + x]; }
};

// The glyph as the font layer renders it for the pushed font.
Glyph glyph(CFont* font, uint32_t code, bool grey) {
    Glyph g;
    const auto kind = grey ? plat::GlyphBits::gray65 : plat::GlyphBits::mono;
    // The first call has no buffer and only asks for the size; the second, with the same
    // arguments, fills a buffer of just that size.
    const uint32_t n = plat::font_glyph_outline(font->context, code, kind, &g.gm, nullptr, 0);
    g.bits.resize(n);
    plat::font_glyph_outline(font->context, code, kind, &g.gm, g.bits.data(), n);
    // Dividing the size by the rows gives the pitch with its padding included. The glyph must have
    // at least one row, since black_box_y is the divisor.
    g.pitch = n / g.gm.black_box_y;
    return g;
}

// The A width is the gap between the pen and the left edge of the glyph's box, and it may be
// negative. Text drawing adds it to the pen, whereas DrawChar and DrawCharSmooth put the box at
// the pen itself.
int32_t abc_a(CFont* font, uint32_t code) {
    plat::FontAbc abc{};
    plat::font_abc_widths(font->context, code, &abc);
    return abc.a;
}

// Writes what a glyph puts into a picture of width w whose box starts at (left, top).
void stamp(std::vector<uint32_t>& picture, int32_t w, int32_t left, int32_t top, const Glyph& g, bool grey,
           const std::function<uint32_t(uint8_t)>& pixel) {
    // The height follows from the size of the picture, which therefore has to be a whole number of
    // rows of w pixels.
    const int32_t h = static_cast<int32_t>(picture.size()) / w;
    for (uint32_t j = 0; j < g.gm.black_box_y; ++j)
        for (uint32_t i = 0; i < g.gm.black_box_x; ++i) {
            const int32_t x = left + static_cast<int32_t>(i), y = top + static_cast<int32_t>(j);
            // Box pixels outside the picture are dropped one by one. The coordinates are signed so
            // that a box starting left of or above the picture does not wrap round.
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            // Grey writes the whole box, level 0 included, while 1-bit leaves the pixels under
            // clear bits as they were. A set bit is passed on as 64, the highest grey level.
            if (grey || g.on(i, j, false)) picture[y * w + x] = pixel(grey ? g.level(i, j) : 64);
        }
}

struct FontTest : FontFixture {};

// The game's two fonts are the battle's, made when the scene "main" starts (main_init) and let go when it ends.
TEST_F(FontTest, TheGameMakesItsTwoFontsWithTheirFaceAndSizesAndLetsThemGo) {
    // Counts are compared with this starting value, so the test does not depend on what the
    // manager already lists.
    const int32_t before = font_mgr->count;
    btl_font_create();
    ASSERT_NE(btl_font_15, nullptr);
    ASSERT_NE(btl_font_20, nullptr);
    EXPECT_EQ(font_mgr->count, before + 2);
    for (CFont* font : {btl_font_15, btl_font_20}) {
        const uint32_t size = font == btl_font_15 ? 15 : 20;
        EXPECT_EQ(font->GetSize(), size);
        // The metrics are read between push and pop, while the font is the one in force.
        font_mgr->PushFont(font, 0);
        EXPECT_EQ(font->metrics.height, static_cast<int32_t>(size));
        EXPECT_GT(font->metrics.ascent, 0);
        font_mgr->PopFont();
        // After the pop only the creator's reference is left, so a push must not leave one behind.
        EXPECT_EQ(font->refCount, 1);
        // The game's Gothic face, which IPA Gothic answers.
        EXPECT_EQ(std::filesystem::canonical(plat::font_file(font->font)).filename(), "ipag.ttf") << size;
    }
    // A second start keeps the fonts it has.
    CFont* twenty = btl_font_20;
    btl_font_create();
    // The pointer is compared as well as the count, because letting the font go and making another
    // would also leave the count at before + 2.
    EXPECT_EQ(btl_font_20, twenty);
    EXPECT_EQ(font_mgr->count, before + 2);
    btl_font_release();
    EXPECT_EQ(btl_font_15, nullptr);
    EXPECT_EQ(btl_font_20, nullptr);
    EXPECT_EQ(font_mgr->count, before);
    // Fonts still held when the font manager is deleted go with it; the end of the scene afterwards lets nothing go
    // twice, and the next start makes them anew.
    btl_font_create();
    DeleteFontMgr();
    // The new manager has to exist before the next lines, which release and create fonts through
    // it.
    ASSERT_TRUE(CreateFontMgr());
    btl_font_release();
    EXPECT_EQ(btl_font_20, nullptr);
    btl_font_create();
    ASSERT_NE(btl_font_20, nullptr);
    EXPECT_EQ(btl_font_20->GetSize(), 20u);
    btl_font_release();
    // A size whose glyph buffer cannot be had fails the creation and leaves nothing behind.
    const int32_t listed = font_mgr->count;
    EXPECT_EQ(font_mgr->Create(kGameFace, 5000, 0, 0), nullptr);
    // Compared with a count taken from the new manager; the value in before belongs to the one
    // that was deleted.
    EXPECT_EQ(font_mgr->count, listed);
    // A font made again at such a size has no glyph buffer: it draws nothing and lets go of all it held.
    CFont* font = game_font(20);
    // A failed Create leaves the object alive. It can still be given a target, pushed and popped,
    // and it still needs its Release at the end.
    EXPECT_FALSE(font->Create(kGameFace, 5000, 0, 0));
    CTexture* t = target(32, 32, gpu::FMT_A8R8G8B8);
    font->SetTarget(t);
    font_mgr->PushFont(font, 0);
    font_mgr->DrawText(0, 0, 0xFFFFFFFF, "あ");
    font_mgr->DrawChar(0, 0, 0xFFFFFFFF, kHiraA);
    // Opaque white was asked for, so even one written pixel would differ from the zeroes.
    EXPECT_EQ(words(t), std::vector<uint32_t>(32 * 32, 0));
    font_mgr->PopFont();
    font->Release();
}

// Builds the expected picture from the glyph bitmaps and widths and compares all of it, so that a
// stray pixel outside the glyphs fails as well as a missing one.
TEST_F(FontTest, DrawTextPutsTwoDoubleByteGlyphsInsideTheirBoxes) {
    CFont* font = game_font();
    CTexture* t = target(128, 64, gpu::FMT_A8R8G8B8);
    font->SetTarget(t);
    font_mgr->PushFont(font, 1);
    const int32_t x = 5, y = 7;
    // The result is how far the pen moved, two cells of 20. The colour's alpha of 80 is not kept:
    // the pixels are expected with alpha FF.
    EXPECT_EQ(font_mgr->DrawText(x, y, 0x80336699, "あい"), 40);

    std::vector<uint32_t> want(128 * 64, 0);
    const uint32_t codes[2] = {kHiraA, kHiraI};
    for (int i = 0; i < 2; ++i) {
        const Glyph g = glyph(font, codes[i], false);
        // The baseline lies at y plus the ascent, and origin_y is the height of the box's top
        // above it. With an ascent of 17 and an origin_y of 15, a pen at y = 7 puts the first row
        // at 9.
        stamp(want, 128, x + 20 * i + abc_a(font, codes[i]), y + font->metrics.ascent - g.gm.origin_y, g, false,
              [](uint8_t) { return 0xFF336699u; });
    }
    const std::vector<uint32_t> got = words(t);
    EXPECT_EQ(got, want);
    // Guards against a pass with two empty pictures, which would be equal too.
    EXPECT_GT(std::count(got.begin(), got.end(), 0xFF336699u), 40);
}

TEST_F(FontTest, SmoothDrawingIntoA4R4G4B4WritesTheWholeBoxThroughTheGreyTable) {
    // The table spreads the levels 0 to 64 over 0 to 255, and these four points agree with level *
    // 255 / 64 rounded down: level 1 gives 3.98 and so 3, level 32 gives 127.5 and so 127.
    EXPECT_EQ(glyph_alpha(0), 0);
    EXPECT_EQ(glyph_alpha(1), 3);
    EXPECT_EQ(glyph_alpha(32), 127);
    EXPECT_EQ(glyph_alpha(64), 255);

    CFont* font = game_font();
    // The background is neither zero nor the text's colour, so a pixel written as transparent can
    // be told from one never touched.
    CTexture* text = target(64, 32, gpu::FMT_A4R4G4B4, 0x1357);
    CTexture* single = target(64, 32, gpu::FMT_A4R4G4B4, 0x1357);
    draw_on(font, text, [&] {
        // The flag goes with the target's format: it is 1 on A4R4G4B4 here and 0 on R5G6B5 in a
        // later test.
        EXPECT_EQ(font->smooth, 1);
        EXPECT_EQ(font_mgr->DrawTextSmooth(3, 4, 0x55FF8040, "あ"), 20);
    });
    draw_on(font, single, [&] { font_mgr->DrawCharSmooth(3, 4, 0x55FF8040, kHiraA); });
    // Pushed once more because glyph and abc_a below ask the font's context, which has to have
    // this font in force.
    font_mgr->PushFont(font, 0);

    const Glyph g = glyph(font, kHiraA, true);
    // FF8040 shrinks to the nibbles F, 8 and 4, and the top nibble comes from the table: level 32
    // gives 127 >> 4 = 7 and so 0x7F84. The 55 in the colour's alpha plays no part.
    const auto grey = [](uint8_t level) { return static_cast<uint32_t>(((glyph_alpha(level) >> 4) << 12) | 0x0F84); };
    const int32_t top = 4 + font->metrics.ascent - g.gm.origin_y;
    std::vector<uint32_t> want(64 * 32, 0x1357);
    stamp(want, 64, 3 + abc_a(font, kHiraA), top, g, true, grey);
    EXPECT_EQ(words(text), want);
    // The character is placed at the pen itself; empty pixels of its box are written transparent.
    want.assign(64 * 32, 0x1357);
    stamp(want, 64, 3, top, g, true, grey);
    const std::vector<uint32_t> got = words(single);
    EXPECT_EQ(got, want);
    // Shows that the box has empty pixels, so the rule about writing them transparent was really
    // put to the test.
    EXPECT_GT(std::count(got.begin(), got.end(), 0x0F84u), 0);
}

TEST_F(FontTest, EachWriterOverATableOfCases) {
    // A 3 x 2 glyph: bits 101 / 010, grey levels 0 1 64 / 32 16 0; rows padded to 4 bytes.
    uint8_t mono[8] = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
    uint8_t grey[8] = {0, 1, 64, 0, 32, 16, 0, 0};
    const bool bit[2][3] = {{true, false, true}, {false, true, false}};
    const uint8_t level[2][3] = {{0, 1, 64}, {32, 16, 0}};
    using Write = void (CFont::*)(uint32_t, const GlyphRect*, const GlyphRect*);
    struct Case {
        const char* name;
        // All six writers share one signature, so a member pointer lets a single loop drive them.
        Write write;
        uint32_t bytes;
        bool grey;
        std::function<uint32_t(uint8_t)> pixel;
    };
    // The 16-bit values are FF8040 packed by hand. For 565 that is 1F << 11 | 20 << 5 | 08 = FC08,
    // for 1555 it is 8000 | 1F << 10 | 10 << 5 | 08 = FE08, and for 4444 it is FF84; the 1-bit
    // writers force the alpha to full.
    const Case cases[] = {
        {"8888", &CFont::WriteGlyph8888, 4, false, [](uint8_t) { return 0xFFABCDEFu; }},
        {"565", &CFont::WriteGlyph565, 2, false, [](uint8_t) { return 0xFC08u; }},
        {"1555", &CFont::WriteGlyph1555, 2, false, [](uint8_t) { return 0xFE08u; }},
        {"4444", &CFont::WriteGlyph4444, 2, false, [](uint8_t) { return 0xFF84u; }},
        {"grey 8888", &CFont::WriteGlyphGray8888, 4, true,
         [](uint8_t l) { return (static_cast<uint32_t>(glyph_alpha(l)) << 24) | 0xFF8040u; }},
        {"grey 4444", &CFont::WriteGlyphGray4444, 2, true,
         [](uint8_t l) { return static_cast<uint32_t>(((glyph_alpha(l) >> 4) << 12) | 0x0F84u); }},
    };
    CFont* font = game_font();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t marker = c.bytes == 4 ? 0x11223344u : 0x1234u;
        // The picture is 5 x 4 pixels, so the 3 x 2 glyph at (1, 1) has a border of one pixel on
        // every side, where an overrun would show.
        std::vector<uint8_t> target(5 * 4 * c.bytes);
        for (size_t p = 0; p < 20; ++p) std::memcpy(&target[p * c.bytes], &marker, c.bytes);
        // Right and bottom are exclusive: columns 1 to 3 and rows 1 to 2 are written. The pitch is
        // in bytes and so grows with the pixel size.
        const GlyphRect dst{1, 1, 4, 3, static_cast<int32_t>(5 * c.bytes), target.data()};
        const GlyphRect src{0, 0, 3, 2, 4, c.grey ? grey : mono};
        // The 1-bit 8888 writer gets a colour with alpha 12 and must still write FF, which shows
        // that the alpha is replaced and not copied.
        const uint32_t colour = c.bytes == 4 && !c.grey ? 0x12ABCDEFu : 0x55FF8040u;
        (font->*c.write)(colour, &dst, &src);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                // Starts at zero because the 16-bit cases copy only two bytes into it, the low
                // half on a little-endian machine.
                uint32_t got = 0;
                std::memcpy(&got, &target[(y * 5 + x) * c.bytes], c.bytes);
                uint32_t want = marker;
                const int32_t i = x - 1, j = y - 1;
                // The marker must survive on the border and, for the 1-bit writers, under clear
                // bits. The grey writers change all six pixels, the one at level 0 too.
                if (i >= 0 && i < 3 && j >= 0 && j < 2 && (c.grey || bit[j][i])) want = c.pixel(level[j][i]);
                EXPECT_EQ(got, want) << x << "," << y;
            }
    }
}

TEST_F(FontTest, ClipRectMovesTheSourceWithTheTarget) {
    struct Box {
        int32_t left, top, right, bottom;
    };
    struct Case {
        Box dst, want_dst, want_src;
        bool kept;
    };
    // The target is 5 x 4 and the glyph 3 x 2, drawn without scaling, so each edge of the source
    // moves by as many pixels as its partner. In the first case the left edge goes from -2 to 0
    // and the source's from 0 to 2.
    const Case cases[] = {
        {{-2, 1, 1, 3}, {0, 1, 1, 3}, {2, 0, 3, 2}, true},    // left of the target: its right columns stay
        {{3, 0, 6, 2}, {3, 0, 5, 2}, {0, 0, 2, 2}, true},     // past the right edge
        {{1, -1, 4, 1}, {1, 0, 4, 1}, {0, 1, 3, 2}, true},    // above
        {{1, 3, 4, 5}, {1, 3, 4, 4}, {0, 0, 3, 1}, true},     // below
        {{-5, 0, -2, 2}, {0, 0, -2, 2}, {5, 0, 3, 2}, false}, // wholly left
        {{6, 0, 9, 2}, {6, 0, 5, 2}, {0, 0, -1, 2}, false},   // wholly right
    };
    CFont* font = game_font();
    for (const Case& c : cases) {
        GlyphRect dst{c.dst.left, c.dst.top, c.dst.right, c.dst.bottom, 20, nullptr}, src{0, 0, 3, 2, 4, nullptr};
        // A box with nothing left is refused, but its rectangles have been changed by then: wholly
        // left ends with left 0 beyond right -2. A caller must not use them after false.
        EXPECT_EQ(font->ClipRect(&dst, &src, 5, 4), c.kept);
        EXPECT_EQ((std::vector<int32_t>{dst.left, dst.top, dst.right, dst.bottom}),
                  (std::vector<int32_t>{c.want_dst.left, c.want_dst.top, c.want_dst.right, c.want_dst.bottom}));
        EXPECT_EQ((std::vector<int32_t>{src.left, src.top, src.right, src.bottom}),
                  (std::vector<int32_t>{c.want_src.left, c.want_src.top, c.want_src.right, c.want_src.bottom}));
    }
}

TEST_F(FontTest, TheShiftJisWalkWithControlCodesAndBothPitches) {
    CFont* font = game_font();
    CTexture* t = target(256, 128, gpu::FMT_A8R8G8B8);
    font->SetTarget(t);
    font_mgr->PushFont(font, 0);
    // The cases are worked out for a font 20 high, with 10 for a single-byte letter and 20 for a
    // double-byte one, so the test stops here if the height is another.
    ASSERT_EQ(font->metrics.height, 20);
    auto a = [&](uint32_t code) { return abc_a(font, code); };
    // The Ex walks advance by the B width, the glyph's box alone. It is made signed because the
    // backspace case subtracts 20 from it.
    auto b = [&](uint32_t code) {
        plat::FontAbc abc{};
        font->GetCharWidth(code, &abc);
        return static_cast<int32_t>(abc.b);
    };
    struct Case {
        const char* name;
        std::string text;
        bool proportional;
        std::function<int32_t()> want;
    };
    // The result covers the last line only, so two wide letters, a line feed and C give 10. At
    // fixed pitch a backspace takes a cell like a letter, while the Ex walk steps 20 back. A lone
    // lead byte takes a double-byte cell: 10 + 20 = 30.
    const Case cases[] = {
        {"two letters", "AB", false, [] { return 20; }},
        {"two double-byte", "あい", false, [] { return 40; }},
        {"mixed", "Aあ", false, [] { return 30; }},
        {"lone lead byte", "A\x82", false, [] { return 30; }},
        {"tab", "A\tB", false, [&] { return 10 + a(9) + 80 + 10; }},
        {"space", "A B", false, [&] { return 10 + a(32) + 10 + 10; }},
        {"full-width space", "A　B", false, [&] { return 10 + a(0x8140) + 20 + 10; }},
        {"backspace drawn", "A\bB", false, [] { return 30; }},
        {"CR LF", "A\r\nBC", false, [] { return 20; }},
        {"LF", "ＡＢ\nC", false, [] { return 10; }},
        {"ex letters", "AB", true, [&] { return b('A') + b('B'); }},
        {"ex double-byte", "あい", true, [&] { return b(kHiraA) + b(kHiraI); }},
        {"ex backspace", "A\bB", true, [&] { return b('A') - 20 + b('B'); }},
        {"ex tab", "A\tB", true, [&] { return b('A') + 80 + b('B'); }},
        {"ex space", "A B", true, [&] { return b('A') + 10 + b('B'); }},
        {"ex full-width space", "A　B", true, [&] { return b('A') + 20 + b('B'); }},
        {"ex lone lead byte", "A\x82", true, [&] { return b('A') + b(0x8200); }},
        {"ex CR", "A\rB", true, [&] { return b('B'); }},
        {"empty", "", false, [] { return 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t want = c.want();
        if (c.proportional) {
            // Plain and smooth drawing must move the pen alike, so both are held to the same
            // number.
            EXPECT_EQ(font->DrawTextEx(2, 2, 0xFFFFFFFF, c.text.c_str()), want);
            EXPECT_EQ(font->DrawTextExSmooth(2, 2, 0xFFFFFFFF, c.text.c_str()), want);
        } else {
            EXPECT_EQ(font->DrawText(2, 2, 0xFFFFFFFF, c.text.c_str()), want);
            EXPECT_EQ(font->DrawTextSmooth(2, 2, 0xFFFFFFFF, c.text.c_str()), want);
        }
    }
    // Nothing after the terminator is read: the lone lead byte ends the walk.
    const char cut[] = "A\x82\0BBBBBBBB";
    // The array goes on with letters behind its terminator. A walk that took the zero as the trail
    // byte of 82 would run on into them and return more than 30.
    EXPECT_EQ(font->DrawText(2, 2, 0xFFFFFFFF, cut), 30);
}

TEST_F(FontTest, CrLfMovesTwoLinesDown) {
    CFont* font = game_font();
    // A height of 64 has room for three lines of 20.
    CTexture* t = target(32, 64, gpu::FMT_A8R8G8B8);
    font->SetTarget(t);
    font_mgr->PushFont(font, 0);
    EXPECT_EQ(font->DrawText(0, 0, 0xFFFFFFFF, "A\r\nA"), 10);
    const std::vector<uint32_t> px = words(t);
    bool inked = false;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            // The second A must repeat the first exactly 40 rows lower, two line heights of 20,
            // and the check below wants the 20 rows between them blank.
            EXPECT_EQ(px[(y + 40) * 32 + x], px[y * 32 + x]) << x << "," << y;
            EXPECT_EQ(px[(y + 20) * 32 + x], 0u) << "the line between stays empty";
            inked |= px[y * 32 + x] != 0;
        }
    EXPECT_TRUE(inked);
}

TEST_F(FontTest, AGlyphOverTheLeftEdgeKeepsItsRightColumns) {
    CFont* font = game_font();
    CTexture* clipped = target(64, 32, gpu::FMT_A8R8G8B8);
    CTexture* whole = target(64, 32, gpu::FMT_A8R8G8B8);
    // The pens stand at -5 and 10, 15 apart, so column x of the clipped picture has to match
    // column x + 15 of the whole one.
    draw_on(font, clipped, [&] { font_mgr->DrawChar(-5, 0, 0xFFFFFFFF, kHiraA); });
    draw_on(font, whole, [&] { font_mgr->DrawChar(10, 0, 0xFFFFFFFF, kHiraA); });
    const std::vector<uint32_t> c = words(clipped), w = words(whole);
    EXPECT_NE(std::count(c.begin(), c.end(), 0xFFFFFFFFu), 0);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64 - 15; ++x) EXPECT_EQ(c[y * 64 + x], w[y * 64 + x + 15]) << x << "," << y;
}

TEST_F(FontTest, SmoothDrawingOnR5G6B5IsPlainDrawing) {
    CFont* font = game_font();
    CTexture* smooth = target(64, 32, gpu::FMT_R5G6B5, 0x1234);
    CTexture* plain = target(64, 32, gpu::FMT_R5G6B5, 0x1234);
    draw_on(font, smooth, [&] {
        EXPECT_EQ(font->smooth, 0);
        // Advances 20 for the double-byte letter and 10 for the A, the same as plain drawing.
        EXPECT_EQ(font_mgr->DrawTextSmooth(1, 1, 0x00FF8040, "あA"), 30);
    });
    draw_on(font, plain, [&] { font_mgr->DrawText(1, 1, 0x00FF8040, "あA"); });
    const std::vector<uint32_t> s = words(smooth);
    EXPECT_EQ(s, words(plain));
    // FC08 is FF8040 packed as 565. Finding it proves that something was drawn even though the
    // colour's alpha is 00.
    EXPECT_GT(std::count(s.begin(), s.end(), 0xFC08u), 0);
}

TEST_F(FontTest, MeasuringCutsLongTextsAtTheWorkBuffer) {
    CFont* font = game_font();
    font_mgr->PushFont(font, 0);
    auto width = [&](uint32_t code) {
        plat::FontAbc abc{};
        font->GetCharWidth(code, &abc);
        // Measuring adds all three widths, A + B + C, unlike the Ex drawing, which advances by B
        // alone.
        return abc.a + static_cast<int32_t>(abc.b) + abc.c;
    };
    EXPECT_EQ(font->GetTextWidth("AB"), width('A') + width('B'));
    // A line feed starts the sum again, so only the last line is measured.
    EXPECT_EQ(font->GetTextWidth("AB\nあ"), width(kHiraA));
    // At most 1023 bytes of the text are measured; the other 977 letters add nothing.
    EXPECT_EQ(font->GetTextWidth(std::string(2000, 'A').c_str()), 1023 * width('A'));
    // After 1022 letters one byte is left, too little for a double-byte letter. The pair is left
    // out whole, not split, and the text behind it goes too. With 1021 letters, as in the next
    // check, the pair ends at byte 1023 and counts.
    EXPECT_EQ(font->GetTextWidth((std::string(1022, 'A') + "あAAA").c_str()), 1022 * width('A'));
    EXPECT_EQ(font->GetTextWidth((std::string(1021, 'A') + "あAAA").c_str()), 1021 * width('A') + width(kHiraA));
}

TEST_F(FontTest, TheStackHoldsSixteenFonts) {
    std::vector<CFont*> fonts;
    for (int i = 0; i < 17; ++i) fonts.push_back(game_font(12));
    for (CFont* f : fonts) font_mgr->PushFont(f, 0);
    // top is an index, so 15 means sixteen entries. The seventeenth push is ignored and leaves the
    // font with neither a drawing mark nor an extra reference.
    EXPECT_EQ(font_mgr->top, 15);
    EXPECT_EQ(fonts[16]->drawing, 0);
    EXPECT_EQ(fonts[16]->refCount, 1);
    // Takes off fonts[15], the last one that found room; its mark and its stack reference must
    // both go.
    font_mgr->PopFont();
    EXPECT_EQ(fonts[15]->drawing, 0);
    EXPECT_EQ(fonts[15]->refCount, 1);
    EXPECT_EQ(fonts[14]->drawing, 1);
    while (font_mgr->top >= 0) font_mgr->PopFont();
    // An empty stack draws nothing; a pop or a null push changes nothing.
    font_mgr->PopFont();
    font_mgr->PushFont(nullptr, 0);
    EXPECT_EQ(font_mgr->top, -1);
    EXPECT_EQ(font_mgr->DrawText(0, 0, 0xFFFFFFFF, "A"), 0);
    EXPECT_EQ(font_mgr->DrawTextExSmooth(0, 0, 0xFFFFFFFF, "A"), 0);
    font_mgr->DrawChar(0, 0, 0xFFFFFFFF, 'A');
    // Gives back the test's own references, also that of the font which never got onto the stack.
    for (CFont* f : fonts) f->Release();
}

TEST_F(FontTest, WithoutATargetTheBackBufferIsDrawnAndUnlockedOnce) {
    CFont* font = game_font();
    font_mgr->PushFont(font, 0);
    EXPECT_EQ(font_mgr->DrawText(100, 100, 0xFF20C040, "あ"), 20);
    EXPECT_EQ(Game3D::backBufferLocked, 0);
    EXPECT_EQ(font_mgr->DrawText(130, 100, 0xFF20C040, "い"), 20); // the lock was given back
    EXPECT_EQ(Game3D::backBufferLocked, 0);
    gpu::LockedRect lr{};
    ASSERT_TRUE(gpu::succeeded(Game3D::backBuffer->LockRect(&lr, nullptr, gpu::LOCK_READONLY)));
    int inked = 0;
    // The area spans both letters, at 100 to 119 and at 130 to 149, each 20 pixels high.
    for (int32_t y = 100; y < 120; ++y)
        for (int32_t x = 100; x < 150; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, 4);
            // Only the colour is compared, since the top byte of an X8R8G8B8 pixel carries no
            // meaning.
            inked += (v & 0xFFFFFF) == 0x20C040;
        }
    Game3D::backBuffer->UnlockRect();
    EXPECT_GT(inked, 40);
}

} // namespace

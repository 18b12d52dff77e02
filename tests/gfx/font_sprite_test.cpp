// Text sprites on the null device: the quads a screen text sprite queues for fixed and proportional pitch (places
// from the glyph-sheet layout, half-width single bytes, spacing, signed bearings), measuring that agrees with
// drawing but where each walk has its own step, single characters stretched and turned, rebuilding; and the world
// text sprite's block of glyph quads about its style.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "font_fixture.hpp"
#include "gfx/font_sprite2d.hpp"
#include "gfx/font_sprite3d.hpp"
#include "gfx/qif_layout.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

namespace gpu = plat::gpu;

// A queued quad: its destination rectangle in logical pixels and its source's top-left texel.
struct Quad {
    float x, y, w, h, u, v;
};

struct FontSpriteTest : FontFixture {
    void SetUp() override {
        FontFixture::SetUp();
        ASSERT_TRUE(CreateFontSprite2DMgr() && CreateFontSprite3DMgr());
        Game3D::SetFilter(false);
    }
    void TearDown() override {
        if (text2d) text2d->Release();
        if (text3d) text3d->Release();
        if (font) font->Release();
        DeleteFontSprite2DMgr();
        DeleteFontSprite3DMgr();
        FontFixture::TearDown();
    }
    WidthFont* width_font(uint32_t size) {
        font = new WidthFont(font_mgr);
        EXPECT_TRUE(font->Create(kGameFace, size, 0, 0));
        return font;
    }
    // A screen text sprite of the letters with a font of the size (every glyph 12 + 2 wide).
    CFontSprite2D* letters(const char* text, uint32_t size) {
        text2d = fontSprite2D_mgr->Create(text, 256, width_font(size), false, 0);
        EXPECT_NE(text2d, nullptr);
        return text2d;
    }
    // What sheet 0's batch holds, flushed and drawn.
    std::vector<Quad> quads() {
        auto* dev = gpu::as_null_device(Game3D::device);
        dev->clear_draws();
        text2d->Flush();
        text2d->Render();
        std::vector<Quad> out;
        if (dev->draws().empty()) return out;
        const gpu::DrawRecord& d = dev->draws()[0];
        EXPECT_EQ(d.stride, 28u);
        for (uint32_t i = 0; i + 5 < d.vertex_count; i += 6) {
            ScreenVertex c0{}, c2{};
            std::memcpy(&c0, d.vertices.data() + i * d.stride, d.stride);
            std::memcpy(&c2, d.vertices.data() + (i + 2) * d.stride, d.stride);
            out.push_back({c0.x + 0.5f, c0.y + 0.5f, c2.x - c0.x, c2.y - c0.y, c0.uv[0][0] * 64, c0.uv[0][1] * 64});
        }
        return out;
    }
    WidthFont* font = nullptr;
    CFontSprite2D* text2d = nullptr;
    CFontSprite3D* text3d = nullptr;
};

TEST_F(FontSpriteTest, TenLettersQueueQuadsWhereTheSheetLayoutAndThePitchPutThem) {
    CFontSprite2D* t = letters("ABCDEFGHIJ", 14);
    ASSERT_EQ(t->sheetCount, 1u);
    ASSERT_NE(t->batches[0], nullptr);
    EXPECT_EQ(t->batches[0]->stageTextures[0], t->sheets[0]);
    EXPECT_EQ(t->batches[1], nullptr);

    // Single bytes advance half a cell while the half-width flag is set, a whole one after it is cleared.
    for (bool half : {true, false}) {
        if (!half) t->ClearHalfWidth();
        t->Begin(0);
        t->DrawText("ABCDEFGHIJ", 100, 200, 0.0f, 0xFFFFFFFF);
        const std::vector<Quad> q = quads();
        ASSERT_EQ(q.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(q[i].x, 100.0f + (half ? 7 : 14) * i) << i;
            EXPECT_EQ(q[i].y, 200.0f) << i;
            EXPECT_EQ(q[i].w, 14.0f) << i;                          // the cell: black box 12 + 2
            EXPECT_EQ(q[i].h, 16.0f) << i;                          // font size + 2
            EXPECT_EQ(q[i].u, static_cast<float>(i % 4 * 14)) << i; // four cells a row on the 64 x 64 sheet
            EXPECT_EQ(q[i].v, static_cast<float>(i / 4 * 16)) << i;
        }
    }
}

TEST_F(FontSpriteTest, SpacingWidensFixedCellsAndBearingsShiftGlyphs) {
    WidthFont* f = width_font(20);
    f->widths['B'] = {-1, 12, 0}; // a glyph that starts one pixel left of its pen
    text2d = fontSprite2D_mgr->Create("AB", 64, f, false, 0);
    ASSERT_NE(text2d, nullptr);
    text2d->Begin(2);
    text2d->DrawText("AB", 10, 0, 0.0f, 0xFFFFFFFF);
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].x, 10.0f);
    EXPECT_EQ(q[1].x, 10.0f + 11 - 1); // (20 + 2) / 2, less the bearing
    text2d->ClearHalfWidth();
    text2d->Begin(2);
    text2d->DrawText("AB", 10, 0, 0.0f, 0xFFFFFFFF);
    q = quads();
    EXPECT_EQ(q[1].x, 10.0f + 22 - 1);
}

TEST_F(FontSpriteTest, MeasuringWalksTheTextAsDrawingDoes) {
    CFontSprite2D* t = letters("ABCDEFGHIJ", 20);
    t->ClearHalfWidth();
    const struct {
        const char* text;
        int32_t spacing;
    } texts[] = {{"AB", 0}, {"AB", 2}, {"A\tB", 0}, {"AB\bC", 2}, {"A B", 1}, {"AZB", 3}, {"A\r\nB", 0}};
    for (const auto& c : texts) {
        for (bool proportional : {false, true}) {
            // What follows a measured text lands where it lands after drawing that text.
            t->Begin(c.spacing);
            const std::string whole = std::string(c.text) + "J";
            proportional ? t->DrawTextEx(whole.c_str(), 5, 7, 0.0f, 1) : t->DrawText(whole.c_str(), 5, 7, 0.0f, 1);
            const Quad last = quads().back();
            const TextPoint end = proportional ? t->MeasureTextEx(c.text, 5, 7) : t->MeasureText(c.text, 5, 7);
            t->Begin(c.spacing);
            proportional ? t->DrawTextEx("J", end.x, end.y, 0.0f, 1) : t->DrawText("J", end.x, end.y, 0.0f, 1);
            const Quad alone = quads().back();
            EXPECT_EQ(alone.x, last.x) << c.text << (proportional ? " proportional" : " fixed");
            EXPECT_EQ(alone.y, last.y) << c.text << (proportional ? " proportional" : " fixed");
        }
    }
    // Proportional pitch: each glyph one pixel right of its pen, the pen moving by the cell and one.
    t->Begin(0);
    t->DrawTextEx("AB", 0, 0, 0.0f, 1);
    const std::vector<Quad> q = quads();
    EXPECT_EQ(q[0].x, 1.0f);
    EXPECT_EQ(q[1].x, 16.0f);
    EXPECT_EQ(t->MeasureTextEx("AB", 0, 0).x, 30);
}

// Each walk has its own step for line breaks, spaces, backspaces and characters without a glyph; the places and
// end points they give, with the signed left bearing of a glyph that starts left of its pen.
TEST_F(FontSpriteTest, EachWalkStepsLineBreaksSpacesAndGlyphlessCharactersByItsOwnRule) {
    WidthFont* f = width_font(20);
    f->widths['C'] = {-1, 12, 0}; // its record's bearing byte is 0xFF
    text2d = fontSprite2D_mgr->Create("ABC", 64, f, false, 0);
    ASSERT_NE(text2d, nullptr);
    text2d->ClearHalfWidth();
    // B's record moved to no sheet, as a font-sheet file may hold it.
    const uint32_t record = text2d->glyphIndex[text2d->GetGlyphSlot('B')];
    text2d->records[record * GLYPH_RECORD_SIZE + OFF_GLYPH_SHEET] = GLYPH_NO_SHEET;
    CFontSprite2D* t = text2d;
    t->Begin(2);
    const auto quad = [&](auto draw, size_t i) {
        t->Begin(2);
        draw();
        const std::vector<Quad> q = quads();
        return i < q.size() ? q[i] : Quad{-999, -999, 0, 0, 0, 0};
    };
    const struct {
        const char* name;
        float got, expected;
    } cases[] = {
        // Size 20, spacing 2: a fixed cell of 22.
        {"MeasureText: a line break steps by size and spacing", static_cast<float>(t->MeasureText("A\nA", 0, 0).y), 22},
        {"DrawText: a line break steps by the size", quad([&] { t->DrawText("A\nA", 0, 0, 0.0f, 1); }, 1).y, 20},
        {"MeasureText: a character on no sheet steps a cell", static_cast<float>(t->MeasureText("AB", 0, 0).x), 44},
        {"DrawText: a character on no sheet steps the size", quad([&] { t->DrawText("ABA", 0, 0, 0.0f, 1); }, 1).x, 42},
        {"MeasureText: a character with no entry steps a cell", static_cast<float>(t->MeasureText("AZ", 0, 0).x), 44},
        {"DrawText: a character with no entry steps a cell", quad([&] { t->DrawText("AZA", 0, 0, 0.0f, 1); }, 1).x, 44},
        {"DrawText: a bearing byte of 0xFF is one pixel left", quad([&] { t->DrawText("AC", 0, 0, 0.0f, 1); }, 1).x,
         21},
        {"MeasureTextEx: a character on no sheet steps half the size",
         static_cast<float>(t->MeasureTextEx("AB", 0, 0).x), 25},
        {"DrawTextEx: a line break steps by the size", quad([&] { t->DrawTextEx("A\nA", 0, 0, 0.0f, 1); }, 1).y, 20},
        {"MeasureTextEx: a line break steps by the size", static_cast<float>(t->MeasureTextEx("A\nA", 0, 0).y), 20},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// An odd size: the proportional draw steps a space by half the size, the proportional measure by half of it in
// whole pixels.
TEST_F(FontSpriteTest, AProportionalSpaceOfAnOddSizeMeasuresInWholePixels) {
    CFontSprite2D* t = letters("A", 21);
    t->Begin(0);
    EXPECT_EQ(t->MeasureTextEx(" ", 0, 0).x, 10);
    EXPECT_EQ(t->MeasureTextEx("  ", 0, 0).x, 20);
    t->DrawTextEx("  A", 0, 0, 0.0f, 1);
    EXPECT_EQ(quads()[0].x, 22.0f); // 10.5 twice, then one pixel right of the pen
}

TEST_F(FontSpriteTest, SingleCharactersAreStretchedOverTheirRectangle) {
    CFontSprite2D* t = letters("ABCDEFGHIJ", 14);
    t->Begin(0);
    t->DrawChar("", {0, 0, 50, 50}, 0.0f, 1);
    t->DrawChar("Z", {0, 0, 50, 50}, 0.0f, 1); // not on the sheet
    EXPECT_TRUE(quads().empty());
    t->DrawChar("FG", {300, 40, 50, 60}, 0.0f, 1);
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].x, 300.0f);
    EXPECT_EQ(q[0].w, 50.0f);
    EXPECT_EQ(q[0].h, 60.0f);
    EXPECT_EQ(q[0].u, 14.0f); // F: the sixth glyph, second on row 1
    EXPECT_EQ(q[0].v, 16.0f);
    t->Begin(0);
    t->DrawCharRotate("A", {0, 0, 20, 10}, 0.0f, 1, 32768); // half a turn about its centre
    q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].x, 20.0f, 1e-4f);
    EXPECT_NEAR(q[0].y, 10.0f, 1e-4f);
    t->DrawCharRotate3D("A", {0, 0, 20, 10}, 0.0f, 1, 0, 0, 0);
    EXPECT_EQ(quads().size(), 2u);
}

TEST_F(FontSpriteTest, RebuildingMakesBatchesForTheNewSheets) {
    CFontSprite2D* t = letters("AB", 14);
    CTexture* old_sheet = t->sheets[0];
    old_sheet->AddRef();
    ASSERT_TRUE(t->Rebuild("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 128));
    ASSERT_NE(t->batches[0], nullptr);
    EXPECT_EQ(t->batches[0]->stageTextures[0], t->sheets[0]);
    EXPECT_NE(t->sheets[0], old_sheet);
    EXPECT_EQ(t->batches[0]->capacity, 128u);
    old_sheet->Release();

    // A sheet file that cannot be read makes no text sprite.
    EXPECT_EQ(fontSprite2D_mgr->CreateFromFile("no_such.qif", ".png", 64, false, 12), nullptr);
    EXPECT_EQ(fontSprite3D_mgr->CreateFromFile("no_such.qif", ".png", 64, 12), nullptr);
}

// The world text sprite: the centres of its queued quads (three corners' average) and their sizes.
struct Placed {
    float x, y, z, w, h;
};
std::vector<Placed> placed(CSprite3D* b) {
    std::vector<Placed> out;
    const uint32_t n = b->usedVertices;
    for (uint32_t i = 0; i + 5 < n; i += 6) {
        Vertex3D c[3] = {};
        for (int k = 0; k < 3; ++k) std::memcpy(&c[k], b->vertices + (i + k) * b->vertexSize, b->vertexSize);
        out.push_back(
            {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2, c[0].x - c[1].x, c[0].y - c[2].y});
    }
    return out;
}

TEST_F(FontSpriteTest, WorldTextIsABlockOfGlyphQuadsAboutTheStylesPosition) {
    text3d = fontSprite3D_mgr->Create("あい", 64, width_font(20), 0);
    ASSERT_NE(text3d, nullptr);
    ASSERT_NE(text3d->batches[0], nullptr);
    EXPECT_EQ(text3d->MaxLineLength("AB\t\nC"), 6);
    EXPECT_EQ(text3d->MaxLineLength("A\nBCD\n"), 3);

    CStyle style;
    style.position[0] = 5, style.position[1] = 6, style.position[2] = 7;
    style.BuildMatrix();
    // Size 20, height 10: k = 0.5; two bytes: start x -10; a cell of 14 x 22 with bearing 0 centres at
    // ((0 - 10 + 7) x 0.5, (11 + 10) x 0.5) = (-1.5, 10.5), which the half-turned style mirrors in x.
    text3d->Clear();
    text3d->Draw("あ", style, 10, 0xFFFFFFFF);
    std::vector<Placed> p = placed(text3d->batches[0]);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].x, 5 + 1.5f, 1e-4f);
    EXPECT_NEAR(p[0].y, 6 + 10.5f, 1e-4f);
    EXPECT_NEAR(p[0].z, 7.0f, 1e-4f);
    EXPECT_NEAR(p[0].w, 14 * 10 / 20.0f, 1e-4f);
    EXPECT_NEAR(p[0].h, 10.0f, 1e-4f);

    // The next line one cell lower; a backspace steps a cell on.
    text3d->Clear();
    text3d->Draw("あ\nい\bあ", style, 10, 0xFFFFFFFF);
    p = placed(text3d->batches[0]);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[1].y, p[0].y - 10, 1e-4f);
    EXPECT_NEAR(p[2].x, p[1].x - 20, 1e-4f); // two cells of 20 at k 0.5, mirrored
    EXPECT_NEAR(p[2].y, p[1].y, 1e-4f);

    // Proportional pitch: the cell and one further each glyph; the next line one cell higher.
    text3d->Clear();
    text3d->DrawEx("あい\nあ", style, 10, 0xFFFFFFFF);
    p = placed(text3d->batches[0]);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].x - p[1].x, 15 * 0.5f, 1e-4f); // mirrored: the pen's way is -x
    EXPECT_NEAR(p[2].y, p[0].y + 10, 1e-4f);
    EXPECT_NEAR(p[0].h, 11 + 10.0f, 1e-4f);
}

TEST_F(FontSpriteTest, DrawTextFormatDrawsTheFormattedTextWithTheTopFont) {
    CFont* f = game_font(20);
    CTexture* formatted = target(128, 32, gpu::FMT_A8R8G8B8);
    CTexture* plain = target(128, 32, gpu::FMT_A8R8G8B8);
    draw_on(f, formatted, [] { DrawTextFormat(2, 3, 0xFFFFFFFF, "%d%s", 42, "あ"); });
    draw_on(f, plain, [] { font_mgr->DrawText(2, 3, 0xFFFFFFFF, "42あ"); });
    EXPECT_EQ(words(formatted), words(plain));
    EXPECT_NE(words(plain), std::vector<uint32_t>(128 * 32, 0u));
    // A text past the 1,024-byte buffer is cut to its first 1,023 bytes, not written beyond it: drawn from far to
    // the left, so that its end falls inside the target, it ends where 1,023 characters end.
    const std::string longer(3000, 'x');
    int32_t step = 0;
    draw_on(f, target(32, 32, gpu::FMT_A8R8G8B8), [&] { step = font_mgr->DrawText(0, 0, 0xFFFFFFFF, "x"); });
    ASSERT_GT(step, 0);
    const int32_t x0 = 64 - 1023 * step;
    CTexture* cut = target(128, 32, gpu::FMT_A8R8G8B8);
    CTexture* kept = target(128, 32, gpu::FMT_A8R8G8B8);
    CTexture* one_more = target(128, 32, gpu::FMT_A8R8G8B8);
    draw_on(f, cut, [&] { DrawTextFormat(x0, 3, 0xFFFFFFFF, "%s", longer.c_str()); });
    draw_on(f, kept, [&] { font_mgr->DrawText(x0, 3, 0xFFFFFFFF, longer.substr(0, 1023).c_str()); });
    draw_on(f, one_more, [&] { font_mgr->DrawText(x0, 3, 0xFFFFFFFF, longer.substr(0, 1024).c_str()); });
    EXPECT_NE(words(kept), std::vector<uint32_t>(128 * 32, 0u));
    EXPECT_EQ(words(cut), words(kept));
    EXPECT_NE(words(cut), words(one_more));
    f->Release();
}

} // namespace

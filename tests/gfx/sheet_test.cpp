// Tiled sheets on the null device: the tiles of a picture and what each holds, the quads a draw sends (corners,
// texture coordinates with the texel offset, colour), scaling and turning about the pivot, and the manager's reuse
// by name.
#include <gtest/gtest.h>

#include <vector>

#include "font_fixture.hpp"
#include "gfx/sheet.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/null_device.hpp"
#include "qim_bytes.hpp"
#include "sheet_picture.hpp"
#include "shell/common/memory.hpp"

namespace {

namespace gpu = plat::gpu;

struct SheetTest : FontFixture {
    // The bytes are handed over in a block from the engine's allocator, which the tests neither
    // free nor touch after the call.
    CSheet* from_memory(uint32_t w, uint32_t h) {
        const std::vector<uint8_t> file = sheet_picture_tga(w, h);
        auto* block = static_cast<uint8_t*>(EngineAlloc(static_cast<uint32_t>(file.size())));
        std::memcpy(block, file.data(), file.size());
        return sheet_mgr->CreateFromMemory(block, static_cast<uint32_t>(file.size()), 12, 0);
    }
    gpu::NullDevice* device() { return gpu::as_null_device(Game3D::device); }
};

// Tiles are 256 pixels on a side and the last column and row take what is left: 600 = 256 + 256 +
// 88 and 300 = 256 + 44.
TEST_F(SheetTest, APictureOf600By300IsCutIntoSixTiles) {
    CSheet* s = from_memory(600, 300);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetWidth(), 600);
    EXPECT_EQ(s->GetHeight(), 300);
    ASSERT_EQ(s->columns, 3);
    ASSERT_EQ(s->rows, 2);
    // Indexed by row, then column, like the sheet's own tiles; each entry is x, y, width, height
    // in picture pixels.
    const int32_t want[2][3][4] = {{{0, 0, 256, 256}, {256, 0, 256, 256}, {512, 0, 88, 256}},
                                   {{0, 256, 256, 44}, {256, 256, 256, 44}, {512, 256, 88, 44}}};
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t k = 0; k < 3; ++k) {
            const SheetTile& t = s->tiles[r][k];
            EXPECT_EQ((std::vector<int32_t>{t.x, t.y, t.w, t.h}), (std::vector<int32_t>(want[r][k], want[r][k] + 4)));
            ASSERT_NE(t.texture, nullptr);
            // The texture keeps its full width even where the tile holds only 88 columns, which is
            // why the rows read below are 256 words apart.
            EXPECT_EQ(t.texture->GetWidth(), 256u);
            // The tile's part of the picture lies in the texture's top-left corner, pixel for pixel.
            const std::vector<uint32_t> px = words(t.texture);
            for (int32_t y = 0; y < t.h; ++y)
                for (int32_t x = 0; x < t.w; ++x)
                    ASSERT_EQ(px[y * 256 + x], sheet_picture_pixel(t.x + x, t.y + y)) << r << k << " " << x << "," << y;
        }
    s->Release();

    // A side of exactly 256 must not start a second, empty tile.
    CSheet* one = from_memory(256, 256);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->columns * one->rows, 1);
    EXPECT_EQ(one->tiles[0][0].w, 256);
    EXPECT_EQ(one->tiles[0][0].h, 256);
    one->Release();
}

TEST_F(SheetTest, DrawSendsOneQuadATileWithTheTexelOffset) {
    CSheet* s = from_memory(600, 300);
    ASSERT_NE(s, nullptr);
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        Game3D::SetFilter(filtered);
        // With linear filtering the coordinates move half a texel inwards, so that samples at a
        // tile's edge do not blend in texels from outside its part of the texture.
        const float t = filtered ? 0.5f : 0.0f;
        device()->clear_draws();
        s->Draw(10, 20, 0x80FFFFFF);
        const auto& draws = device()->draws();
        ASSERT_EQ(draws.size(), 6u);
        // Tiles are drawn row by row, so the last draw is the bottom-right tile, the one where
        // both sides are cut short.
        const gpu::DrawRecord& d = draws[5]; // column 2, row 1
        EXPECT_EQ(d.textures[0], s->tiles[1][2].texture->texture);
        ScreenVertex v[4];
        std::memcpy(v, d.vertices.data(), sizeof(v));
        // The tile starts at (512, 256) in the picture, so drawn at (10, 20) it spans 10 + 512 =
        // 522 to 610 and 20 + 256 = 276 to 320. Corners run clockwise from the top left.
        const float xs[4] = {522, 610, 610, 522}, ys[4] = {276, 276, 320, 320};
        const float us[4] = {t, 88 - t, 88 - t, t}, vs[4] = {t, t, 44 - t, 44 - t};
        for (int i = 0; i < 4; ++i) {
            // Positions are shifted by half a pixel with either filter setting; only the texture
            // coordinates depend on it.
            EXPECT_FLOAT_EQ(v[i].x, xs[i] - 0.5f);
            EXPECT_FLOAT_EQ(v[i].y, ys[i] - 0.5f);
            EXPECT_FLOAT_EQ(v[i].uv[0][0], us[i] / 256.0f);
            EXPECT_FLOAT_EQ(v[i].uv[0][1], vs[i] / 256.0f);
            EXPECT_EQ(v[i].color, 0x80FFFFFFu);
            EXPECT_FLOAT_EQ(v[i].rhw, 1.0f);
        }
    }
    // The filter is shared state of Game3D, not of the sheet, so it is put back for whatever draws
    // next.
    Game3D::SetFilter(false);
    s->Release();
}

TEST_F(SheetTest, ScaleAndTurnAboutThePivot) {
    CSheet* s = from_memory(600, 300);
    ASSERT_NE(s, nullptr);
    // Each draw leaves its computed corners in the tiles, so this has to be read before the next
    // draw replaces them. They are kept without the half-pixel shift that the sent vertices have.
    auto corners = [&] {
        std::vector<float> out;
        for (int32_t r = 0; r < s->rows; ++r)
            for (int32_t k = 0; k < s->columns; ++k)
                for (const SheetCorner& c : s->tiles[r][k].corner) out.insert(out.end(), {c.x, c.y});
        return out;
    };
    s->Draw(10, 20, 0xFFFFFFFF);
    const std::vector<float> plain = corners();
    // Compared for exact equality: a scale of 1 may not bring in any rounding.
    s->DrawScale(10, 20, 1.0f, 0xFFFFFFFF, 0, 0);
    EXPECT_EQ(corners(), plain);

    // Twice the size about the centre (10 + 300 + 5, 20 + 150 - 5).
    s->DrawScale(10, 20, 2.0f, 0xFFFFFFFF, 5, -5);
    // The first corner lies 305 left of and 145 above the pivot, the last one, (610, 320), 295
    // right of and 155 below it; doubling those distances gives the values expected here.
    const SheetCorner* c = s->tiles[0][0].corner;
    EXPECT_FLOAT_EQ(c[0].x, 315 - 2 * 305.0f);
    EXPECT_FLOAT_EQ(c[0].y, 165 - 2 * 145.0f);
    EXPECT_FLOAT_EQ(s->tiles[1][2].corner[2].x, 315 + 2 * 295.0f);
    EXPECT_FLOAT_EQ(s->tiles[1][2].corner[2].y, 165 + 2 * 155.0f);

    // A quarter turn is clockwise on the screen: the top-left corner goes to the top-right of the pivot.
    s->DrawRotate(10, 20, 16384, 0xFFFFFFFF, 0, 0);
    c = s->tiles[0][0].corner;
    EXPECT_NEAR(c[0].x, 10, 1e-3);
    EXPECT_NEAR(c[0].y, 20, 1e-3);
    EXPECT_NEAR(c[1].x, 10, 1e-3); // (266, 20) turns to (10, 276)
    EXPECT_NEAR(c[1].y, 276, 1e-3);
    EXPECT_NEAR(c[3].x, -246, 1e-3); // (10, 276) turns to (-246, 20)
    EXPECT_NEAR(c[3].y, 20, 1e-3);
    s->DrawRotateScale(10, 20, 16384, 0.5f, 0xFFFFFFFF, 100, 0);
    EXPECT_NEAR(s->tiles[0][0].corner[0].x, 110, 1e-3); // the pivot (110, 20) ...
    EXPECT_NEAR(s->tiles[0][0].corner[0].y, -30, 1e-3); // ... and (-100, 0) turned and halved: (0, -50)
    s->Release();
}

TEST_F(SheetTest, TheManagerFindsSheetsByNameAndMakesMemorySheetsAnew) {
    folder.write("pic.tga", sheet_picture_tga(300, 40));
    // At 300 pixels wide the picture needs two columns, which shows that a sheet from a file is
    // cut up the same way.
    CSheet* a = sheet_mgr->CreateFromFile("pic.tga", 12, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->columns, 2);
    CSheet* b = sheet_mgr->CreateFromFile("PIC.TGA", 12, 0);
    EXPECT_EQ(b, a);
    EXPECT_EQ(a->refCount, 2);
    // Find hands out a reference of its own, which is why found is released along with a and b at
    // the end.
    CSheet* found = sheet_mgr->Find(a->name);
    EXPECT_EQ(found, a);
    EXPECT_EQ(sheet_mgr->Find("no such sheet"), nullptr);
    EXPECT_EQ(sheet_mgr->CreateFromFile("missing.tga", 12, 0), nullptr);

    // Equal bytes still give two separate sheets, as there is no file name to match them by.
    CSheet* m1 = from_memory(64, 64);
    CSheet* m2 = from_memory(64, 64);
    ASSERT_TRUE(m1 && m2);
    EXPECT_NE(m1, m2);
    // Bytes that are no picture make no sheet.
    auto* junk = static_cast<uint8_t*>(EngineAlloc(16));
    EXPECT_EQ(sheet_mgr->CreateFromMemory(junk, 16, 12, 0), nullptr);

    // 8 x 4 pixels of 4 bytes, the size that format 1 calls for.
    std::vector<uint8_t> pixels(8 * 4 * 4, 0x7F);
    folder.write("pics.qim", qim_file({{"tile", 8, 4, 1, pixels}}));
    CSheet* q = sheet_mgr->CreateFromQIM("pics.qim", "tile", 12);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetWidth(), 8);
    EXPECT_EQ(sheet_mgr->CreateFromQIM("pics.qim", "TILE", 12), q); // names ignore letter case
    EXPECT_EQ(q->refCount, 2);
    EXPECT_EQ(sheet_mgr->CreateFromQIM("pics.qim", "none", 12), nullptr);

    // One release for each reference handed out: q appears twice because the second CreateFromQIM
    // returned the same sheet. The count reaches 0 only if none is left over.
    for (CSheet* s : {a, b, found, m1, m2, q, q}) s->Release();
    EXPECT_EQ(sheet_mgr->count, 0);
}

} // namespace

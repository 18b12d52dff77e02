// A tiled sheet on the real OpenGL device: the 600 x 300 picture of six tiles drawn pixel for pixel where it was
// placed, with black around it, and turned half round about its centre.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "font_fixture.hpp"
#include "gfx/sheet.hpp"
#include "sheet_picture.hpp"
#include "shell/common/memory.hpp"

namespace {

namespace gpu = plat::gpu;

struct SheetPixels : FontFixture {
    bool real_device() const override { return true; }

    CSheet* build(uint32_t w, uint32_t h) {
        const std::vector<uint8_t> file = sheet_picture_tga(w, h);
        auto* block = static_cast<uint8_t*>(EngineAlloc(static_cast<uint32_t>(file.size())));
        std::memcpy(block, file.data(), file.size());
        return sheet_mgr->CreateFromMemory(block, static_cast<uint32_t>(file.size()), 12, 0);
    }

    // Draws in one scene on a black target, then reads the back buffer (ARGB words, rows top first).
    template <typename Draw> std::vector<uint32_t> frame(Draw draw) {
        Game3D::SetFilter(false);
        Game3D::SetBlendMode(0);
        Game3D::ClearTarget(0xFF000000);
        EXPECT_TRUE(Game3D::BeginScene());
        draw();
        Game3D::EndScene();
        std::vector<uint32_t> px(1280 * 720);
        gpu::LockedRect lr{};
        EXPECT_TRUE(gpu::succeeded(Game3D::backBuffer->LockRect(&lr, nullptr, gpu::LOCK_READONLY)));
        for (uint32_t y = 0; y < 720; ++y)
            std::memcpy(&px[y * 1280], static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, 1280 * 4);
        Game3D::backBuffer->UnlockRect();
        for (uint32_t& p : px) p |= 0xFF000000u;
        return px;
    }
};

TEST_F(SheetPixels, TheSixTilesShowThePictureExactly) {
    CSheet* s = build(600, 300);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->columns * s->rows, 6);
    const int32_t x0 = 37, y0 = 51;
    const std::vector<uint32_t> px = frame([&] { s->Draw(x0, y0, 0xFFFFFFFF); });
    int wrong = 0;
    for (int32_t y = y0 - 2; y < y0 + 302; ++y)
        for (int32_t x = x0 - 2; x < x0 + 602; ++x) {
            const bool inside = x >= x0 && y >= y0 && x < x0 + 600 && y < y0 + 300;
            const uint32_t want = inside ? sheet_picture_pixel(x - x0, y - y0) : 0xFF000000u;
            if (px[y * 1280 + x] != want && wrong++ < 5)
                ADD_FAILURE() << x - x0 << "," << y - y0 << ": " << std::hex << px[y * 1280 + x] << " not " << want;
        }
    EXPECT_EQ(wrong, 0);

    // Half a turn about the picture's centre puts every pixel at its mirror place.
    const std::vector<uint32_t> turned = frame([&] { s->DrawRotate(x0, y0, 32768, 0xFFFFFFFF, 300, 150); });
    wrong = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 600; ++x)
            if (turned[(y0 + y) * 1280 + x0 + x] != sheet_picture_pixel(599 - x, 299 - y) && wrong++ < 5)
                ADD_FAILURE() << "turned " << x << "," << y;
    EXPECT_EQ(wrong, 0);
    s->Release();
}

} // namespace

// Unseen frames: what is drawn into the back buffer goes no further than the vertices and Present shows nothing,
// while other render targets are drawn as ever; a read of the back buffer that undrawn frames left stale is counted
// until a whole clear makes its picture known again.
#include "gpu_fixture.hpp"

namespace {

using namespace gpu_test;

class UnseenFrames : public DeviceTest {
protected:
    void SetUp() override { open(32, 16); }

    void frame(Surface* target, Color quad) {
        dev_->BeginScene();
        states_2d();
        dev_->SetTexture(0, nullptr);
        if (target) dev_->SetRenderTarget(0, target);
        dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        draw_quad(0, 0, 8, 8, quad);
        dev_->EndScene();
    }
};

TEST_F(UnseenFrames, OnlyTheBackBufferGoesUndrawnAndItsStaleReadsAreCounted) {
    constexpr Color kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlack = 0xFF000000u;
    keep_presented_frames(dev_, true);
    Surface* bb = nullptr;
    ASSERT_EQ(dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb), OK);
    Texture* rt = nullptr;
    ASSERT_EQ(dev_->CreateTexture(16, 16, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT, &rt), OK);
    Surface* rt_surface = nullptr;
    rt->GetSurfaceLevel(0, &rt_surface);

    frame(nullptr, kWhite);
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    std::vector<Color> shown;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(last_presented_frame(dev_, &shown, &w, &h));
    EXPECT_EQ(shown[2 * w + 2], kWhite);

    draw_unseen(dev_, true);
    frame(rt_surface, kRed);
    dev_->SetRenderTarget(0, bb);
    frame(nullptr, kGreen);
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), OK);
    std::vector<Color> after;
    ASSERT_TRUE(last_presented_frame(dev_, &after, &w, &h));
    EXPECT_EQ(after, shown) << "an unseen frame was shown";
    EXPECT_EQ(stale_back_buffer_reads(dev_), 0u);

    draw_unseen(dev_, false);
    EXPECT_EQ(read(rt_surface)[2 * 16 + 2], kRed) << "a render target went undrawn";
    EXPECT_EQ(read_back_buffer()[2 * 32 + 2], kBlack) << "the back buffer took a draw of an unseen frame";
    EXPECT_EQ(stale_back_buffer_reads(dev_), 1u);

    frame(nullptr, kGreen); // cleared whole first: known again
    EXPECT_EQ(read_back_buffer()[2 * 32 + 2], kGreen);
    EXPECT_EQ(stale_back_buffer_reads(dev_), 1u);

    rt_surface->Release();
    rt->Release();
    bb->Release();
}

} // namespace

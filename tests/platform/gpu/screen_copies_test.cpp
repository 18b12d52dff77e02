// Render targets drawn as textures, as the engine draws its screen copies: whatever the stage settings, the copy
// shows as drawn over its whole rectangle, and a target format without alpha reads as opaque even where its stored
// alpha is zero. (Stored in the window's order and sampled without a swizzle, some of these programs come out with
// red and blue swapped or not drawn at all on the software renderer.)
#include "gpu_fixture.hpp"

namespace {

using namespace gpu_test;

struct Stages {
    const char* name;
    uint32_t colorop, colorarg1, colorarg2, alphaop, alphaarg1, alphaarg2;
};

constexpr Stages kStages[] = {
    {"texture x diffuse", TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE},
    {"texture alone", TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
    {"texture x factor", TOP_MODULATE, TA_TEXTURE, TA_TFACTOR, TOP_SELECTARG2, TA_TEXTURE, TA_TFACTOR},
    {"diffuse alpha only", TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE},
    {"current alpha replicated", TOP_MODULATE, TA_TEXTURE, TA_CURRENT | TA_ALPHAREPLICATE, TOP_SELECTARG1, TA_TEXTURE,
     TA_DIFFUSE},
};

void set_stages(Device* dev, const Stages& s) {
    dev->SetTextureStageState(0, TSS_COLOROP, s.colorop);
    dev->SetTextureStageState(0, TSS_COLORARG1, s.colorarg1);
    dev->SetTextureStageState(0, TSS_COLORARG2, s.colorarg2);
    dev->SetTextureStageState(0, TSS_ALPHAOP, s.alphaop);
    dev->SetTextureStageState(0, TSS_ALPHAARG1, s.alphaarg1);
    dev->SetTextureStageState(0, TSS_ALPHAARG2, s.alphaarg2);
}

class ScreenCopies : public DeviceTest {
protected:
    static constexpr uint32_t kW = 256, kH = 192; // whole blocks of the renderer's tiles
    void SetUp() override { open(kW, kH); }
};

TEST_F(ScreenCopies, CoverTheirWholeRectangleUnderEveryStageSetting) {
    for (Format format : {FMT_X8R8G8B8, FMT_A8R8G8B8}) {
        SCOPED_TRACE(format == FMT_X8R8G8B8 ? "X8R8G8B8" : "A8R8G8B8");
        Texture* copy = nullptr;
        ASSERT_EQ(dev_->CreateTexture(kW, 256, 1, USAGE_RENDERTARGET, format, POOL_DEFAULT, &copy), OK);
        Surface* target = nullptr;
        copy->GetSurfaceLevel(0, &target);
        Surface* bb = nullptr;
        dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
        dev_->SetRenderTarget(0, target);
        // Stored alpha zero where the format has none, which must read as opaque.
        dev_->Clear(0, nullptr, CLEAR_TARGET, argb(format == FMT_X8R8G8B8 ? 0 : 255, 200, 30, 10), 1.0f, 0);
        dev_->SetRenderTarget(0, bb);
        states_2d();
        dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        dev_->SetRenderState(RS_TEXTUREFACTOR, 0xFFFFFFFFu);
        for (bool blend : {false, true}) {
            for (const Stages& s : kStages) {
                SCOPED_TRACE(testing::Message() << s.name << (blend ? ", blending" : ""));
                dev_->SetRenderState(RS_ALPHABLENDENABLE, blend ? 1 : 0);
                dev_->Clear(0, nullptr, CLEAR_TARGET, argb(255, 0, 0, 255), 1.0f, 0);
                dev_->BeginScene();
                set_stages(dev_, s);
                dev_->SetTexture(0, copy);
                draw_quad(-0.5f, -0.5f, kW - 0.5f, 256 - 0.5f, argb(255, 255, 255, 255)); // texel for pixel
                dev_->SetTexture(0, nullptr);
                dev_->EndScene();
                const std::vector<Color> px = read_back_buffer();
                size_t wrong = 0;
                for (Color c : px) wrong += (c & 0xFFFFFFu) != 0xC81E0Au;
                EXPECT_EQ(wrong, 0u) << std::hex << "first pixel " << px[0];
            }
        }
        target->Release();
        bb->Release();
        copy->Release();
    }
}

} // namespace

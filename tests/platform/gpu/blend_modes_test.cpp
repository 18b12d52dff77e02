// A pre-transformed quad with a point-sampled texture in each blend mode the engine uses, read back pixel by pixel
// from the back buffer and from a render-target texture.
#include "gpu_fixture.hpp"

namespace {

using namespace gpu_test;

struct BlendMode {
    int mode;
    uint32_t op, src, dst;
};
// The engine's blend modes (operation, source factor, destination factor).
constexpr BlendMode MODES[] = {
    {0, BLENDOP_ADD, BLEND_ONE, BLEND_ZERO},
    {1, BLENDOP_ADD, BLEND_SRCALPHA, BLEND_INVSRCALPHA},
    {2, BLENDOP_ADD, BLEND_SRCALPHA, BLEND_ONE},
    {3, BLENDOP_ADD, BLEND_ONE, BLEND_ONE},
    {4, BLENDOP_REVSUBTRACT, BLEND_SRCALPHA, BLEND_ONE},
    {5, BLENDOP_REVSUBTRACT, BLEND_ONE, BLEND_ONE},
    {6, BLENDOP_ADD, BLEND_ZERO, BLEND_SRCCOLOR},
    {8, BLENDOP_ADD, BLEND_DESTCOLOR, BLEND_ZERO},
};

// Channel values are multiples of 15 and alphas multiples of 17, so most products divide by 255 exactly.
Color texel(uint32_t x, uint32_t y) {
    return argb(17 * ((x + 2 * y) % 16), 15 * (x % 18), 15 * (y % 18), 15 * ((x + y) % 18));
}
constexpr Color DEST = 0xFF5AA51Eu; // (255, 90, 165, 30)

uint32_t factor(uint32_t f, Color s, Color d, int shift) {
    switch (f) {
    case BLEND_ZERO:
        return 0;
    case BLEND_ONE:
        return 255;
    case BLEND_SRCALPHA:
        return ch(s, 24);
    case BLEND_INVSRCALPHA:
        return 255 - ch(s, 24);
    case BLEND_SRCCOLOR:
        return ch(s, shift);
    case BLEND_DESTCOLOR:
        return ch(d, shift);
    default:
        return 0;
    }
}

uint32_t term(uint32_t v, uint32_t f) {
    return (v * f * 2 + 255) / 510;
}

// The alpha channel blends with the same factors as the colour.
Color expected(const BlendMode& m, Color s, Color d) {
    Color out = 0;
    for (int shift : {0, 8, 16, 24}) {
        int a = static_cast<int>(term(ch(s, shift), factor(m.src, s, d, shift)));
        int b = static_cast<int>(term(ch(d, shift), factor(m.dst, s, d, shift)));
        int v = m.op == BLENDOP_REVSUBTRACT ? b - a : a + b;
        out |= static_cast<Color>(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

class BlendModes : public DeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BlendModes, TexturedQuadMatchesTheBlendFormulaPixelForPixel) {
    const bool into_texture = GetParam();
    open(128, 64);
    std::vector<Color> px(64 * 32);
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++) px[y * 64 + x] = texel(x, y);
    Texture* tex = texture(64, 32, px);
    Texture* rt = nullptr;
    Surface* target = nullptr;
    if (into_texture) {
        ASSERT_EQ(dev_->CreateTexture(128, 128, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &rt), OK);
        ASSERT_EQ(rt->GetSurfaceLevel(0, &target), OK);
    } else {
        ASSERT_EQ(dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &target), OK);
    }
    for (const BlendMode& m : MODES) {
        SCOPED_TRACE(m.mode);
        ASSERT_EQ(dev_->SetRenderTarget(0, target), OK);
        ASSERT_EQ(dev_->BeginScene(), OK);
        ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, DEST, 1.0f, 0), OK);
        states_2d();
        dev_->SetRenderState(RS_BLENDOP, m.op);
        dev_->SetRenderState(RS_SRCBLEND, m.src);
        dev_->SetRenderState(RS_DESTBLEND, m.dst);
        dev_->SetTexture(0, tex);
        draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
        ASSERT_EQ(dev_->EndScene(), OK);
        auto got = read(target);
        SurfaceDesc d{};
        target->GetDesc(&d);
        // The back buffer keeps no alpha: compare colour only there.
        const Color mask = into_texture ? 0xFFFFFFFFu : 0x00FFFFFFu;
        int wrong = 0;
        for (uint32_t y = 0; y < d.Height && wrong < 5; y++)
            for (uint32_t x = 0; x < d.Width && wrong < 5; x++) {
                Color want = (x < 64 && y < 32) ? expected(m, texel(x, y), DEST) : DEST;
                Color have = got[y * d.Width + x];
                if ((want & mask) != (have & mask)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " want " << want << " got " << have;
                    wrong++;
                }
            }
    }
    dev_->SetTexture(0, nullptr);
    target->Release();
    dev_->SetRenderTarget(0, nullptr); // refused: the device keeps its target
    Surface* bb = nullptr;
    dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    dev_->SetRenderTarget(0, bb);
    bb->Release();
    if (rt) rt->Release();
    tex->Release();
}

INSTANTIATE_TEST_SUITE_P(Targets, BlendModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RenderTargetTexture" : "BackBuffer"; });

} // namespace

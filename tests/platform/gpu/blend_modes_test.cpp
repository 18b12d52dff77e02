// A pre-transformed quad with a point-sampled texture in each blend mode the engine uses, read back pixel by pixel
// from the back buffer and from a render-target texture.
#include "gpu_fixture.hpp"

namespace {

using namespace gpu_test;

// One row of the blend table: the result is source times src combined with destination times dst
// by op. The mode number only labels failures.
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
    // Alpha runs over 0 to 255 in 16 steps and each colour channel in 18. Texel (3, 2) is alpha 17
    // x 7 = 119, red 45, green 30, blue 75. The expected picture comes from calling this again, so
    // it must depend on x and y alone.
    return argb(17 * ((x + 2 * y) % 16), 15 * (x % 18), 15 * (y % 18), 15 * ((x + y) % 18));
}
constexpr Color DEST = 0xFF5AA51Eu; // (255, 90, 165, 30)

// Gives a blend factor as 0 to 255, standing for 0 to 1. The alpha factors are the same for every
// channel; the colour factors use shift to pick the channel being blended. Any other factor counts
// as zero, so a new one in MODES needs a case here.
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

// Multiplies two values in 0 to 255 and divides by 255, rounded to nearest, in whole numbers: 128
// x 128 gives (32768 + 255) / 510 = 64. No exact half can arise, because 255 is odd.
uint32_t term(uint32_t v, uint32_t f) {
    return (v * f * 2 + 255) / 510;
}

// The alpha channel blends with the same factors as the colour.
Color expected(const BlendMode& m, Color s, Color d) {
    Color out = 0;
    for (int shift : {0, 8, 16, 24}) {
        // Each product is rounded on its own before the two are combined, and kept signed because
        // the subtraction can go below zero.
        int a = static_cast<int>(term(ch(s, shift), factor(m.src, s, d, shift)));
        int b = static_cast<int>(term(ch(d, shift), factor(m.dst, s, d, shift)));
        // Reverse subtract takes the source from the destination: with both factors one, 30 minus
        // 90 is -60, which the clamp turns into 0.
        int v = m.op == BLENDOP_REVSUBTRACT ? b - a : a + b;
        out |= static_cast<Color>(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

class BlendModes : public DeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BlendModes, TexturedQuadMatchesTheBlendFormulaPixelForPixel) {
    const bool into_texture = GetParam();
    // Both targets are larger than the 64x32 quad, so pixels outside it are tested as well.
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
        // Cleared for every mode, since each formula is worked out against DEST as destination.
        ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, DEST, 1.0f, 0), OK);
        // The common states come first so that the mode's own three blend states have the last
        // word.
        states_2d();
        dev_->SetRenderState(RS_BLENDOP, m.op);
        dev_->SetRenderState(RS_SRCBLEND, m.src);
        dev_->SetRenderState(RS_DESTBLEND, m.dst);
        dev_->SetTexture(0, tex);
        // Corners half a pixel up and left put texel centres on pixel centres, so each pixel takes
        // exactly one texel; white vertices leave it unchanged.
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
    // The device must be pointed back at the back buffer before rt goes, or it would still hold
    // the texture's surface.
    dev_->SetRenderTarget(0, bb);
    bb->Release();
    if (rt) rt->Release();
    tex->Release();
}

// Blending a fragment whose alpha is exactly one with (source alpha, one minus source alpha) keeps the fragment,
// and the device then draws without blending; wherever the alpha can be less, it must still blend. Each case draws
// two quads that the device gathers into one draw, the second with other vertex colours, over a known background.
TEST_F(DeviceTest, OpaqueSourcesLookAsTheBlendFormulaSays) {
    open(64, 16);
    std::vector<Color> px(16 * 16);
    for (uint32_t i = 0; i < px.size(); i++) px[i] = texel(i % 16, i / 16) | 0x11000000u; // alpha never 0 or 255
    Texture* opaque = texture(16, 16, px, FMT_X8R8G8B8);
    Texture* translucent = texture(16, 16, px, FMT_A8R8G8B8);
    struct Case {
        const char* name;
        Texture* tex;
        uint32_t alpha_op, alpha_arg1, alpha_arg2;
        Color tfactor, first, second; // the two quads' vertex colours
    } cases[] = {
        {"X8 texture times opaque vertices", opaque, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, 0xFFFFFFFF, 0xFFFFFFFF,
         0xFF80C040},
        {"X8 texture times translucent vertices", opaque, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, 0xFFFFFFFF, 0xFFFFFFFF,
         0x80FFFFFF},
        {"X8 texture alone, translucent vertices", opaque, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, 0xFFFFFFFF,
         0x40FFFFFF, 0x80808080},
        {"texture alpha", translucent, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {"vertex alpha over a texture with alpha", translucent, TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, 0xFFFFFFFF,
         0xFFFFFFFF, 0x30FFFFFF},
        {"opaque texture factor", translucent, TOP_SELECTARG1, TA_TFACTOR, TA_DIFFUSE, 0xFF102030, 0x20FFFFFF,
         0x20FFFFFF},
        {"translucent texture factor", opaque, TOP_MODULATE, TA_TFACTOR, TA_TEXTURE, 0x7F102030, 0xFFFFFFFF,
         0xFFFFFFFF},
        {"one minus an opaque texture", opaque, TOP_SELECTARG1, TA_TEXTURE | TA_COMPLEMENT, TA_DIFFUSE, 0xFFFFFFFF,
         0xFFFFFFFF, 0xFFFFFFFF},
    };
    // The index is a row, not a mode number: they agree up to 6, but mode 8 is row 7.
    const BlendMode over = MODES[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, DEST, 1.0f, 0), OK);
        states_2d();
        dev_->SetRenderState(RS_SRCBLEND, over.src);
        dev_->SetRenderState(RS_DESTBLEND, over.dst);
        dev_->SetRenderState(RS_TEXTUREFACTOR, c.tfactor);
        dev_->SetTextureStageState(0, TSS_ALPHAOP, c.alpha_op);
        dev_->SetTextureStageState(0, TSS_ALPHAARG1, c.alpha_arg1);
        dev_->SetTextureStageState(0, TSS_ALPHAARG2, c.alpha_arg2);
        dev_->SetTexture(0, c.tex);
        // Both quads share all states, so one draw can hold them. Deciding from the first quad's
        // vertices alone would fail in the second case: alpha 0xFF first, then 0x80.
        draw_quad(-0.5f, -0.5f, 15.5f, 15.5f, c.first);
        draw_quad(31.5f, -0.5f, 47.5f, 15.5f, c.second);
        const auto got = read_back_buffer();
        int wrong = 0;
        for (uint32_t y = 0; y < 16 && wrong < 5; y++)
            for (uint32_t x = 0; x < 64 && wrong < 5; x++) {
                const bool first = x < 16, second = x >= 32 && x < 48;
                Color want = DEST;
                if (first || second) {
                    const Color v = first ? c.first : c.second;
                    // The second quad starts at 32, a multiple of 16, so x % 16 is the texel
                    // column for both. An X8 texture counts as alpha 255 whatever was stored.
                    const Color t = c.tex == opaque ? (px[y * 16 + x % 16] | 0xFF000000u) : px[y * 16 + x % 16];
                    // Works out one alpha argument as the stage would: the low bits pick the
                    // source, and the complement flag turns r into 255 - r. One minus an opaque
                    // texture is thus 0, and that case must leave the background as it is.
                    auto arg = [&](uint32_t a) -> uint32_t {
                        uint32_t r = (a & 7) == TA_TEXTURE   ? ch(t, 24)
                                     : (a & 7) == TA_TFACTOR ? ch(c.tfactor, 24)
                                                             : ch(v, 24);
                        return (a & TA_COMPLEMENT) ? 255 - r : r;
                    };
                    const uint32_t a1 = arg(c.alpha_arg1), a2 = arg(c.alpha_arg2);
                    // The remaining operation is modulate: texture factor alpha 0x7F times an
                    // opaque 255 stays 127, so that case must blend.
                    const uint32_t alpha = c.alpha_op == TOP_SELECTARG1   ? a1
                                           : c.alpha_op == TOP_SELECTARG2 ? a2
                                                                          : term(a1, a2);
                    Color s = alpha << 24; // colour: texture times vertex colour
                    for (int shift : {0, 8, 16}) s |= term(ch(t, shift), ch(v, shift)) << shift;
                    want = expected(over, s, DEST);
                }
                const Color have = got[y * 64 + x];
                // One level either way: the colour product is rounded by the renderer before blending.
                bool close = true;
                for (int shift : {0, 8, 16})
                    close =
                        close && std::abs(static_cast<int>(ch(want, shift)) - static_cast<int>(ch(have, shift))) <= 1;
                if (!close) {
                    ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " want " << want << " got " << have;
                    wrong++;
                }
            }
    }
    dev_->SetTexture(0, nullptr);
    opaque->Release();
    translucent->Release();
}

// The lambda gives each run a readable name in place of an index; googletest wants such names
// unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Targets, BlendModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RenderTargetTexture" : "BackBuffer"; });

} // namespace

// Effects: the text read for parameters and techniques, the begin/pass protocol, and the bicubic technique drawn.
#include "gpu_fixture.hpp"

#include "platform/gpu/effect.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

using namespace gpu_test;

// An effect text of the kind the archives carry.
constexpr char BICUBIC_FX[] = R"fx(
// bicubic stretch
float4 vSize;           /* texture size */
float4 d2u = {0, 0, 0, 0};
texture tex0;
sampler s0 = sampler_state { Texture = <tex0>; AddressU = WRAP; };
struct VS_OUT { float4 pos : POSITION; float2 t0 : TEXCOORD0; };
float4 PS(VS_OUT i) : COLOR { return tex2D(s0, i.t0); }
technique TShader {
    pass P0 { PixelShader = compile ps_2_0 PS(); }
}
technique Plain { pass A {} pass B {} }
)fx";

// The tests in this group pass true to open, so they run on a null device, which needs no window
// and keeps a list of the draws it was given.
class Effects : public DeviceTest {};

TEST_F(Effects, TextGivesTechniquesPassesAndParameters) {
    open(64, 32, true);
    Effect* fx = nullptr;
    std::string errors;
    // The length is one less than the array, which leaves out the terminating zero of the literal.
    ASSERT_EQ(
        CreateEffect(dev_, BICUBIC_FX, sizeof(BICUBIC_FX) - 1, nullptr, nullptr, SHADER_DEBUG, nullptr, &fx, &errors),
        OK)
        << errors;
    // This handle is kept through the switch to Plain below and used again afterwards, so it has
    // to outlive a change of technique.
    EffectHandle t = fx->GetTechniqueByName("TShader");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(fx->GetTechniqueByName("Missing"), nullptr);
    EXPECT_NE(fx->GetParameterByName(nullptr, "vSize"), nullptr);
    EXPECT_NE(fx->GetParameterByName(nullptr, "tex0"), nullptr);
    EXPECT_EQ(fx->GetParameterByName(nullptr, "pos"), nullptr); // a struct member is not a parameter
    EXPECT_EQ(fx->GetParameterByName(nullptr, "PS"), nullptr);  // nor is a function
    const float size[4] = {1280, 720, 0, 0};
    ASSERT_EQ(fx->SetVector("vSize", size), OK); // a name serves as a handle
    float back[4] = {};
    fx->GetVector("vSize", back);
    // The second component is the one compared, which shows that more than the first float of the
    // vector was stored.
    EXPECT_EQ(back[1], 720.0f);
    // The name is known, but it belongs to a texture, so a vector is refused.
    EXPECT_EQ(fx->SetVector("tex0", size), ERR_INVALIDCALL);
    // Plain has the passes A and B, so Begin reports two and index 2 is the first one past the
    // end.
    ASSERT_EQ(fx->SetTechnique(fx->GetTechniqueByName("Plain")), OK);
    uint32_t passes = 0;
    ASSERT_EQ(fx->Begin(&passes, 0), OK);
    EXPECT_EQ(passes, 2u);
    EXPECT_EQ(fx->BeginPass(2), ERR_INVALIDCALL);
    // The technique is changed while Begin on Plain is still open. That is accepted, End still
    // closes the old bracket, and the next Begin reports the single pass of TShader.
    ASSERT_EQ(fx->SetTechnique(t), OK);
    EXPECT_EQ(fx->End(), OK);
    // Draws inside a pass carry the technique; outside they do not.
    ASSERT_EQ(fx->Begin(&passes, 0), OK);
    EXPECT_EQ(passes, 1u);
    ASSERT_EQ(fx->BeginPass(0), OK);
    dev_->BeginScene();
    draw_quad(0, 0, 10, 10, 0xFFFFFFFFu);
    // The pass must be closed before the second draw, since that draw is expected to be recorded
    // with an empty technique name.
    fx->EndPass();
    fx->End();
    draw_quad(0, 0, 10, 10, 0xFFFFFFFFu);
    dev_->EndScene();
    auto* nd = as_null_device(dev_);
    ASSERT_EQ(nd->draws().size(), 2u);
    EXPECT_EQ(nd->draws()[0].technique, "TShader");
    EXPECT_EQ(nd->draws()[1].technique, "");
    // The two calls are answered with OK although the device was not lost here.
    EXPECT_EQ(fx->OnLostDevice(), OK);
    EXPECT_EQ(fx->OnResetDevice(), OK);
    // The effect is released before TearDown, which expects the last Release of the device to
    // return 0.
    fx->Release();
}

TEST_F(Effects, BrokenTextsAreRefusedWithAReason) {
    open(64, 32, true);
    struct Case {
        const char* text;
        Result want;
        const char* reason;
    } cases[] = {
        {"float4 vSize;\ntechnique T { pass P0 {}", XERR_INVALIDDATA, "effect(2): unbalanced '{'"},
        {"float4 a; }", XERR_INVALIDDATA, "effect(1): unbalanced '}'"},
        {"/* never closed\n technique T { pass P {} }", XERR_INVALIDDATA, "effect(2): unterminated comment"},
        {"float4 vSize;", E_FAIL, "effect: no technique"},
        {"technique { pass P {} }", XERR_INVALIDDATA, "effect(1): technique without a name or a body"},
    };
    for (auto& c : cases) {
        Effect* fx = nullptr;
        std::string errors;
        EXPECT_EQ(CreateEffect(dev_, c.text, static_cast<uint32_t>(std::strlen(c.text)), nullptr, nullptr, 0, nullptr,
                               &fx, &errors),
                  c.want)
            << c.text;
        EXPECT_EQ(errors, c.reason);
        // A refused text leaves the pointer null, so there is nothing to release in this loop.
        EXPECT_EQ(fx, nullptr);
    }
}

// The parameter picks the picture: false is one flat colour, true is black and white stripes.
class Bicubic : public DeviceTest, public ::testing::WithParamInterface<bool> {};

// A flat picture stays flat whatever the taps' weights, and the quad covers exactly its rectangle; a picture of
// one-texel stripes comes out with the in-between shades that only the cubic filter makes.
TEST_P(Bicubic, StretchCoversItsRectangleWithFilteredTexels) {
    const bool stripes = GetParam();
    open(128, 64);
    // Red, green and blue are 60, 120 and 180, all different, so swapped channels would show.
    std::vector<Color> px(64 * 32, 0xFF3C78B4u);
    // The width of 64 is even, so i % 2 is the same as x % 2 and the stripes stand upright, one
    // texel wide.
    if (stripes)
        for (uint32_t i = 0; i < px.size(); i++) px[i] = i % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    Texture* t = texture(64, 32, px);
    Effect* fx = nullptr;
    ASSERT_EQ(CreateEffect(dev_, BICUBIC_FX, sizeof(BICUBIC_FX) - 1, nullptr, nullptr, 0, nullptr, &fx, nullptr), OK);
    // The step is two texels of a 64-wide picture, 0.03125 in UV. The taps below sit at columns
    // -1.5 and -0.5; two texels further on are 0.5 and 1.5.
    const float size[4] = {64, 32, 0, 0}, step[4] = {2.0f / 64, 0, 0, 0};
    fx->SetVector("vSize", size);
    fx->SetVector("d2u", step);
    // The field order must match the FVF set below: a transformed position, then eight UV pairs
    // and no colour. That makes 16 + 64 = 80 bytes, passed as the stride.
    struct V80 {
        float x, y, z, rhw;
        float uv[8][2];
    } v[4];
    // Pixel centres lie at whole coordinates, so edges at -0.5 and 95.5 cover columns 0 to 95, and
    // 47.5 ends at row 47. The 64x32 picture is stretched by 1.5 to 96x48.
    const float xs[4] = {-0.5f, 95.5f, 95.5f, -0.5f}, ys[4] = {-0.5f, -0.5f, 47.5f, 47.5f}, us[4] = {0, 1, 1, 0},
                vs[4] = {0, 0, 1, 1};
    // The offsets are in texels; the loop divides them by 64 and 32 to turn them into UVs.
    const float taps[8][2] = {{-1.5f, -1.5f}, {-1.5f, -0.5f}, {-1.5f, 0.5f}, {-1.5f, 1.5f},
                              {-0.5f, -1.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {-0.5f, 1.5f}};
    for (int i = 0; i < 4; i++) {
        v[i] = V80{xs[i], ys[i], 0.0f, 1.0f, {}};
        for (int k = 0; k < 8; k++) v[i].uv[k][0] = us[i] + taps[k][0] / 64, v[i].uv[k][1] = vs[i] + taps[k][1] / 32;
    }
    dev_->BeginScene();
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    states_2d();
    dev_->SetTexture(0, t);
    dev_->SetFVF(FVF_XYZRHW | fvf_tex(8));
    uint32_t passes = 0;
    ASSERT_EQ(fx->SetTechnique(fx->GetTechniqueByName("TShader")), OK);
    ASSERT_EQ(fx->Begin(&passes, 0), OK);
    ASSERT_EQ(fx->BeginPass(0), OK);
    ASSERT_EQ(dev_->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(V80)), OK);
    fx->EndPass();
    fx->End();
    // The fixed-function stages are back after the pass.
    draw_quad(99.5f, 49.5f, 100.5f, 50.5f, 0xFFFFFFFFu);
    dev_->SetTexture(0, nullptr);
    dev_->EndScene();
    auto got = read_back_buffer();
    if (stripes) {
        int between = 0;
        // Row 10 lies inside the rectangle. A pixel counts when its red is neither near black nor
        // near white, which the source has nowhere, so it must come from mixing texels.
        for (uint32_t x = 0; x < 96; x++) between += ch(got[10 * 128 + x], 16) > 10 && ch(got[10 * 128 + x], 16) < 245;
        EXPECT_GT(between, 20);
        // The stripes are done here, because the comparison below holds for the flat picture.
        fx->Release();
        t->Release();
        return;
    }
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 128; x++) {
            Color want = (x < 96 && y < 48) ? 0xFF3C78B4u : 0xFF000000u;
            if (x == 100 && y == 50) want = 0xFF3C78B4u; // fixed stages: texture x white
            Color have = got[y * 128 + x];
            // Alpha is left out, and one level of rounding is allowed in each colour channel.
            for (int s : {0, 8, 16}) ASSERT_NEAR(ch(have, s), ch(want, s), 1) << x << "," << y;
        }
    fx->Release();
    t->Release();
}

INSTANTIATE_TEST_SUITE_P(Pictures, Bicubic, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Stripes" : "Flat"; });

} // namespace

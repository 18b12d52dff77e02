// The classic device's rules the engine relies on without saying so, one test each, on real OpenGL.
#include "gpu_fixture.hpp"

#include "platform/gpu/state_defaults.hpp"

namespace {

using namespace gpu_test;

// SetUp runs afresh before each test, and the tests rely on its 64x32 size: pixel (x, y) is at
// index y * 64 + x throughout.
class Rules : public DeviceTest {
protected:
    void SetUp() override { open(64, 32); }

    // A 64x32 picture whose every texel differs, so any shift shows.
    std::vector<Color> pattern(uint8_t alpha = 255) {
        // No channel overflows: red ends at 63 x 4 = 252, green at 31 x 8 = 248 and blue goes down
        // to 255 - 126 = 129.
        std::vector<Color> px(64 * 32);
        for (uint32_t y = 0; y < 32; y++)
            for (uint32_t x = 0; x < 64; x++) px[y * 64 + x] = argb(alpha, x * 4, y * 8, 255 - x * 2);
        return px;
    }

    // Opens a scene on a cleared target with the 2D states and source-alpha blending, so opaque
    // pixels copy and transparent ones leave the clear colour. The caller ends the scene. Clear
    // obeys the viewport, so a smaller one must be set after this call. An ASSERT that fails here
    // only leaves begin(), not the test.
    void begin(Color clear = 0xFF000000u) {
        ASSERT_EQ(dev_->BeginScene(), OK);
        ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, clear, 1.0f, 0), OK);
        states_2d();
        dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    }
};

TEST_F(Rules, PixelCentresSitOnWholeNumbers) {
    begin();
    // Half a pixel around (10, 5) covers exactly that pixel.
    draw_quad(9.5f, 4.5f, 10.5f, 5.5f, 0xFFFFFFFFu);
    dev_->EndScene();
    auto px = read_back_buffer();
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++)
            EXPECT_EQ(px[y * 64 + x] & 0xFFFFFF, (x == 10 && y == 5) ? 0xFFFFFFu : 0u) << x << "," << y;
}

TEST_F(Rules, PointsAndLinesLandOnWholePixelCentres) {
    // The member order must match the vertex format below: position with rhw, then the colour;
    // sizeof(V) is the stride.
    struct V {
        float x, y, z, rhw;
        uint32_t color;
    } points[2] = {{10, 5, 0, 1, 0xFFFF0000u}, {40, 20, 0, 1, 0xFF00FF00u}},
      line[2] = {{2, 12, 0, 1, 0xFFFFFFFFu}, {12, 12, 0, 1, 0xFFFFFFFFu}};
    begin();
    dev_->SetFVF(FVF_XYZRHW | FVF_DIFFUSE);
    ASSERT_EQ(dev_->DrawPrimitiveUP(PT_POINTLIST, 2, points, sizeof(V)), OK);
    ASSERT_EQ(dev_->DrawPrimitiveUP(PT_LINELIST, 1, line, sizeof(V)), OK);
    dev_->EndScene();
    auto px = read_back_buffer();
    int lit = 0;
    for (Color c : px) lit += (c & 0xFFFFFF) != 0;
    EXPECT_EQ(px[5 * 64 + 10], 0xFFFF0000u);
    EXPECT_EQ(px[20 * 64 + 40], 0xFF00FF00u);
    // The end pixels at 2 and 12 are left unchecked, as which of them lights is not fixed here;
    // the count below allows at most 11 line pixels, 2 to 12, besides the two points.
    for (int x = 3; x < 12; x++) EXPECT_EQ(px[12 * 64 + x], 0xFFFFFFFFu) << x;
    EXPECT_EQ(px[11 * 64 + 6], 0xFF000000u);
    EXPECT_EQ(px[13 * 64 + 6], 0xFF000000u);
    EXPECT_LE(lit, 2 + 11);
}

TEST_F(Rules, PointSampledQuadCopiesTexelsOneToOne) {
    Texture* t = texture(64, 32, pattern());
    begin();
    dev_->SetTexture(0, t);
    // With these corners pixel x reads at (x + 0.5) / 64, the centre of texel x, which keeps the
    // copy clear of rounding at texel edges.
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->EndScene();
    EXPECT_EQ(read_back_buffer(), pattern());
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(Rules, ViewportLimitsDrawingWithoutMovingIt) {
    Texture* t = texture(64, 32, pattern());
    begin(0xFF102030u);
    Viewport vp{8, 4, 16, 12, 0.0f, 1.0f};
    ASSERT_EQ(dev_->SetViewport(&vp), OK);
    dev_->SetTexture(0, t);
    // Pre-transformed positions count from the target's corner, not the viewport's: pixel (8, 4)
    // shows texel (8, 4), not texel (0, 0).
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->EndScene();
    auto px = read_back_buffer();
    auto want = pattern();
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++) {
            bool in = x >= 8 && x < 24 && y >= 4 && y < 16;
            EXPECT_EQ(px[y * 64 + x], in ? want[y * 64 + x] : 0xFF102030u) << x << "," << y;
        }
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(Rules, ClearCoversOnlyTheViewport) {
    // Runs before any viewport is set, so it paints the whole target blue as the background for
    // the two smaller clears.
    ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), OK);
    Viewport vp{4, 2, 10, 6, 0.0f, 1.0f};
    dev_->SetViewport(&vp);
    ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), OK);
    // A rectangle is cut to the viewport as well.
    Rect r{0, 0, 6, 4};
    // Rectangles use target coordinates: 0..5 by 0..3 cut to the viewport at (4, 2) leaves only x
    // 4 and 5 on rows 2 and 3.
    ASSERT_EQ(dev_->Clear(1, &r, CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), OK);
    auto px = read_back_buffer();
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++) {
            Color want = 0xFF0000FFu;
            if (x >= 4 && x < 14 && y >= 2 && y < 8) want = (x < 6 && y < 4) ? 0xFFFF0000u : 0xFF00FF00u;
            EXPECT_EQ(px[y * 64 + x], want) << x << "," << y;
        }
    EXPECT_EQ(dev_->Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), ERR_INVALIDCALL); // no depth buffer
}

TEST_F(Rules, AStageWithoutTextureSamplesWhite) {
    begin();
    dev_->SetTexture(0, nullptr);
    // Texture times vertex colour gives the vertex colour back only if the missing texture counts
    // as white; black would give black.
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFF3C78B4u);
    dev_->EndScene();
    for (Color c : read_back_buffer()) ASSERT_EQ(c, 0xFF3C78B4u);
}

TEST_F(Rules, FormatsWithoutAlphaSampleOpaque) {
    // The memory of an X8 texture holds alpha 0; blending by source alpha must still copy it whole.
    Texture* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 32, 1, 0, FMT_X8R8G8B8, POOL_MANAGED, &t), OK);
    LockedRect lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), OK);
    auto want = pattern();
    // Copied row by row, because the pitch may be wider than 64 x 4 bytes.
    for (uint32_t y = 0; y < 32; y++)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, &want[y * 64], 64 * 4);
    // Byte 3 of each little-endian texel is the unused X; want keeps alpha 255 for the comparison.
    // If the zeros were taken as alpha, only the grey background would appear.
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++) static_cast<uint8_t*>(lr.pBits)[y * lr.Pitch + x * 4 + 3] = 0;
    t->UnlockRect(0);
    begin(0xFF808080u);
    dev_->SetTexture(0, t);
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->EndScene();
    EXPECT_EQ(read_back_buffer(), want);
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(Rules, FogOnPreTransformedVerticesFillsWithTheFogColourKeepingAlpha) {
    std::vector<Color> px(64 * 32);
    // The colour is the same everywhere and must vanish under the fog; only the alpha, opaque at
    // odd indices, shapes the result.
    for (uint32_t i = 0; i < px.size(); i++) px[i] = argb(i % 2 ? 255 : 0, 10, 20, 30);
    Texture* t = texture(64, 32, px);
    begin(0xFF0000FFu);
    dev_->SetRenderState(RS_FOGENABLE, 1);
    dev_->SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
    // The fog colour carries alpha 0, yet opaque texels must stay opaque: fog replaces the colour
    // and leaves the alpha to the blending.
    dev_->SetRenderState(RS_FOGCOLOR, 0x00FFCC00u);
    dev_->SetRenderState(RS_FOGSTART, fbits(0.0f));
    dev_->SetRenderState(RS_FOGEND, fbits(1.0f));
    dev_->SetTexture(0, t);
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->EndScene();
    auto got = read_back_buffer();
    // Opaque texels come out in the fog colour, transparent ones leave the background: a silhouette.
    for (uint32_t i = 0; i < got.size(); i++) ASSERT_EQ(got[i], i % 2 ? 0xFFFFCC00u : 0xFF0000FFu) << i;
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(Rules, BlendingAppliesToTheAlphaChannelWithTheSameFactors) {
    Texture* rt = nullptr;
    // The target needs an alpha channel of its own, or the blended alpha could not be read back.
    ASSERT_EQ(dev_->CreateTexture(64, 32, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &rt), OK);
    Surface* s = nullptr;
    rt->GetSurfaceLevel(0, &s);
    ASSERT_EQ(dev_->SetRenderTarget(0, s), OK);
    begin(0x00000000u);
    dev_->SetTexture(0, nullptr);
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0x80FF0000u);
    dev_->EndScene();
    // Alpha: 128 x 128/255 + 0 = 64; red: 255 x 128/255 = 128.
    for (Color c : read(s)) ASSERT_EQ(c, 0x40800000u);
    Surface* bb = nullptr;
    dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    // The back buffer takes the device's target slot before s and rt are released, so the device
    // no longer uses them.
    dev_->SetRenderTarget(0, bb);
    bb->Release();
    s->Release();
    rt->Release();
}

TEST_F(Rules, TexturesAreWrappedByDefault) {
    Texture* t = texture(64, 32, pattern());
    begin();
    dev_->SetTexture(0, t);
    Vertex13 v[4];
    quad(v, -0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    for (auto& vx : v) vx.uv[0][0] *= 2.0f; // twice across: pixel x samples u = (2x + 1) / 64
    dev_->SetFVF(FVF13);
    dev_->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(Vertex13));
    dev_->EndScene();
    auto got = read_back_buffer();
    auto src = pattern();
    // Wrapping brings coordinates past 1 back to the start: x = 40 reads texel 81 % 64 = 17, where
    // clamping would give 63.
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++) ASSERT_EQ(got[y * 64 + x], src[y * 64 + (2 * x + 1) % 64]) << x << "," << y;
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(Rules, TexturesArePowersOfTwo) {
    Caps caps{};
    dev_->GetDeviceCaps(&caps);
    EXPECT_TRUE(caps.TextureCaps & PTEXTURECAPS_POW2);
    EXPECT_FALSE(caps.TextureCaps & PTEXTURECAPS_SQUAREONLY);
    Texture* t = nullptr;
    EXPECT_EQ(dev_->CreateTexture(100, 64, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &t), ERR_INVALIDCALL);
    EXPECT_EQ(dev_->CreateTexture(1280, 720, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &t), ERR_INVALIDCALL);
    EXPECT_EQ(t, nullptr);
    ASSERT_EQ(dev_->CreateTexture(2048, 1024, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &t), OK);
    SurfaceDesc d{};
    t->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Width, 2048u);
    EXPECT_EQ(d.Height, 1024u);
    t->Release();
}

TEST_F(Rules, AlphaTestGreaterThanZeroDropsTransparentTexels) {
    std::vector<Color> px(64 * 32);
    // Alpha 1 is the least value that passes greater than 0, so this tests the limit itself.
    for (uint32_t i = 0; i < px.size(); i++) px[i] = argb(i % 2 ? 1 : 0, 200, 100, 50);
    Texture* t = texture(64, 32, px);
    begin(0xFF0000FFu);
    dev_->SetRenderState(RS_SRCBLEND, BLEND_ONE); // an opaque copy would overwrite everything
    dev_->SetRenderState(RS_DESTBLEND, BLEND_ZERO);
    dev_->SetRenderState(RS_ALPHATESTENABLE, 1);
    dev_->SetRenderState(RS_ALPHAFUNC, CMP_GREATER);
    dev_->SetRenderState(RS_ALPHAREF, 0);
    dev_->SetTexture(0, t);
    draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, 0xFFFFFFFFu);
    dev_->EndScene();
    auto got = read_back_buffer();
    for (uint32_t i = 0; i < got.size(); i++) ASSERT_EQ(got[i], i % 2 ? 0xFFC86432u : 0xFF0000FFu) << i;
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(Rules, StageZeroCombinationsOfTheEngine) {
    const Color tex = argb(0x80, 200, 100, 50), diffuse = argb(0x40, 128, 255, 64);
    // Multiplies channel by channel, rounding to nearest: red 200 x 128 / 255 = 100.4 gives 100,
    // blue 50 x 64 / 255 = 12.55 gives 13.
    auto mod = [](Color a, Color b) {
        Color r = 0;
        for (int s : {0, 8, 16, 24}) r |= static_cast<Color>(std::lround(ch(a, s) * ch(b, s) / 255.0)) << s;
        return r;
    };
    // Only the colour argument varies; the alpha argument is left at its setting from begin(), the
    // texture. That is why the third case wants the vertex colour with the texture's alpha.
    struct Case {
        const char* name;
        uint32_t colorop, colorarg1, alphaop;
        Color want;
    } cases[] = {
        {"texture times vertex colour", TOP_MODULATE, TA_TEXTURE, TOP_MODULATE, mod(tex, diffuse)},
        {"texture alone", TOP_SELECTARG1, TA_TEXTURE, TOP_SELECTARG1, tex},
        {"vertex colour by argument", TOP_SELECTARG1, TA_DIFFUSE, TOP_SELECTARG1,
         (diffuse & 0xFFFFFF) | (tex & 0xFF000000u)},
        {"stage off: vertex colour", TOP_DISABLE, TA_TEXTURE, TOP_DISABLE, diffuse},
    };
    std::vector<Color> px(64 * 32, tex);
    Texture* t = texture(64, 32, px);
    Texture* rt = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 32, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &rt), OK);
    Surface* s = nullptr;
    rt->GetSurfaceLevel(0, &s);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(dev_->SetRenderTarget(0, s), OK);
        begin(0);
        // Replaces the blending set by begin(), so the target holds the stage's result itself,
        // alpha included.
        dev_->SetRenderState(RS_SRCBLEND, BLEND_ONE);
        dev_->SetRenderState(RS_DESTBLEND, BLEND_ZERO);
        dev_->SetTexture(0, t);
        dev_->SetTextureStageState(0, TSS_COLOROP, c.colorop);
        dev_->SetTextureStageState(0, TSS_COLORARG1, c.colorarg1);
        dev_->SetTextureStageState(0, TSS_ALPHAOP, c.alphaop);
        draw_quad(-0.5f, -0.5f, 63.5f, 31.5f, diffuse);
        dev_->EndScene();
        auto got = read(s);
        // One-colour texture and vertices make the picture uniform, so two opposite corners stand
        // for the whole.
        EXPECT_EQ(got[0], c.want);
        EXPECT_EQ(got[31 * 64 + 63], c.want);
    }
    Surface* bb = nullptr;
    dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    dev_->SetRenderTarget(0, bb);
    dev_->SetTexture(0, nullptr);
    bb->Release();
    s->Release();
    rt->Release();
    t->Release();
}

TEST_F(Rules, AFreshDeviceHoldsTheClassicDefaultStates) {
    // The first pass checks a fresh device, then changes a render, a stage and a sampler state and
    // resets; the second pass finds out whether Reset undid them.
    for (int pass = 0; pass < 2; pass++) {
        for (const StateDefault& d : RENDER_STATE_DEFAULTS) {
            // The odd start value shows up a call that reports OK but writes nothing.
            uint32_t v = 0xDEADBEEF;
            ASSERT_EQ(dev_->GetRenderState(static_cast<RenderState>(d.state), &v), OK);
            EXPECT_EQ(v, d.value) << "render state " << d.state;
        }
        auto rs = [&](RenderState s) {
            uint32_t v = 0;
            dev_->GetRenderState(s, &v);
            return v;
        };
        auto tss = [&](uint32_t st, StageState s) {
            uint32_t v = 0;
            dev_->GetTextureStageState(st, s, &v);
            return v;
        };
        auto samp = [&](uint32_t st, SamplerState s) {
            uint32_t v = 0;
            dev_->GetSamplerState(st, s, &v);
            return v;
        };
        // These values are written out instead of read from the table, so a wrong table entry
        // cannot vouch for itself.
        EXPECT_EQ(rs(RS_LIGHTING), 1u);
        EXPECT_EQ(rs(RS_CULLMODE), CULL_CCW);
        EXPECT_EQ(rs(RS_FOGEND), fbits(1.0f));
        for (uint32_t st = 0; st < MAX_STAGES; st++) {
            EXPECT_EQ(tss(st, TSS_COLOROP), st == 0 ? TOP_MODULATE : TOP_DISABLE);
            // By default stage 0 takes the texture's alpha alone; vertex alpha has no effect until
            // modulate is chosen.
            EXPECT_EQ(tss(st, TSS_ALPHAOP), st == 0 ? TOP_SELECTARG1 : TOP_DISABLE);
            EXPECT_EQ(tss(st, TSS_TEXCOORDINDEX), st);
            EXPECT_EQ(tss(st, TSS_COLORARG1), TA_TEXTURE);
            EXPECT_EQ(tss(st, TSS_COLORARG2), TA_CURRENT);
            EXPECT_EQ(samp(st, SAMP_MAGFILTER), TEXF_POINT);
            EXPECT_EQ(samp(st, SAMP_MINFILTER), TEXF_POINT);
            EXPECT_EQ(samp(st, SAMP_MIPFILTER), TEXF_NONE);
            EXPECT_EQ(samp(st, SAMP_ADDRESSU), TADDRESS_WRAP);
            EXPECT_EQ(samp(st, SAMP_MAXANISOTROPY), 1u);
        }
        // Reset brings every state back to its default.
        dev_->SetRenderState(RS_LIGHTING, 0);
        dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        dev_->SetSamplerState(2, SAMP_MAGFILTER, TEXF_LINEAR);
        // A copy goes in, so whatever Reset writes through the pointer leaves params_ as it was.
        PresentParameters pp = params_;
        ASSERT_EQ(dev_->Reset(&pp), OK);
    }
}

} // namespace

// Generated effects on the real OpenGL device: the vertex twin of every option combination compiles and links
// with the texture stages, and a triangle drawn through the static unlit effect (a checked texture, the material's
// colour, a turned and moved placement) matches its reference picture, tests/fixtures/model3d/static_unlit_triangle.png
// (QX_UPDATE_GOLDEN=1 writes it anew).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../gfx/engine_fixture.hpp"
#include "gfx/texture.hpp"
#include "model3d/material.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/gpu/device_test.hpp"
#include "png_file.hpp"
#include "screen_capture.hpp"

namespace {

namespace gpu = plat::gpu;

struct EffectPixels : EngineFixture {
    bool real_device() const override { return true; }
};

TEST_F(EffectPixels, EveryVertexTwinCompilesAndLinksWithTheStages) {
    std::set<std::string> linked;
    struct Kind {
        uint32_t bit, influences;
    } kinds[] = {{ShaderOption::kStatic, 0}, {ShaderOption::kMorph, 0}, {ShaderOption::kSkin, 1},
                 {ShaderOption::kSkin, 2},   {ShaderOption::kSkin, 3},  {ShaderOption::kSkin, 4}};
    for (const Kind& k : kinds)
        for (const ShaderOptionRow& light : kShaderOptionRows) {
            if (light.group != OptionGroup::kLighting) continue;
            for (const ShaderOptionRow& uv : kShaderOptionRows) {
                if (uv.group != OptionGroup::kTexCoord) continue;
                const uint32_t options = k.bit | light.bit | uv.bit;
                uint32_t flags = 0;
                CShader* fx = VelaShaderFx::Create(options, k.influences, 32, &flags);
                ASSERT_NE(fx, nullptr) << std::hex << options;
                const std::string twin = fx->effect->vertex_twin();
                VelaShaderFx::Release(fx);
                if (!linked.insert(twin).second) continue; // toon coordinates make the lit rows unlit
                EXPECT_TRUE(gpu::links_vertex_twin(Game3D::device, twin)) << twin;
            }
        }
    EXPECT_EQ(linked.size(), 6u * (5 * 3 + 1));
}

// A 4 x 4 checked texture of red and white.
CTexture* checks() {
    CTexture* t = texture_mgr->CreateEx(4, 4, 1, 0, gpu::FMT_A8R8G8B8, gpu::POOL_MANAGED);
    void* bits = nullptr;
    int32_t pitch = 0;
    EXPECT_TRUE(t->Lock(nullptr, &bits, &pitch, nullptr, nullptr, nullptr));
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++) {
            const uint32_t c = (x + y) % 2 ? 0xFFFFFFFFu : 0xFFFF0000u;
            std::memcpy(static_cast<uint8_t*>(bits) + y * pitch + x * 4, &c, 4);
        }
    t->Unlock();
    return t;
}

std::string golden_path() {
    return std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/model3d/static_unlit_triangle.png";
}

TEST_F(EffectPixels, ATriangleThroughTheStaticUnlitEffectMatchesItsPicture) {
    constexpr int kSize = 128;
    auto* vb = new CVertexBuffer(3);
    const float pos[3][2] = {{-0.8f, -0.7f}, {0.8f, -0.5f}, {-0.1f, 0.8f}}, uv[3][2] = {{0, 1}, {1, 1}, {0.5f, 0}};
    for (int i = 0; i < 3; i++) {
        MeshVertex& v = vb->GetVertices()[i];
        v.position[0] = pos[i][0];
        v.position[1] = pos[i][1];
        v.position[2] = 0.5f;
        v.normal[2] = -1.0f;
        v.colour = 0xFF00FF00u; // the unlit effect takes the material's colour, not the vertex's
        v.uv[0] = uv[i][0];
        v.uv[1] = uv[i][1];
    }
    auto* ib = new CMeshIndex(3);
    for (uint16_t i = 0; i < 3; i++) ib->GetIndices()[i] = i;
    ASSERT_TRUE(vb->Create(2, 0, 0));
    ASSERT_TRUE(ib->Create(2, 0));
    uint32_t flags = 0;
    CShader* fx = VelaShaderFx::Create(0, 0, 0, &flags);
    ASSERT_NE(fx, nullptr);
    // Turned a quarter about z, pulled a tenth to the right; the slide moves the checks half a texel.
    const float placed[16] = {0, 0.9f, 0, 0, -0.9f, 0, 0, 0, 0, 0, 1, 0, 0.1f, 0, 0, 1};
    fx->SetMatrix("mTransform", placed);
    fx->SetFloat("SlideTextureU", 0.125f);
    auto* m = new CMaterial();
    CTexture* t = checks();
    m->SetTexture(0, t);
    m->SetDiffuseRGBA(1.0f, 0.75f, 0.5f, 1.0f);

    Game3D::SetFilter(false);
    const gpu::Viewport vp{0, 0, kSize, kSize, 0.0f, 1.0f};
    Game3D::device->SetViewport(&vp);
    Game3D::device->Clear(0, nullptr, gpu::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_TRUE(Game3D::BeginScene());
    vb->Bind();
    ib->Bind();
    uint32_t passes = 0;
    ASSERT_TRUE(fx->Begin(&passes, 0));
    ASSERT_EQ(passes, 1u);
    fx->BeginPass(0);
    EXPECT_EQ(m->Apply(flags, fx, AttributeRange{0, 0, 1, 0, 3}), 1u);
    fx->EndPass();
    fx->End();
    Game3D::EndScene();

    std::vector<uint8_t> rgba = capture_back_buffer_corner(kSize, kSize);
    ASSERT_EQ(rgba.size(), size_t{kSize} * kSize * 4);
    const char* out_dir = std::getenv("TEST_OUTPUT_DIR");
    write_png(std::string(out_dir ? out_dir : ".") + "/static_unlit_triangle_drawn.png", kSize, kSize, rgba);

    // Whatever the picture: the corners stay clear, and the triangle shows only the checks times the colour.
    auto at = [&](int x, int y) {
        return std::vector<uint8_t>(&rgba[(y * kSize + x) * 4], &rgba[(y * kSize + x) * 4] + 3);
    };
    EXPECT_EQ(at(0, 0), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(at(kSize - 1, kSize - 1), (std::vector<uint8_t>{0, 0, 0}));
    std::set<std::vector<uint8_t>> seen;
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++) seen.insert(at(x, y));
    EXPECT_EQ(seen, (std::set<std::vector<uint8_t>>{{0, 0, 0}, {255, 0, 0}, {255, 191, 128}})) << seen.size();

    if (std::getenv("QX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(write_png(golden_path(), kSize, kSize, rgba));
    } else {
        int gw = 0, gh = 0;
        std::vector<uint8_t> want;
        ASSERT_TRUE(read_png(golden_path(), &gw, &gh, &want));
        ASSERT_EQ(gw, kSize);
        ASSERT_EQ(gh, kSize);
        size_t off = 0;
        for (size_t i = 0; i < want.size(); i++)
            if (std::abs(int(want[i]) - int(rgba[i])) > 8) off++;
        EXPECT_LT(off, want.size() / 100);
    }
    m->Release();
    t->Release();
    VelaShaderFx::Release(fx);
    vb->Release();
    ib->Release();
}

} // namespace

// The skinned bar on the real OpenGL device: drawn at rest it lies along x; with its second bone's frame turned a
// quarter about z it bends up at its middle, so that its far end leaves the place it had and stands above the
// middle. The drawn pictures go to the test output folder (bar_rest.png, bar_bent.png) to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../gfx/engine_fixture.hpp"
#include "model3d/camera_table.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"
#include "platform/gpu/xmath.hpp"
#include "png_file.hpp"
#include "screen_capture.hpp"
#include "x_meshes.hpp"

namespace {

namespace gpu = plat::gpu;

constexpr int kSize = 128;

struct BarPixels : EngineFixture {
    bool real_device() const override { return true; }
    // The camera's matrices are the engine's globals: other tests find them as they were.
    void SetUp() override {
        EngineFixture::SetUp();
        view = CameraTable::currentView;
        viewProjection = CameraTable::currentViewProjection;
    }
    void TearDown() override {
        CameraTable::currentView = view;
        CameraTable::currentViewProjection = viewProjection;
        EngineFixture::TearDown();
    }
    CMatrix view, viewProjection;
};

// The picture's colour at a point of the world's z = 0 plane seen through the test's view.
struct Picture {
    std::vector<uint8_t> rgba;
    // x from -0.5 to 2.5 and y from -1.5 to 1.5 fill the picture.
    uint32_t at(float x, float y) const {
        const int px = static_cast<int>((x + 0.5f) / 3.0f * kSize);
        const int py = static_cast<int>((1.5f - y) / 3.0f * kSize);
        const uint8_t* p = &rgba[(py * kSize + px) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    bool bar_at(float x, float y) const { return (at(x, y) >> 16) > 0x80; } // the yellow bar, on black
};

Picture draw(CBaseMesh* mesh, const char* name) {
    const gpu::Viewport vp{0, 0, kSize, kSize, 0.0f, 1.0f};
    Game3D::device->SetViewport(&vp);
    Game3D::SetRenderState(gpu::RS_CULLMODE, gpu::CULL_NONE);
    Game3D::SetRenderState(gpu::RS_ZENABLE, 0);
    Game3D::device->Clear(0, nullptr, gpu::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    EXPECT_TRUE(Game3D::BeginScene());
    EXPECT_EQ(mesh->Render(), 20u);
    Game3D::EndScene();
    Picture pic;
    pic.rgba = capture_back_buffer_corner(kSize, kSize);
    EXPECT_EQ(pic.rgba.size(), size_t{kSize} * kSize * 4);
    const char* out = std::getenv("TEST_OUTPUT_DIR");
    write_png(std::string(out ? out : ".") + "/" + name, kSize, kSize, pic.rgba);
    return pic;
}

TEST_F(BarPixels, TheBarBendsWhenItsBoneFrameTurns) {
    CBaseMesh* mesh = mesh_from_model("bar_txt.x");
    ASSERT_NE(mesh, nullptr);
    // Root > Bone0 > Bone1, one unit along x.
    CFrame* root = new CFrame();
    CFrame* bone0 = new CFrame();
    CFrame* bone1 = new CFrame();
    root->SetName("Root");
    bone0->SetName("Bone0");
    bone1->SetName("Bone1");
    const float along[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    bone1->SetLocalMatrix(along);
    bone0->AddChild(bone1);
    root->AddChild(bone0);
    CFrame* table[3] = {root, bone0, bone1};
    mesh->BindBones(table, 3);
    uint32_t flags = 0;
    CShader* fx = VelaShaderFx::Create(ShaderOption::kSkin | ShaderOption::kUnlit, mesh->GetMaxInfluences(),
                                       mesh->GetPaletteSize(), &flags);
    ASSERT_NE(fx, nullptr);
    mesh->SetShader(fx, flags);
    // A straight view down z: x from -0.5 to 2.5 and y from -1.5 to 1.5, depth 0 to 1 over z from -5 to 5.
    CameraTable::currentView.Identity();
    CameraTable::currentViewProjection.Identity();
    float* vp = CameraTable::currentViewProjection.matrix;
    vp[0] = vp[5] = 2.0f / 3.0f;
    vp[10] = 0.1f;
    vp[12] = -2.0f / 3.0f;
    vp[14] = 0.5f;
    CMatrix identity;
    identity.Identity();
    root->UpdateMatrix(&identity, &identity);
    mesh->UpdateMatrix(&identity, &identity);

    const Picture rest = draw(mesh, "bar_rest.png");
    EXPECT_TRUE(rest.bar_at(0.2f, 0.0f));
    EXPECT_TRUE(rest.bar_at(1.8f, 0.0f));
    EXPECT_FALSE(rest.bar_at(1.0f, 0.8f));
    EXPECT_FALSE(rest.bar_at(1.0f, -0.8f));

    // A quarter turn about z at the second bone.
    const float s = std::sqrt(0.5f);
    const float q[4] = {0.0f, 0.0f, s, s};
    float turned[16];
    gpu::matrix_from_quat(turned, q);
    turned[12] = 1.0f;
    bone1->localMatrix = bone1->baseMatrix;
    std::memcpy(bone1->localMatrix.matrix, turned, sizeof(turned));
    root->UpdateMatrix(&identity, &identity);
    const Picture bent = draw(mesh, "bar_bent.png");
    EXPECT_TRUE(bent.bar_at(0.2f, 0.0f));  // the first half stays
    EXPECT_FALSE(bent.bar_at(1.8f, 0.0f)); // the far end has left
    EXPECT_TRUE(bent.bar_at(1.0f, 0.8f));  // and stands above the middle
    EXPECT_FALSE(bent.bar_at(1.0f, -0.8f));

    VelaShaderFx::Release(fx);
    mesh->Release();
    root->Release();
}

} // namespace

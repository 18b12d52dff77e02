// The two demo models on the OpenGL device in a window of a virtual X server of the test's own, loaded by the model
// manager and posed by their animations at the key time 100: the skinned bar bent up at its middle, the cube turned
// an eighth and lifted, its red faces wearing the picture beside it. Seen through a camera of the camera table. The
// drawing is compared with its reference picture, tests/fixtures/model3d/posed_models.png (QX_UPDATE_GOLDEN=1
// writes it anew), within a stated tolerance: a pixel counts as different when a channel is off by more than 2, and
// at most 0.1% of the pixels (76) may. Mesa's llvmpipe draws the same on every machine so far; the slack is for the
// rounding of filtered texels and of triangle edges on another rasteriser, while a wrong pose, a lost texture or a
// missing mesh moves thousands of pixels. The drawing also goes to the test output folder as posed_models.png. Runs
// in a process of its own: the window system is chosen once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "gfx/texture.hpp"
#include "model3d/camera_table.hpp"
#include "model3d/collision_math.hpp"
#include "model3d/material.hpp"
#include "model_fixture.hpp"
#include "platform/gpu/xmath.hpp"
#include "png_file.hpp"
#include "screen_capture.hpp"
#include "x_server.hpp"

namespace {

namespace gpu = plat::gpu;

constexpr int kW = 320, kH = 240;
constexpr int kChannelTolerance = 2;
constexpr double kShareTolerance = 0.001;

// The server and the folder of its cookie, both gone when the program ends.
struct OwnDisplay {
    OwnDisplay() : folder(make_temp_dir("model_x")) {
        if (!server.start(folder, &error)) return;
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("XAUTHORITY", server.auth_file().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~OwnDisplay() {
        server.stop();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder, error;
    XServer server;
};

struct ModelPixels : ModelFiles {
    bool real_device() const override { return true; }
    static void SetUpTestSuite() { display(); }
    static OwnDisplay& display() {
        static OwnDisplay d;
        return d;
    }
    // The camera's results are the engine's globals: other tests find them as they were.
    void SetUp() override {
        ASSERT_TRUE(display().error.empty()) << display().error;
        ModelFiles::SetUp();
        saved = {CameraTable::currentView, CameraTable::currentViewProjection, CameraTable::currentProjection,
                 CameraTable::currentInverse};
        std::memcpy(frustum, CollisionMath::frustum, sizeof(frustum));
        ASSERT_TRUE(CameraTable::Initialize());
    }
    void TearDown() override {
        CameraTable::Release();
        CameraTable::current = -1;
        CameraTable::currentView = saved[0];
        CameraTable::currentViewProjection = saved[1];
        CameraTable::currentProjection = saved[2];
        CameraTable::currentInverse = saved[3];
        std::memcpy(CollisionMath::frustum, frustum, sizeof(frustum));
        ModelFiles::TearDown();
    }
    // From (0, 0, -8) along +z, 8 units across and 6 high at z = 0, near 1 and far 100.
    static void look() {
        CameraSlot& c = CameraTable::table[0];
        c.used = 1;
        c.refCount = 1;
        c.view.Identity();
        c.view.matrix[14] = 8.0f;
        c.projection.Identity();
        float* p = c.projection.matrix;
        const float q = 100.0f / 99.0f;
        p[0] = 2.0f;
        p[5] = 8.0f / 3.0f;
        p[10] = q;
        p[11] = 1.0f;
        p[14] = -q;
        p[15] = 0.0f;
        gpu::matrix_multiply(c.viewProjection.matrix, c.view.matrix, c.projection.matrix);
        c.position[2] = -8.0f;
        CameraTable::current = 0;
        CameraTable::ApplyCurrent();
    }
    std::vector<CMatrix> saved;
    float frustum[CollisionMath::kBoxFloats];
};

CMatrix placed(float x, float y) {
    CMatrix m;
    m.Identity();
    m.matrix[12] = x;
    m.matrix[13] = y;
    return m;
}

::testing::AssertionResult near_reference(const std::vector<uint8_t>& got, const std::string& reference) {
    int w = 0, h = 0;
    std::vector<uint8_t> want;
    if (!read_png(reference, &w, &h, &want)) return ::testing::AssertionFailure() << "cannot read " << reference;
    if (w != kW || h != kH) return ::testing::AssertionFailure() << reference << " is " << w << " x " << h;
    size_t off = 0;
    for (size_t i = 0; i < got.size(); i += 4)
        for (size_t c = 0; c < 3; c++)
            if (std::abs(int(got[i + c]) - int(want[i + c])) > kChannelTolerance) {
                off++;
                break;
            }
    const size_t allowed = static_cast<size_t>(kShareTolerance * kW * kH);
    if (off <= allowed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << off << " pixels differ from " << reference << " (at most " << allowed
                                         << " may)";
}

TEST_F(ModelPixels, ThePosedModelsMatchTheirReferencePicture) {
    CModel* bar = load("models/bar_txt.x");
    CModel* cube = load("models/cube_bin.x");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->meshes[0]->materials[0]->textures[0], nullptr);
    for (CModel* m : {bar, cube}) m->CreateShaders(0, -1); // model coordinates, the material's colour
    look();
    const CMatrix left = placed(-3.0f, -1.0f), right = placed(1.5f, -0.5f);
    bar->Animate(100.0f, 100.0f, AnimationTable::kLinear);
    bar->UpdateMatrix(&left);
    cube->Animate(100.0f, 100.0f, AnimationTable::kLinear);
    cube->UpdateMatrix(&right);

    const gpu::Viewport vp{0, 0, kW, kH, 0.0f, 1.0f};
    Game3D::device->SetViewport(&vp);
    Game3D::SetRenderState(gpu::RS_CULLMODE, gpu::CULL_CCW); // faces turn clockwise to the eye
    Game3D::SetRenderState(gpu::RS_ZENABLE, 0);
    Game3D::device->Clear(0, nullptr, gpu::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_TRUE(Game3D::BeginScene());
    EXPECT_EQ(bar->Render(), 20u);
    EXPECT_EQ(cube->Render(), 12u);
    Game3D::EndScene();
    const std::vector<uint8_t> got = capture_back_buffer_corner(kW, kH);
    ASSERT_EQ(got.size(), size_t{kW} * kH * 4);
    const char* out = std::getenv("TEST_OUTPUT_DIR");
    write_png(std::string(out ? out : ".") + "/posed_models.png", kW, kH, got);
    const std::string reference =
        std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/model3d/posed_models.png";
    if (std::getenv("QX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(write_png(reference, kW, kH, got));
        return;
    }
    EXPECT_TRUE(near_reference(got, reference));
}

} // namespace

// Models on the OpenGL device (headless under SDL_VIDEODRIVER=offscreen): loading the skinned demo bar through the
// model manager, and one frame of 100 instances of it, each posed at a time of its own, placed on a grid and drawn
// (20 triangles and a palette of two bones each), against the floor of a bare frame: clear, begin, end, one pixel
// read back so that the driver finishes the frame, present.
// Measured (release build, Mesa llvmpipe, a shared 8-core machine, medians of three): a bare frame 2.4 ms (most of
// it reading the frame back); 100 posed bars 18 ms, about 8 times the bare frame; loading the bar 0.12 ms. Most of
// the bars' time is spent in the driver inside the 100 indexed draws; posing the 100 bars is under 1% of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "bench_engine.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "model3d/animation_table.hpp"
#include "model3d/base_mesh.hpp"
#include "model3d/camera_table.hpp"
#include "model3d/model.hpp"
#include "model3d/model_mgr.hpp"
#include "model3d/shader.hpp"
#include "model3d/shader_options.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/xmath.hpp"
#include "shell/main/boot.hpp"

namespace model_draw_bench {

namespace gpu = plat::gpu;

constexpr int kInstances = 100;
constexpr const char* kBar = "models/bar_bin.x";

struct Scene {
    Scene() {
        if (chdir(QX_DEMO_GAME_DIR) != 0) return;
        std::snprintf(game_dir, sizeof(game_dir), "%s", QX_DEMO_GAME_DIR);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!bench_engine_start(false) || !CreateModelMgr() || !AnimationTable::Initialize()) return;
        gpu::hold_repeated_frames(Game3D::device, false); // every frame here is drawn, also when it repeats
        camera();
        for (int i = 0; i < kInstances; i++) {
            CModel* m = model_mgr->CreateFromFile(kBar, 3, 0, 0, 0);
            if (!m || m->GetMeshCount() != 1) return;
            bars.push_back(m);
        }
        CBaseMesh* mesh = bars[0]->meshes[0];
        effect = VelaShaderFx::Create(ShaderOption::kSkin | ShaderOption::kModelUV | ShaderOption::kUnlit,
                                      mesh->GetMaxInfluences(), mesh->GetPaletteSize(), &flags);
        if (!effect) return;
        for (CModel* m : bars) m->SetShader(effect, -1, flags);
        ready = true;
    }
    ~Scene() {
        for (CModel* m : bars) m->Release();
        VelaShaderFx::Release(effect);
        AnimationTable::Release();
        DeleteModelMgr();
        bench_engine_stop();
    }
    // From (0, 0, -20) along +z, 32 units across at z = 0.
    static void camera() {
        CMatrix view, projection;
        view.Identity();
        view.matrix[14] = 20.0f;
        projection.Identity();
        float* p = projection.matrix;
        p[0] = 1.25f;
        p[5] = 1.25f * 16.0f / 9.0f;
        p[10] = 100.0f / 99.0f;
        p[11] = 1.0f;
        p[14] = -100.0f / 99.0f;
        p[15] = 0.0f;
        CameraTable::currentView = view;
        gpu::matrix_multiply(CameraTable::currentViewProjection.matrix, view.matrix, projection.matrix);
    }
    void begin() {
        Game3D::device->Clear(0, nullptr, gpu::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        Game3D::BeginScene();
    }
    // The frame is waited for (one pixel read back), so that what the driver queued is counted where it was drawn.
    void end() {
        Game3D::EndScene();
        const gpu::Rect one{0, 0, 1, 1};
        gpu::LockedRect lr{};
        if (gpu::succeeded(Game3D::backBuffer->LockRect(&lr, &one, gpu::LOCK_READONLY)))
            Game3D::backBuffer->UnlockRect();
        Game3D::device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Ten rows of ten, each bar bent by its own time in the animation's 100 ticks.
    uint32_t draw_bars(float t) {
        uint32_t drawn = 0;
        for (int i = 0; i < kInstances; i++) {
            CMatrix at;
            at.Identity();
            at.matrix[12] = static_cast<float>(i % 10) * 3.0f - 14.0f;
            at.matrix[13] = static_cast<float>(i / 10) * 1.8f - 8.0f;
            const float time = static_cast<float>((static_cast<int>(t) + i * 7) % 101);
            bars[i]->Animate(time, time, AnimationTable::kLinear);
            bars[i]->UpdateMatrix(&at);
            drawn += bars[i]->Render();
        }
        return drawn;
    }

    bool ready = false;
    std::vector<CModel*> bars;
    CShader* effect = nullptr;
    uint32_t flags = 0;
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_BareFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ready) return state.SkipWithError("no OpenGL device or no demo model");
    for (auto _ : state) {
        s.begin();
        s.end();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_HundredPosedBars(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ready) return state.SkipWithError("no OpenGL device or no demo model");
    float t = 0;
    uint32_t drawn = 0;
    for (auto _ : state) {
        s.begin();
        drawn = s.draw_bars(t);
        s.end();
        t += 1.0f;
    }
    state.counters["triangles"] = drawn;
}
BENCHMARK(BM_HundredPosedBars)->Unit(benchmark::kMicrosecond);

void BM_LoadSkinnedBar(benchmark::State& state) {
    Scene& s = scene();
    if (!s.ready) return state.SkipWithError("no OpenGL device or no demo model");
    for (auto _ : state) {
        CModel* m = model_mgr->CreateFromFile(kBar, 3, 0, 0, 0);
        benchmark::DoNotOptimize(m);
        if (m) m->Release();
    }
}
BENCHMARK(BM_LoadSkinnedBar)->Unit(benchmark::kMicrosecond);

} // namespace model_draw_bench

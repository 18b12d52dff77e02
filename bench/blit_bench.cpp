// The per-sprite blit (a rectangle turned or tilted, through the state caches and the screen quad) and the 2D
// batch's push with clipping, on the null device so that only the engine's own work is measured.
#include <benchmark/benchmark.h>

#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/texture.hpp"
#include "null_engine.hpp"
#include "platform/gpu/null_device.hpp"

namespace blit_bench {

// The benchmarks share one engine on the null device, started on first use, with a 64 x 32 picture
// for the two rectangle benchmarks; the third pushes triangles into a 2D batch of its own. The
// constructor starts the engine first, because the primitive manager, the vertex buffer and the
// picture are made on top of it.
struct Engine {
    Engine() {
        start_null_engine();
        CreatePrimitive2DMgr();
        Game::RestoreVertexBuffer();
        picture = texture_mgr->Create(64, 32, 12);
    }
    CTexture* picture = nullptr;
};

Engine& engine() {
    static Engine e;
    return e;
}

// Does nothing unless the device is the null one, whose list of draws would otherwise grow with
// every iteration.
void forget_draws() {
    if (auto* nd = plat::gpu::as_null_device(Game3D::device)) nd->clear_draws();
}

void BM_DrawRectFlat(benchmark::State& state) {
    Engine& e = engine();
    int32_t angle = 0;
    for (auto _ : state) {
        Game3D::SetBlendMode(1);
        Game3D::SetFilter(false);
        Game::DrawRect(100, 100, 64, 32, angle += 64, 0, 0, 64, 32, 0xFFFFFFFF, &e.picture, 1, 0, 0);
        // The angle grows by 64, so its low 16 bits are zero once in 1024 draws (65536 / 64),
        // which spreads the cost of clearing thinly.
        if ((angle & 0xFFFF) == 0) forget_draws();
    }
    forget_draws();
}
BENCHMARK(BM_DrawRectFlat);

void BM_DrawRectTilted(benchmark::State& state) {
    Engine& e = engine();
    int32_t tilt = 0;
    for (auto _ : state) {
        Game::DrawRect(100, 100, 64, 32, 0, 0, 0, 64, 32, 0xFFFFFFFF, &e.picture, 0, tilt += 16, 0);
        // Again once in 1024 draws: 16384 / 16.
        if ((tilt & 0x3FFF) == 0) forget_draws();
    }
    forget_draws();
}
BENCHMARK(BM_DrawRectTilted);

void BM_Primitive2DPushClipped(benchmark::State& state) {
    engine();
    CPrimitive2D* p = primitive2D_mgr->Create(3 * 16 * 64, 1, false);
    const int32_t clip[4] = {0, 0, 640, 360};
    p->SetClipRect(clip);
    ScreenVertex tri[3] = {};
    for (auto& v : tri) v.rhw = 1.0f;
    // Each corner lies outside a different edge of the clip rectangle: x -20 is left of 0, x 700
    // right of 640, y 400 below 360.
    tri[0].x = -20, tri[0].y = 100, tri[1].x = 700, tri[1].y = 50, tri[2].x = 300, tri[2].y = 400;
    for (auto _ : state) {
        p->Clear();
        for (int i = 0; i < 64; ++i) p->Push(tri, 1);
        p->Flush();
        benchmark::DoNotOptimize(p->used);
    }
    p->Release();
}
BENCHMARK(BM_Primitive2DPushClipped);

} // namespace blit_bench

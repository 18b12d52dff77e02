// The sprite batches' frame work for effects: 256 quads built, pushed and flushed by the 2D and the 3D batch, and a
// 64-segment ring; against the floor of copying the same vertex bytes into a buffer. On the null device, so that
// only the engine's own work is measured.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/sprite2d.hpp"
#include "gfx/sprite3d.hpp"
#include "gfx/texture.hpp"
#include "null_engine.hpp"

namespace sprite_batch_bench {

constexpr int kQuads = 256;

struct Engine {
    Engine() {
        start_null_engine();
        CreateSprite2DMgr();
        CreateSprite3DMgr();
        picture = texture_mgr->Create(64, 64, 12);
        flat = sprite2D_mgr->Create(6 * kQuads, 1, false);
        flat->SetTexture(0, picture);
        world = sprite3D_mgr->Create(6 * kQuads, 1);
        world->SetTexture(0, picture);
    }
    CTexture* picture = nullptr;
    CSprite2D* flat = nullptr;
    CSprite3D* world = nullptr;
};

Engine& engine() {
    static Engine e;
    return e;
}

const SpriteRect kSource[1] = {{0, 0, 32, 32}};

// The floor: the bytes of 256 quads of the 2D batch's vertices copied into a buffer.
void BM_CopyQuadBytes(benchmark::State& state) {
    std::vector<uint8_t> from(6 * kQuads * 28, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_CopyQuadBytes);

void BM_Sprite2DRects(benchmark::State& state) {
    CSprite2D* s = engine().flat;
    for (auto _ : state) {
        s->Clear();
        for (int i = 0; i < kQuads; ++i)
            s->DrawRect({static_cast<float>(i * 4), 100, 32, 32}, 0, kSource, 0xFFFFFFFF, 1);
        s->Flush();
        benchmark::DoNotOptimize(s->used);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Sprite2DRects);

void BM_Sprite2DRotated3D(benchmark::State& state) {
    CSprite2D* s = engine().flat;
    for (auto _ : state) {
        s->Clear();
        for (int i = 0; i < kQuads; ++i)
            s->DrawRectRotate3D({static_cast<float>(i * 4), 100, 32, 32}, 0, kSource, 0xFFFFFFFF, i * 64, i * 32, 0, 1);
        s->Flush();
        benchmark::DoNotOptimize(s->used);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Sprite2DRotated3D);

void BM_Sprite2DRing64(benchmark::State& state) {
    CSprite2D* s = engine().flat;
    for (auto _ : state) {
        s->Clear();
        for (int i = 0; i < kQuads / 64; ++i)
            s->DrawRing(640, 360, 0, kSource, 100, 200, 0xFFFFFFFF, 0x80FFFFFF, 64, 1.0f, 1);
        s->Flush();
        benchmark::DoNotOptimize(s->used);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Sprite2DRing64);

void BM_Sprite3DBillboards(benchmark::State& state) {
    CSprite3D* s = engine().world;
    CStyle camera;
    camera.right[0] = 0.8f, camera.right[2] = 0.6f, camera.front[0] = -0.6f, camera.front[2] = 0.8f;
    camera.BuildMatrix();
    for (auto _ : state) {
        s->Clear();
        for (int i = 0; i < kQuads; ++i)
            s->DrawRect(camera, static_cast<float>(i), 0, 10, 2, 2, kSource, 0xFFFFFFFF, 1);
        s->Flush();
        benchmark::DoNotOptimize(s->usedVertices);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Sprite3DBillboards);

} // namespace sprite_batch_bench

// Numbers from a digit sheet, drawn at once a quad per character, against their floor: one quad drawn the same way
// (a sprite record of the caller's, drawn now), on the null device; and the unit image cache's aging step over a
// full cache, against a plain walk over as many entries. Screens draw a few dozen numbers a frame and age the
// cache once a frame.
// Measured (dev build): one quad 0.10 us; a ten-digit number 1.1 us (about 11 quads: one per character); the same
// squeezed into half its width 1.2 us; the aging step over 1,000 entries 8.8 us (about 4 times the plain walk of
// 2.2 us). Fifty numbers and the aging step stay near 0.07 ms of a frame's 16.7 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "data/chr_gfx.hpp"
#include "data/num_draw.hpp"
#include "gfx/critical_section.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "null_engine.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/sys_save.hpp"

namespace num_draw_bench {

TEX_DATA* sheet() {
    static TEX_DATA* t = [] {
        std::memset(sys_save, 0, sizeof(sys_save));
        start_null_engine();
        tex_pool_clear();
        TEX_DATA* slot = tex_alloc(0);
        CSectionLock guard(texture_lock);
        slot->texture = texture_mgr->Create(256, 256, 12);
        slot->width = slot->height = 256;
        return slot;
    }();
    return t;
}

void forget_draws() {
    if (plat::gpu::NullDevice* nd = plat::gpu::as_null_device(Game3D::device)) nd->clear_draws();
}

static void BM_OneQuadFloor(benchmark::State& state) {
    TEX_DATA* t = sheet();
    for (auto _ : state) {
        SPR_DATA s;
        s.index = -1;
        spr_reset(&s);
        s.tex = t;
        s.src_w = s.w = 16, s.src_h = s.h = 24;
        spr_draw(&s);
        forget_draws();
    }
}
BENCHMARK(BM_OneQuadFloor);

static void BM_TenDigitNumber(benchmark::State& state) {
    TEX_DATA* t = sheet();
    for (auto _ : state) {
        num_draw_a(10, 0, 1234567890, t, 16, 24, 16, 0, 100, 100);
        forget_draws();
    }
}
BENCHMARK(BM_TenDigitNumber);

static void BM_TenDigitNumberSqueezed(benchmark::State& state) {
    TEX_DATA* t = sheet();
    for (auto _ : state) {
        benchmark::DoNotOptimize(num_draw_fit(10, 0, 1234567890, t, 16, 24, 16, 0, 100, 100, 80));
        forget_draws();
    }
}
BENCHMARK(BM_TenDigitNumberSqueezed);

static void BM_WalkFloor(benchmark::State& state) {
    static uint32_t kinds[kChrGfxCount];
    for (auto _ : state) {
        uint32_t n = 0;
        for (uint32_t k : kinds) n += k == 661 ? 1 : 0;
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WalkFloor);

static void BM_AgingStepFullCache(benchmark::State& state) {
    chr_gfx_reset();
    for (int32_t i = 0; i < kChrGfxCount; i++) chr_gfx_cache[i] = {kChrGfxFull, 1000u + i, 255, {}, {}, {}, {}, {}, {}};
    chr_gfx_used = kChrGfxCount;
    for (auto _ : state) {
        chr_gfx_age_tick();
        // Nothing ages out during the run: every entry stays visited.
        if (chr_gfx_cache[0].age < 2)
            for (CHR_GFX& e : chr_gfx_cache) e.age = 255;
    }
    chr_gfx_reset();
}
BENCHMARK(BM_AgingStepFullCache);

} // namespace num_draw_bench

// The frame's sprite pass: a full frame of sprites (2,000 textured quads over all layers and priorities, some
// scaled, some clipped, some filled) sorted and drawn, on the null device and on OpenGL (offscreen).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench_engine.hpp"
#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"
#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/boot.hpp"

namespace sprite_bench {

int32_t clip_rect[4] = {100, 50, 1180, 670};

bool start_engine(bool null_device) {
    if (!null_device) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!bench_engine_start(null_device)) return false;
    Game::Initialize(); // without the effect text only the quad buffer is made, which is all this needs
    return Game::quadBuffer != nullptr;
}

void stop_engine() {
    bench_engine_stop();
}

void fill_frame() {
    spr_pool_clear();
    tex_pool_clear();
    TEX_DATA* pics[4];
    for (TEX_DATA*& t : pics) {
        t = tex_alloc(0);
        CSectionLock guard(texture_lock);
        t->texture = texture_mgr->Create(128, 128, 12);
        t->width = t->height = 128;
    }
    for (int i = 0; i < 2000; i++) {
        SPR_DATA* s = spr_create();
        spr_setup(s, pics[i % 4], (i * 37) % 1200, (i * 53) % 680, 0, 0, 64, 64, (i * 7) % 256);
        s->layer = i % 8;
        s->visible = 1;
        if (i % 5 == 0) s->scale_x_pct = s->scale_y_pct = 150;
        if (i % 7 == 0) s->clip = clip_rect;
        if (i % 11 == 0) s->fill = 1;
    }
}

void run(benchmark::State& state, bool null_device) {
    if (!start_engine(null_device)) {
        state.SkipWithError("no device");
        stop_engine();
        return;
    }
    fill_frame();
    plat::gpu::NullDevice* nd = plat::gpu::as_null_device(Game3D::device);
    for (auto _ : state) {
        Game3D::BeginScene();
        spr_draw_all();
        Game3D::EndScene();
        if (nd) nd->clear_draws();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    stop_engine();
}

void BM_SpriteFrameNullDevice(benchmark::State& state) {
    run(state, true);
}
void BM_SpriteFrameOpenGL(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_SpriteFrameNullDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFrameOpenGL)->Unit(benchmark::kMillisecond);

} // namespace sprite_bench

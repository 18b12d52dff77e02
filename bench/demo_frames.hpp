// Frames of the game's screens for the drawing benchmarks that read the demo game folder's archives in place: the
// engine on the chosen device (the null one, or OpenGL in a window of the display or of SDL's offscreen driver), the
// archives mounted with the screen quad, a frame drawn as the game draws it, and the bare frame that only clears and
// shows the window, the floor of the OpenGL figures. The program defines QX_DEMO_GAME_DIR.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench_engine.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/game_path.hpp"

inline bool demo_engine_start(bool null_device) {
    if (!null_device && !std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) return false;
    if (!bench_engine_start(null_device)) return false;
    if (!null_device) plat::gpu::hold_repeated_frames(Game3D::device, false); // every frame drawn whole
    return true;
}

inline bool demo_mount() {
    if (chdir(QX_DEMO_GAME_DIR) != 0) return false;
    std::snprintf(game_dir, sizeof(game_dir), "%s", QX_DEMO_GAME_DIR);
    cls_filectrl_init();
    return cls_filectrl_open_boot() >= 0 && Game::Initialize();
}

// The windows and the sprite pass; on OpenGL the frame cleared first and shown after, as the bare frame is (the
// null device keeps a cleared picture in memory, which is the device's work, not the game's).
inline void demo_draw_frame() {
    const bool null_device = plat::gpu::as_null_device(Game3D::device) != nullptr;
    if (Game3D::BeginScene()) {
        if (!null_device) Game3D::ClearTarget(0xFF000000u);
        win_update_all();
        spr_draw_all();
        Game3D::EndScene();
    }
    if (null_device)
        plat::gpu::as_null_device(Game3D::device)->clear_draws();
    else
        Game3D::Present();
}

inline void demo_bare_frame() {
    if (Game3D::BeginScene()) {
        Game3D::ClearTarget(0xFF000000u);
        Game3D::EndScene();
    }
    Game3D::Present();
}

inline void demo_bare_frames(benchmark::State& state) {
    if (!demo_engine_start(false) || !demo_mount()) {
        state.SkipWithError("no display for OpenGL");
        bench_engine_stop();
        return;
    }
    for (auto _ : state) demo_bare_frame();
    bench_engine_stop();
}

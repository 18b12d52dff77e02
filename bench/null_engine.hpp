// The engine on the null device for the drawing benchmarks, so that only the engine's own work is measured: a
// 1280 x 720 screen, the device and the texture manager.
#pragma once
#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "platform/gpu/device_test.hpp"
#include "shell/common/engine_config.hpp"

inline void start_null_engine() {
    plat::gpu::use_null_devices(true);
    engine_config.screen_width = 1280;
    engine_config.screen_height = 720;
    engine_config.windowed = 1;
    engine_config.scale_x = engine_config.scale_y = 1.0f;
    Game3D::Initialize();
    Game3D::Start();
    CreateTextureMgr();
}

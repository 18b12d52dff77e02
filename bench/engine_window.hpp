// The engine brought up for a benchmark as the engine start does it, on the OpenGL device in a hidden offscreen
// window of 1280 x 720 (or on the null device): the device and the surface and texture managers; and taken down.
#pragma once
#include <cstdlib>
#include <cstring>

#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/boot.hpp"

inline bool bench_engine_start(bool null_device) {
    std::memset(sys_save, 0, sizeof(sys_save));
    engine_config.screen_width = disp_width = virtual_width = 1280;
    engine_config.screen_height = disp_height = virtual_height = 720;
    engine_config.windowed = 1;
    engine_config.scale_x = engine_config.scale_y = 1.0f;
    plat::gpu::use_null_devices(null_device);
    if (!null_device) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        plat::window_class_register("bench",
                                    [](plat::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
        plat::WindowDesc d{};
        d.title = "bench";
        d.client_width = 1280;
        d.client_height = 720;
        main_window = plat::window_create(d);
        if (!main_window) return false;
    }
    return Game3D::Initialize() && Game3D::Start() && CreateSurfaceMgr() && CreateTextureMgr();
}

inline void bench_engine_stop() {
    DeleteTextureMgr();
    DeleteSurfaceMgr();
    Game3D::Release();
    if (main_window) plat::window_destroy(main_window);
    main_window = nullptr;
    plat::gpu::use_null_devices(false);
}

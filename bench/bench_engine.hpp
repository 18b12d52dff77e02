// The engine for the drawing benchmarks on either device: the null one, or OpenGL in a window of its own on the
// video driver SDL is given (offscreen, or the display of xvfb-run); the screen 1280 x 720, the device, the surface
// and texture managers. The screen quad (Game::Initialize) is the caller's: it reads the scaling effect when an
// archive holds one.
#pragma once
#include <cstring>

#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/screen.hpp"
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
    spr_release_all();
    tex_release_all();
    Game::ReleaseQuad();
    DeleteTextureMgr();
    DeleteSurfaceMgr();
    Game3D::Release();
    if (main_window) plat::window_destroy(main_window);
    main_window = nullptr;
    plat::gpu::use_null_devices(false);
}

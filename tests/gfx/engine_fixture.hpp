// The engine brought up as engine start does it, on the null device (or on a real OpenGL device in a hidden
// window for the pixel tests), with every manager singleton made; torn down in shutdown's order.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "call_record.hpp"
#include "effect_archive.hpp"
#include "fake_clock.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "model3d/model_tables.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/window.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/boot.hpp"

// Prepares the process-wide engine state a graphics test runs on and clears it away afterwards.
// SetUp resets the shared globals, picks the device kind, then creates the 3D layer, the texture
// managers, the 2D layer and the drawing managers in that order. TearDown releases them and hands
// the globals back. A derived fixture chooses device and screen size through the virtual
// functions, calls this SetUp before its own work and this TearDown after it.
struct EngineFixture : ::testing::Test {
    // Real OpenGL in an offscreen window instead of the null device.
    virtual bool real_device() const { return false; }
    virtual int32_t screen_w() const { return 1280; }
    virtual int32_t screen_h() const { return 720; }

    void SetUp() override {
        // These globals outlive a test, so they are set again here, before any engine call reads
        // them.
        std::memset(sys_save, 0, sizeof(sys_save));
        engine_config.screen_width = disp_width = virtual_width = screen_w();
        engine_config.screen_height = disp_height = virtual_height = screen_h();
        engine_config.windowed = 1;
        engine_config.scale_x = engine_config.scale_y = 1.0f;
        engine_config.draw_offset_x = engine_config.draw_offset_y = 0.0f;
        stand_in_calls().clear();
        plat::gpu::use_null_devices(!real_device());
        if (real_device()) {
            plat::window_class_register("gfx test",
                                        [](plat::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
            plat::WindowDesc d{};
            d.title = "gfx test";
            d.client_width = screen_w();
            d.client_height = screen_h();
            main_window = plat::window_create(d);
            // A fatal assertion leaves SetUp at once, but GoogleTest still runs TearDown, which
            // therefore has to cope with a half-made engine.
            ASSERT_NE(main_window, nullptr);
        }
        mount_effect_archive(folder);
        ASSERT_TRUE(Game3D::Initialize());
        ASSERT_TRUE(Game3D::Start());
        ASSERT_TRUE(CreateSurfaceMgr() && CreateTextureMgr());
        ASSERT_TRUE(Game::Initialize());
        for (bool (*make)() :
             {CreatePoint2DMgr, CreatePoint3DMgr, CreateLine2DMgr, CreateLine3DMgr, CreatePrimitive2DMgr,
              CreatePrimitive3DMgr, CreateSprite2DMgr, CreateSprite3DMgr, CreateModelMgr})
            ASSERT_TRUE(make());
        // Cleared a second time so that a test sees its own recorded calls and none from the
        // start-up above.
        stand_in_calls().clear();
    }

    void TearDown() override {
        Game::ReleaseQuad();
        DeleteModelMgr();
        for (void (*drop)() :
             {DeleteSprite3DMgr, DeletePoint2DMgr, DeletePoint3DMgr, DeleteLine2DMgr, DeleteLine3DMgr,
              DeletePrimitive3DMgr, DeleteSprite2DMgr, DeletePrimitive2DMgr, DeleteTextureMgr, DeleteSurfaceMgr})
            drop();
        Game3D::Release();
        plat::gpu::use_null_devices(false);
        // On the null device SetUp makes no window, hence the test; the pointer is then nulled so
        // the next test cannot destroy it again.
        if (main_window) plat::window_destroy(main_window);
        main_window = nullptr;
    }

    TempGameFolder folder;
    FakeClock clock;
    RecordedBoxes boxes;
};

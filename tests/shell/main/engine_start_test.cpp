// Engine start and shutdown: the managers in their order, the services by their bits, a start that stops
// part-way and a shutdown that undoes exactly what was made, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "call_record.hpp"
#include "effect_archive.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "model3d/model_tables.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/window.hpp"
#include "recorded_boxes.hpp"
#include "scoped_env.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/screen.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/engine_start.hpp"
#include "shell/services/engine_services.hpp"

namespace {

// How many of the fourteen manager singletons exist.
int managers_made() {
    const void* all[] = {surface_mgr,  texture_mgr,  sheet_mgr,        font_mgr,        point2D_mgr,
                         point3D_mgr,  line2D_mgr,   line3D_mgr,       primitive2D_mgr, primitive3D_mgr,
                         sprite2D_mgr, sprite3D_mgr, fontSprite2D_mgr, fontSprite3D_mgr};
    return static_cast<int>(std::count_if(std::begin(all), std::end(all), [](const void* p) { return p; }));
}

struct EngineStart : ::testing::Test {
    void SetUp() override {
        stand_in_calls().clear();
        stand_in_script().failing.clear();
        engine_config.services = kServiceInput | kServiceSound;
        MicroThread::Initialize();
        plat::gpu::use_null_devices(true);
        mount_effect_archive(folder);
        ASSERT_TRUE(Game3D::Initialize());
    }
    void TearDown() override {
        ShutdownEngine();
        Game3D::Release();
        plat::gpu::use_null_devices(false);
        plat::gpu::refuse_devices(false);
        stand_in_script().failing.clear();
    }
    TempGameFolder folder;
    RecordedBoxes boxes;
};

TEST_F(EngineStart, FullStartAndShutdownInTheirOrders) {
    ASSERT_TRUE(StartEngine());
    EXPECT_TRUE(Game3D::DeviceExists());
    EXPECT_EQ(managers_made(), 14);
    EXPECT_TRUE(Game::quadBuffer && Game::scalingEffect);
    EXPECT_NE(model_mgr, nullptr);
    EXPECT_TRUE(engine_started());

    stand_in_calls().clear();
    ShutdownEngine();
    EXPECT_EQ(model_mgr, nullptr);
    EXPECT_EQ(managers_made(), 0);

    stand_in_calls().clear();
    ShutdownEngine(); // a second time does nothing
    EXPECT_TRUE(stand_in_calls().empty());
}

// The model engine lives from the engine's start to its shutdown: its four tables are made with the window, the
// manager with the others, an effect joins the effect list, and shutdown lets every one of them go.
TEST_F(EngineStart, TheModelEngineIsMadeAtStartAndFreedAtShutdown) {
    ASSERT_TRUE(InitEngine());
    EXPECT_NE(AnimationTable::table, nullptr);
    EXPECT_NE(CameraTable::table, nullptr);
    EXPECT_NE(ModelTable::table, nullptr);
    EXPECT_NE(GridMeshTable::table, nullptr);
    ASSERT_TRUE(StartEngine());
    EXPECT_NE(model_mgr, nullptr);
    uint32_t flags = 0;
    EXPECT_NE(VelaShaderFx::Create(0x0004 | 0x0010, 2, 26, &flags), nullptr);
    EXPECT_NE(AnimationTable::Create(4), AnimationTable::kNoTrack);
    ShutdownEngine();
    EXPECT_EQ(AnimationTable::table, nullptr);
    EXPECT_EQ(CameraTable::table, nullptr);
    EXPECT_EQ(ModelTable::table, nullptr);
    EXPECT_EQ(GridMeshTable::table, nullptr);
    EXPECT_EQ(model_mgr, nullptr);
    EXPECT_EQ(VelaShaderFx::list.count, 0);
    if (main_window) plat::window_destroy(main_window);
    main_window = game_window = nullptr;
}

TEST_F(EngineStart, StopAtTheLastManagerDeletesExactlyWhatWasMade) {
    model_mgr_refuse(true); // "START 17"
    EXPECT_FALSE(StartEngine());
    model_mgr_refuse(false);
    EXPECT_EQ(model_mgr, nullptr);
    EXPECT_EQ(managers_made(), 14);
    ShutdownEngine();
    EXPECT_EQ(model_mgr, nullptr);
    EXPECT_EQ(managers_made(), 0);
}

TEST_F(EngineStart, DeviceAndSoundFailures) {
    plat::gpu::refuse_devices(true);
    EXPECT_FALSE(StartEngine());
    plat::gpu::refuse_devices(false);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "ＤＩＲＥＣＴ３Ｄの起動に失敗しました");
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
    ShutdownEngine();

    // Without a sound device the game runs silent.
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
        stand_in_script().failing.clear();
        EXPECT_TRUE(StartEngine());
        ShutdownEngine();
    }
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(EngineStart, MusicServiceIsNotAvailableHere) {
    engine_config.services = kServiceInput | kServiceSound | kServiceMusic;
    EXPECT_FALSE(StartEngine()); // its own failure path: the start stops after "START 20"
    engine_config.services = kServiceInput | kServiceSound | kServiceMedia;
    ShutdownEngine();
    Game3D::Release(); // a new run of the program: the device is made once per run
    ASSERT_TRUE(Game3D::Initialize());
    EXPECT_TRUE(StartEngine());
}

} // namespace

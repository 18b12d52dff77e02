// Engine start and shutdown: the managers in their order, the services by their bits, a start that stops
// part-way and a shutdown that undoes exactly what was made, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "effect_archive.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "pending/call_record.hpp"
#include "platform/gpu/device_test.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/main/engine_start.hpp"
#include "shell/services/engine_services.hpp"

namespace {

// Keeps only the calls whose name begins with "Delete", in the order they were made: rfind with
// position 0 can match only at the start. Shutdown tests can so compare the order of deletion
// without listing whatever else was recorded.
std::vector<std::string> only_deletes(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind("Delete", 0) == 0) out.push_back(c);
    return out;
}

struct EngineStart : ::testing::Test {
    void SetUp() override {
        stand_in_calls().clear();
        stand_in_script().failing.clear();
        // The music bit is left out because a start that asks for it fails, as the last test
        // shows.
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
    EXPECT_TRUE(surface_mgr && texture_mgr && primitive2D_mgr && sheet_mgr && font_mgr);
    EXPECT_TRUE(Game::quadBuffer && Game::scalingEffect);
    // Only the first ten calls are compared, so calls that the start makes after the managers do
    // not matter here.
    std::vector<std::string> creates(stand_in_calls().begin(), stand_in_calls().begin() + 10);
    EXPECT_EQ(creates,
              (std::vector<std::string>{"CreatePoint2DMgr", "CreatePoint3DMgr", "CreateLine2DMgr", "CreateLine3DMgr",
                                        "CreatePrimitive3DMgr", "CreateSprite2DMgr", "CreateSprite3DMgr",
                                        "CreateFontSprite2DMgr", "CreateFontSprite3DMgr", "CreateModelMgr"}));
    EXPECT_TRUE(engine_started());

    // Without this the list would still hold the calls of the start, and the checks below are
    // about the shutdown alone.
    stand_in_calls().clear();
    ShutdownEngine();
    // The order is not the reverse of creation: the model and 3D sprite managers go first, the
    // point, line and primitive managers follow, and the 2D sprite manager, made sixth, goes last.
    EXPECT_EQ(only_deletes(stand_in_calls()),
              (std::vector<std::string>{"DeleteModelMgr", "DeleteSprite3DMgr", "DeletePoint2DMgr", "DeletePoint3DMgr",
                                        "DeleteLine2DMgr", "DeleteLine3DMgr", "DeletePrimitive3DMgr",
                                        "DeleteFontSprite3DMgr", "DeleteFontSprite2DMgr", "DeleteSprite2DMgr"}));
    EXPECT_FALSE(surface_mgr || texture_mgr || sheet_mgr || font_mgr);

    stand_in_calls().clear();
    ShutdownEngine(); // a second time does nothing
    EXPECT_TRUE(stand_in_calls().empty());
}

TEST_F(EngineStart, StopAtTheTenthStepDeletesExactlyWhatWasMade) {
    stand_in_script().failing = "CreateLine3DMgr"; // "START 10"
    EXPECT_FALSE(StartEngine());
    // The failing call is itself recorded, and being the last entry it proves that no later
    // manager was attempted.
    EXPECT_EQ(stand_in_calls().back(), "CreateLine3DMgr");
    stand_in_calls().clear();
    ShutdownEngine();
    // Three managers were made before the failure, so three are deleted; CreateLine3DMgr failed
    // and has no matching delete.
    EXPECT_EQ(only_deletes(stand_in_calls()),
              (std::vector<std::string>{"DeletePoint2DMgr", "DeletePoint3DMgr", "DeleteLine2DMgr"}));
    EXPECT_FALSE(surface_mgr || texture_mgr || sheet_mgr || font_mgr);
}

TEST_F(EngineStart, DeviceAndSoundFailures) {
    // Set after SetUp has run Game3D::Initialize, so the refusal meets StartEngine and not the
    // fixture.
    plat::gpu::refuse_devices(true);
    EXPECT_FALSE(StartEngine());
    plat::gpu::refuse_devices(false);
    // An assertion that ends the test, because the next lines index the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "ＤＩＲＥＣＴ３Ｄの起動に失敗しました");
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
    ShutdownEngine();

    // Without a sound device the game runs silent.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string old_driver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    stand_in_script().failing.clear();
    EXPECT_TRUE(StartEngine());
    ShutdownEngine();
    setenv("SDL_AUDIODRIVER", old_driver.c_str(), 1);
    // Still the one box from the refused device: the silent start reported nothing.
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

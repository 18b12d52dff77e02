// The start-up pieces: the configuration the game gives the engine, the recorded game folder, the failure box,
// the archive presence tests and the folder search with an argument.
#include <gtest/gtest.h>

#include "platform/gpu/device_test.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "answered_dialogs.hpp"
#include "call_record.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "platform/fs_test.hpp"
#include "platform/keystore.hpp"
#include "platform/text.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/archive_presence.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

// A private key store and lock folder for the test.
struct Places {
    // The final 1 makes setenv replace a value already in the environment. Without it, a
    // developer's own settings folder would stay in use. Construct this before the first registry
    // call of a test, so that reads and writes land in the temporary folder.
    Places() {
        dir = make_temp_dir("qxplaces");
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    // Runs on an early return from a failed ASSERT too, so the folder goes away whichever way the
    // test ends.
    ~Places() { std::filesystem::remove_all(dir); }
    std::string dir;
};

// Unscaled, the picture stays 720 high and the spare height is halved: for 1280x800, (800 - 720) /
// 2 = 40 is both the draw offset and the bar. Scaled, 1440x900 holds an 810-high picture, so the
// bar is (900 - 810) / 2 = 45 while the draw offset stays 0.
TEST(GameUserInit, WindowSizeBarsAndTheFullScreenFlag) {
    struct Case {
        int w, h, scaled, picture_h;
        float offset_y;
        int bar;
    } cases[] = {{1280, 720, 0, 720, 0, 0},
                 {1280, 800, 0, 720, 40, 40},
                 {1280, 1024, 0, 720, 152, 152},
                 {1440, 900, 1, 810, 0, 45}};
    for (const Case& c : cases) {
        // The settings, configuration and bars are globals, so each case clears them first;
        // otherwise a value left by the previous case could satisfy a check.
        std::fill(sys_save, sys_save + SYS_SAVE_SIZE, 0);
        engine_config = {};
        bar_height = bar_width = 0;
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W, c.w);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_H, c.h);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_SCALED, c.scaled);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, c.picture_h);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_FULLSCREEN, 1);
        ASSERT_TRUE(game_user_init());
        EXPECT_STREQ(engine_config.window_title, "ミレルーン  Version 1.29");
        EXPECT_EQ(engine_config.screen_width, c.w);
        EXPECT_EQ(engine_config.view_height, c.h);
        EXPECT_EQ(disp_width, c.w);
        // The virtual width stays 1280 even for the 1440-wide window, unlike disp_width, which
        // follows the window.
        EXPECT_EQ(virtual_width, 1280);
        EXPECT_EQ(engine_config.draw_offset_y, c.offset_y) << c.h;
        EXPECT_EQ(bar_height, c.bar) << c.h;
        EXPECT_EQ(engine_config.windowed, 1);
        EXPECT_EQ(engine_config.services, 3u);
        EXPECT_EQ(engine_config.target_fps, 60);
        // The window always opens windowed: the request moves to the frame loop.
        EXPECT_EQ(fullscreen_delay, 1);
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_FULLSCREEN), 0u);
        EXPECT_EQ(plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_START_W), c.w);
    }
    // The request is a global that outlives the test, so it is cleared for the tests that run
    // after this one.
    fullscreen_delay = 0;
}

TEST(GamePath, WrittenExactlyAndReadByItsExactName) {
    Places places;
    reg_gamepath_write(kGamePathKey, "/games/ミレルーン");
    char out[plat::kPathLimit];
    reg_gamepath_read(kGamePathKey, out);
    EXPECT_STREQ(out, "/games/ミレルーン");

    // The store is a text file with one value per line: key, name, type and data, parted by tabs.
    // OTHER comes first, so a reader that took the first value of the key would return "/wrong".
    // The stream creates no folders and relies on the write above having made "qx"; being a
    // temporary, it is closed before the read.
    std::ofstream(places.dir + "/qx/keystore", std::ios::binary)
        << "Software\\TAVOLINSOFT\\QX\tOTHER\tsz\t/wrong\nSoftware\\TAVOLINSOFT\\QX\tGAMEPATH\tsz\t/right\n";
    reg_gamepath_read(kGamePathKey, out);
    EXPECT_STREQ(out, "/right");
    // The value is found by its exact name only.
    std::ofstream(places.dir + "/qx/keystore", std::ios::binary) << "Software\\TAVOLINSOFT\\QX\tgamepath\tsz\t/x\n";
    // The buffer still holds "/right" here, so the empty result shows that a failed lookup clears
    // it.
    reg_gamepath_read(kGamePathKey, out);
    EXPECT_STREQ(out, "");
    reg_gamepath_read("Software\\Nothing", out);
    EXPECT_STREQ(out, "");
}

TEST(FatalBox, ReturnsWhenItsBoxCannotBeShown) {
    RecordedBoxes boxes(plat::BoxResult::not_shown);
    fatal_box("壊れた");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR in QX.EXE");
    EXPECT_EQ(boxes.boxes[0].icon, plat::BoxIcon::hand);
}

// EXPECT_EXIT runs the block in a child process, so the exit ends that child and not the test run.
// The recorder is created inside the block to be in place there.
TEST(FatalBoxDeathTest, EndsTheProgramWithCodeOne) {
    EXPECT_EXIT(
        {
            RecordedBoxes boxes;
            fatal_box("壊れた");
        },
        ::testing::ExitedWithCode(1), "");
}

// The last case lacks both QX_CG.DAT and QX_VOI.DAT and expects the first of them to be named. The
// third has QX_ADD.DAT but no QX_BASE.DAT, and dat_add_present() still gives 0: its answer covers
// the whole set.
TEST(ArchivePresence, FirstMissingArchiveAndTheAddOnFlag) {
    TempGameFolder g;
    struct Case {
        std::vector<std::string> present;
        int result;
        const char* missing;
    } cases[] = {{{"QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT", "QX_ADD.DAT"}, 1, nullptr},
                 {{"QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT"}, 0, "QX_ADD.DAT"},
                 {{"QX_CG.DAT", "QX_VOI.DAT", "QX_ADD.DAT"}, 0, "QX_BASE.DAT"},
                 {{"QX_BASE.DAT", "QX_ADD.DAT"}, 0, "QX_CG.DAT"}};
    for (const Case& c : cases) {
        // All four are removed first, so the folder holds exactly the files of this case. Removing
        // a file that does not exist is no error.
        for (const char* n : {"QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT", "QX_ADD.DAT"})
            std::filesystem::remove(g.file(n));
        for (const std::string& n : c.present) g.write(n, "");
        EXPECT_EQ(dat_check_files() != 0, c.result != 0);
        EXPECT_EQ(dat_add_present(), c.result);
        EXPECT_EQ(dat_add_missing(), 1 - c.result);
        EXPECT_EQ(dat_plus_flag(), 0);
        if (c.missing)
            EXPECT_STREQ(dat_missing_name(), c.missing);
        else
            EXPECT_EQ(dat_missing_name(), nullptr);
    }
}

// The limit is inclusive: 1024 * 1024 * 1024 = 1073741824 bytes clears the flag, and one byte less
// leaves it at 1.
TEST(ArchivePresence, DummyFileOfOneGibibyteTurnsTheOverlaysOn) {
    TempGameFolder g;
    struct Case {
        uint64_t size;
        int overlay_off;
    } cases[] = {{1073741823u, 1}, {1073741824u, 0}};
    for (const Case& c : cases) {
        g.write("QX_DUMMY.DAT", "");
        std::filesystem::resize_file(g.file("QX_DUMMY.DAT"), c.size); // sparse
        tex_m_overlay_off = 1;
        dat_dummy_check();
        EXPECT_EQ(tex_m_overlay_off, c.overlay_off) << c.size;
    }
    // With no file at all the flag keeps the 1 set just before the call.
    std::filesystem::remove(g.file("QX_DUMMY.DAT"));
    tex_m_overlay_off = 1;
    dat_dummy_check();
    EXPECT_EQ(tex_m_overlay_off, 1);
}

// The key store folder is new and empty, so GAMEPATH reads as an empty string. The sixteen waits
// come to 1920 ms, which the fake clock records.
TEST(WinMain, AnArgumentWithAnEmptyGamePathIsReadEightTimes) {
    Places places;
    TempGameFolder g;
    plat::module_path_override(plat::utf8_to_cp932(g.file("QX")));
    FakeClock clock;
    RecordedBoxes boxes;
    AnsweredDialogs dialogs;
    plat::gpu::refuse_direct3d(true);                 // the start then takes the exit path at once
    EXPECT_EQ(WinMain(nullptr, nullptr, "-x", 1), 1); // the failed start ends with code 1
    // The refusal and the module path are process-wide switches, so both are put back before the
    // checks.
    plat::gpu::refuse_direct3d(false);
    plat::module_path_override("");
    // Eight empty reads, then eight tries to enter the empty folder, 120 ms after each failure.
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>(16, 120));
    ASSERT_EQ(boxes.boxes.size(), 3u); // the device layer's two boxes, then boot's
    EXPECT_EQ(boxes.boxes[2].text, "３Ｄシステムの初期化に失敗");
    EXPECT_EQ(instance_mutex, -1); // the exit path let the lock go
}

} // namespace

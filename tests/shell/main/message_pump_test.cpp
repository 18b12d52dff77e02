// The message pump and the window procedure over a real (headless) window: one message per normal frame, the
// idle wait while inactive, the quit message, the close request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_clock.hpp"
#include "game_window.hpp"
#include "gfx/game3d.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/input/game_input.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/services/engine_services.hpp"

namespace {

struct Pump : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(open_game_window("pump test"));
        EXPECT_EQ(engine_config.window_active, 1); // showing the window activates it
        mouse_wheel_total = 0;
    }
    void TearDown() override {
        close_game_window();
        plat::window_test_hook(nullptr);
    }
    uintptr_t wheel(int delta) { return static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16; }
    FakeClock clock;
};

TEST_F(Pump, OneMessagePerNormalFrameAndSignedWheelTotals) {
    plat::post_message(main_window, plat::kMsgMouseWheel, wheel(120), 0);
    plat::post_message(main_window, plat::kMsgMouseWheel, wheel(240), 0);
    plat::post_message(main_window, plat::kMsgMouseWheel, wheel(-480), 0);
    int totals[] = {120, 360, -120};
    for (int expected : totals) {
        ASSERT_TRUE(PumpMessages(true));
        EXPECT_EQ(mouse_wheel_total, expected);
    }
}

TEST_F(Pump, ActivationMovesAndDoubleClicksReachTheirGlobals) {
    plat::post_message(main_window, plat::kMsgActivateApp, 0, 0);
    ASSERT_TRUE(PumpMessages(true));
    EXPECT_EQ(engine_config.window_active, 0);
    EXPECT_EQ(frame_resync, 0); // the pump's frame clock already took the request of 2
    // The input service takes each double click over in the same pump.
    plat::post_message(main_window, plat::kMsgLButtonDblClk, 0, 0);
    plat::post_message(main_window, plat::kMsgMButtonDblClk, 0, 0);
    ASSERT_TRUE(PumpMessages(true));
    EXPECT_EQ(game_mouse.dblclick[0], 1);
    EXPECT_EQ(game_mouse.dblclick[2], 0);
    ASSERT_TRUE(PumpMessages(true));
    EXPECT_EQ(game_mouse.dblclick[0], 0);
    EXPECT_EQ(game_mouse.dblclick[2], 1);
    EXPECT_EQ(game_mouse.dblclick[1], 0);
}

void activate_on_third(int pumps) {
    if (pumps == 3) plat::post_message(main_window, plat::kMsgActivateApp, 1, 0);
}

TEST_F(Pump, IdlesInFiftyMillisecondStepsUntilActiveAgain) {
    engine_config.window_active = 0;
    plat::window_test_hook(activate_on_third);
    clock.sleeps.clear();
    ASSERT_TRUE(PumpMessages(false));
    EXPECT_EQ(engine_config.window_active, 1);
    ASSERT_GE(clock.sleeps.size(), 2u);
    EXPECT_EQ(clock.sleeps[0], 50u);
    EXPECT_EQ(clock.sleeps[1], 50u);
}

TEST_F(Pump, QuitWhileIdlingEndsWithoutAnotherFrame) {
    engine_config.window_active = 0;
    plat::post_quit_message(0);
    clock.sleeps.clear();
    EXPECT_FALSE(PumpMessages(false));
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(engine_config.window_active, 1);
}

TEST_F(Pump, CloseClearsTheWindowAndEndsTheLoop) {
    plat::Window* w = main_window;
    plat::window_request_close(w); // as the close box does
    EXPECT_FALSE(PumpMessages(true));
    EXPECT_EQ(main_window, nullptr);
    EXPECT_FALSE(plat::window_alive(w));
}

void spin() {
    for (;;) MicroThread::Switch();
}

TEST_F(Pump, CloseIsNotTakenWhileAMicroThreadIsPending) {
    ASSERT_TRUE(MicroThread::Initialize());
    MicroThread::StartMain();
    MicroThread::Create(spin, nullptr);
    plat::send_message(main_window, plat::kMsgClose, 0, 0);
    EXPECT_NE(main_window, nullptr);
    MicroThread::Exit();
    MicroThread::Release();
}

TEST_F(Pump, ScreenSaverIsRefused) {
    EXPECT_EQ(WindowProc(main_window, plat::kMsgSysCommand, plat::kSysCmdScreenSave, 0), 0);
    EXPECT_TRUE(plat::window_alive(main_window));
}

// The window carries the program's icon ICON_QX at the small-icon size: a gold star on a blue shield.
TEST_F(Pump, TheWindowHasTheProgramIcon) {
    int w = 0, h = 0;
    std::vector<uint32_t> icon = plat::window_test_icon(main_window, &w, &h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 16);
    EXPECT_EQ(icon[0], 0u);                   // a transparent corner
    EXPECT_EQ(icon[1 * 16 + 1], 0xFF2846A0u); // the shield
    EXPECT_EQ(icon[5 * 16 + 7], 0xFFFAD23Cu); // the star
}

// With title_stats on, once a second the title shows the statistics line with its figures.
TEST_F(Pump, TheStatisticsLineCarriesItsFigures) {
    engine_config.title_stats = 1;
    frame_statistics = title_statistics;
    frame_clock_start();
    for (int i = 0; i < 62; i++) {
        clock.now_ns += 1000000000LL / 60;
        UpdateFrameTime();
    }
    std::string title = plat::window_test_title(main_window);
    frame_statistics = nullptr;
    engine_config.title_stats = 0;
    EXPECT_EQ(title.rfind("pump test STEP:16 FADE:", 0), 0u) << title;
    for (const char* field : {" FPS:6", " PPS:", " PPF:", " PPF3D:0 ",
                              " Time:", " VRAM:", "MB TEX:", "/1824 SPR:", "/2048 WIN:", "/192 MEM:", "KB FRAMES:"})
        EXPECT_NE(title.find(field), std::string::npos) << field << " in " << title;
}

// The 3D triangles the models draw are counted per frame like the 2D ones.
TEST_F(Pump, TheStatisticsLineCountsTheThreeDimensionalTrianglesOfAFrame) {
    engine_config.title_stats = 1;
    frame_statistics = title_statistics;
    title_statistics(1, 1, 1); // what was counted before this test is left out
    frame_clock_start();
    for (int i = 0; i < 62; i++) {
        Game3D::primitive3DCount += 20; // a skinned bar a frame
        clock.now_ns += 1000000000LL / 60;
        UpdateFrameTime();
    }
    std::string title = plat::window_test_title(main_window);
    frame_statistics = nullptr;
    engine_config.title_stats = 0;
    EXPECT_NE(title.find(" PPF3D:20 "), std::string::npos) << title;
}

} // namespace

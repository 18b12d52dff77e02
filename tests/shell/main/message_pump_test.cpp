// The message pump and the window procedure over a real (headless) window: one message per normal frame, the
// idle wait while inactive, the quit message, the close request.
#include <gtest/gtest.h>

#include <cstring>

#include "fake_clock.hpp"
#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/input/game_input.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/services/engine_services.hpp"

namespace {

struct Pump : ::testing::Test {
    void SetUp() override {
        engine_config = {};
        std::strcpy(engine_config.window_title, "pump test");
        engine_config.screen_width = 320;
        engine_config.screen_height = 180;
        engine_config.windowed = 1;
        engine_config.show_cursor = 1;
        engine_config.perf_frequency = 1000000000;
        ASSERT_TRUE(RegisterWindowClass());
        ASSERT_TRUE(CreateMainWindow());
        EXPECT_EQ(engine_config.window_active, 1); // showing the window activates it
        plat::Msg m;
        while (plat::peek_message(&m)) plat::dispatch_message(m); // whatever the window system said at creation
        mouse_wheel_total = 0;
    }
    void TearDown() override {
        if (plat::window_alive(main_window)) plat::window_destroy(main_window);
        plat::Msg m;
        while (plat::peek_message(&m)) {}
        main_window = game_window = nullptr;
        plat::window_test_hook(nullptr);
        plat::window_class_unregister();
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

} // namespace

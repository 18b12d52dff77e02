// The window's message queue: which events become messages, in what form, and the window's life.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"

namespace {

// What the window procedure was called with, oldest first. Messages that a test only takes off the
// queue do not appear here, because drain() never dispatches; those that do appear were sent
// straight to the procedure or passed to dispatch_message.
std::vector<plat::Msg> seen;

// The message is noted before it is passed on, so any message the default procedure sends while
// handling it lands after it in seen.
intptr_t record(plat::Window* w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    seen.push_back({w, message, wparam, lparam});
    return plat::default_window_proc(w, message, wparam, lparam);
}

struct WindowQueue : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(plat::window_class_register("test", record));
        plat::WindowDesc d;
        d.title = "ミレルーン";
        d.client_width = 320;
        d.client_height = 200;
        w = plat::window_create(d);
        ASSERT_NE(w, nullptr);
        // Creating the window leaves traces both in the queue and in seen. Both are emptied so
        // that tests can count and index from zero.
        drain();
        seen.clear();
    }
    void TearDown() override {
        // A test may already have closed w, as the last one does, so this call has to accept a
        // window that is gone. The drain after it keeps leftover messages from the next test,
        // since peek_message is not tied to one window.
        plat::window_destroy(w);
        drain();
        plat::window_class_unregister();
    }
    // Messages in the order the queue gives them (not dispatched).
    std::vector<plat::Msg> drain() {
        std::vector<plat::Msg> out;
        plat::Msg m;
        while (plat::peek_message(&m)) out.push_back(m);
        return out;
    }
    // Empties the whole queue and drops messages of other kinds, so a second call finds only what
    // was pushed since the first.
    std::vector<plat::Msg> only(uint32_t message) {
        std::vector<plat::Msg> out;
        for (const plat::Msg& m : drain())
            if (m.message == message) out.push_back(m);
        return out;
    }
    plat::Window* w = nullptr;
};

TEST_F(WindowQueue, CreationSendsCreateThenActivation) {
    plat::WindowDesc d;
    d.client_width = d.client_height = 64;
    plat::Window* other = plat::window_create(d);
    ASSERT_NE(other, nullptr);
    // Nothing was peeked or dispatched since SetUp cleared seen, so these messages reached the
    // procedure from within window_create itself.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, plat::kMsgCreate);
    EXPECT_EQ(seen[1].message, plat::kMsgActivateApp);
    EXPECT_EQ(seen[1].wparam, 1u);
    int cw = 0, ch = 0;
    plat::window_client_size(other, &cw, &ch);
    EXPECT_EQ(cw, 64);
    EXPECT_NE(plat::window_native(other), nullptr);
    plat::window_destroy(other);
    // The old pointer is still passed in after the window is destroyed: it must be answered as not
    // alive and without a native window.
    EXPECT_FALSE(plat::window_alive(other));
    EXPECT_EQ(plat::window_native(other), nullptr);
}

TEST_F(WindowQueue, TypedTextBecomesOneCharacterMessagePerShiftJisByte) {
    plat::window_test_push_text(w, "a\xE3\x82\xB2"); // "a" and katakana GE
    plat::window_test_push_enter(w);
    std::vector<plat::Msg> chars = only(plat::kMsgChar);
    // The three UTF-8 bytes E3 82 B2 become the two Shift-JIS bytes 83 51, lead byte first. With
    // "a" before them and Enter as 13 after them, that makes four messages.
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].wparam, uintptr_t{'a'});
    EXPECT_EQ(chars[1].wparam, 0x83u);
    EXPECT_EQ(chars[2].wparam, 0x51u);
    EXPECT_EQ(chars[3].wparam, 13u);
}

TEST_F(WindowQueue, WheelNotchesAreSignedDeltasOf120) {
    plat::window_test_push_wheel(w, 2, false);
    plat::window_test_push_wheel(w, 1, true);
    std::vector<plat::Msg> wheel = only(plat::kMsgMouseWheel);
    ASSERT_EQ(wheel.size(), 2u);
    // The delta is the signed upper half of wparam: 2 notches give 2 * 120 = 240. The second push
    // sets the flag that turns the direction round, so 1 notch gives -120, which without the cast
    // would read as 65416.
    EXPECT_EQ(static_cast<int16_t>(wheel[0].wparam >> 16), 240);
    EXPECT_EQ(static_cast<int16_t>(wheel[1].wparam >> 16), -120);
}

TEST_F(WindowQueue, OnlySecondClicksAreDoubleClicks) {
    // kMsgNone stands for an empty queue. Clicks pair up: counts 2 and 4 each complete a double
    // click, while 3 begins a new pair and sends nothing.
    struct Case {
        int button, clicks;
        uint32_t message;
    } cases[] = {{1, 1, plat::kMsgNone},          {1, 2, plat::kMsgLButtonDblClk}, {3, 2, plat::kMsgRButtonDblClk},
                 {2, 2, plat::kMsgMButtonDblClk}, {1, 3, plat::kMsgNone},          {1, 4, plat::kMsgLButtonDblClk}};
    for (const Case& c : cases) {
        plat::window_test_push_click(w, c.button, c.clicks);
        std::vector<plat::Msg> got = drain();
        if (c.message == plat::kMsgNone) {
            EXPECT_TRUE(got.empty()) << c.button << " " << c.clicks;
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].message, c.message);
        }
    }
}

TEST_F(WindowQueue, ScriptedKeysMovesAndButtonsReachTheInputState) {
    // The input state is not part of the fixture, so keys left from an earlier test are cleared
    // first.
    plat::input_reset();
    EXPECT_FALSE(plat::window_test_push_key(w, "NoSuchKey", true));
    ASSERT_TRUE(plat::window_test_push_key(w, "Return", true));
    plat::window_test_push_motion(w, 100, 50);
    plat::window_test_push_button(w, 1, true);
    // The messages are taken but not dispatched, so the input state must follow the events without
    // help from the window procedure.
    drain();
    EXPECT_EQ(plat::input_vk_state()[0x0D], 0x80); // the return key
    EXPECT_EQ(plat::input_vk_state()[0x01], 0x80); // the left button
    int32_t x = 0, y = 0;
    plat::input_cursor(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    int cx = 0, cy = 0;
    plat::cursor_client_pos(&cx, &cy);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(cy, 50);
    plat::window_test_push_key(w, "Return", false);
    plat::window_test_push_button(w, 1, false);
    drain();
    EXPECT_EQ(plat::input_vk_state()[0x0D], 0);
    EXPECT_EQ(plat::input_vk_state()[0x01], 0);
    plat::window_test_cursor(-1, 0);
}

// A key and a button still down as the window closes never report their release: the next window of the process
// (a game started again) must not read them as held.
TEST_F(WindowQueue, WhatIsHeldAsTheWindowClosesIsNotHeldInTheNext) {
    plat::input_reset();
    ASSERT_TRUE(plat::window_test_push_key(w, "Return", true));
    plat::window_test_push_button(w, 1, true);
    drain();
    // Shows that the key really was held before the close; otherwise the zeros checked at the end
    // would prove nothing.
    ASSERT_EQ(plat::input_vk_state()[0x0D], 0x80);
    plat::window_destroy(w);
    plat::WindowDesc d;
    d.client_width = 320;
    d.client_height = 200;
    // The new window takes the place of w, so TearDown destroys this one. The class registered in
    // SetUp still serves it.
    w = plat::window_create(d);
    ASSERT_NE(w, nullptr);
    drain();
    EXPECT_EQ(plat::input_vk_state()[0x0D], 0); // the return key
    EXPECT_EQ(plat::input_vk_state()[0x01], 0); // the left button
}

TEST_F(WindowQueue, FocusCloseAndTheQuitMessage) {
    plat::window_test_push_focus(w, false);
    plat::window_test_push_focus(w, true);
    std::vector<plat::Msg> act = only(plat::kMsgActivateApp);
    ASSERT_EQ(act.size(), 2u);
    EXPECT_EQ(act[0].wparam, 0u);
    EXPECT_EQ(act[1].wparam, 1u);

    // A maximise by the window system reaches the program as the system command.
    plat::window_test_push_maximize(w);
    std::vector<plat::Msg> sys = only(plat::kMsgSysCommand);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wparam, static_cast<uintptr_t>(plat::kSysCmdMaximize));

    // Posted messages wait behind the queue. The close box is the close system command; passed on to the default
    // procedure it becomes the close message, and that destroys the window.
    plat::post_message(w, plat::kMsgMove, 0, 0);
    plat::window_request_close(w);
    plat::Msg m;
    ASSERT_TRUE(plat::peek_message(&m));
    EXPECT_EQ(m.message, plat::kMsgMove);
    ASSERT_TRUE(plat::peek_message(&m));
    EXPECT_EQ(m.message, plat::kMsgSysCommand);
    EXPECT_EQ(m.wparam, static_cast<uintptr_t>(plat::kSysCmdClose));
    // Leaves the dispatched system command as seen[0], with the messages it leads to after it.
    seen.clear();
    plat::dispatch_message(m);
    EXPECT_FALSE(plat::window_alive(w));
    // Close and destroy are sent inside the one dispatch call, nested in the system command, so
    // the window is already gone when it returns.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].message, plat::kMsgClose);
    EXPECT_EQ(seen[2].message, plat::kMsgDestroy);
    EXPECT_FALSE(plat::post_message(w, plat::kMsgMove, 0, 0)); // nothing reaches a closed window
    // The quit message names no window, so it still arrives after w has closed, with the exit code
    // 3 in wparam.
    plat::post_quit_message(3);
    ASSERT_TRUE(plat::peek_message(&m));
    EXPECT_EQ(m.message, plat::kMsgQuit);
    EXPECT_EQ(m.wparam, 3u);
}

} // namespace

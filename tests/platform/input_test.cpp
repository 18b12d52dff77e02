/*
 * Pushes made-up SDL events through the platform's input layer and checks the key, button and
 * cursor state that comes out, then the key translation tables, and last a virtual joystick from
 * opening to removal. Events change process-wide tables that the tests read back through pointers.
 * That state is shared between tests, so the event tests begin with a reset. Taps depend on where
 * the frame readings fall between press and release, and joystick values on a poll before the
 * read.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input.hpp"
#include "platform/input_events.hpp"
#include "platform/key_tables.hpp"
#include "sdl_events.hpp"
#include "shell/input/key_words.hpp"

namespace {

// One key as SDL reports it, by position (sc) and by the layout's meaning (sym), with the index it
// must set in each state table. The two tables mark a key down differently: 1 by scan code, 0x80
// by virtual key.
struct KeyCase {
    SDL_Scancode sc;
    SDL_Keycode sym;
    uint8_t scan;
    uint8_t vk;
};

TEST(InputEvents, KeysSetTheirScanCodeAndVirtualKeyUntilReleased) {
    // The pairs tell apart keys that are easily confused: both Enter keys share virtual key 0x0D
    // but have scan codes 0x1C and 0x9C, and Up and keypad 8 differ in both, 0xC8 and 0x48 by scan
    // code.
    const KeyCase cases[] = {
        {SDL_SCANCODE_Z, SDLK_z, 0x2C, 0x5A},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x1C, 0x0D},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x9C, 0x0D},
        {SDL_SCANCODE_UP, SDLK_UP, 0xC8, 0x26},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, 0x48, 0x68},
        {SDL_SCANCODE_F12, SDLK_F12, 0x58, 0x7B},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0xC9, 0x21},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x01, 0x1B},
        // A French layout: the key in the Q position means A.
        {SDL_SCANCODE_Q, SDLK_a, 0x10, 0x41},
        // A Japanese layout: the key in the [ position is @, which the keyboard device calls by its character.
        {SDL_SCANCODE_LEFTBRACKET, SDLK_AT, 0x91, 0xC0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.sc);
        plat::input_reset();
        push_key(c.sc, c.sym, true);
        EXPECT_EQ(plat::input_scan_state()[c.scan], 1);
        EXPECT_EQ(plat::input_vk_state()[c.vk], 0x80);
        push_key(c.sc, c.sym, false);
        EXPECT_EQ(plat::input_scan_state()[c.scan], 0);
        EXPECT_EQ(plat::input_vk_state()[c.vk], 0);
    }
}

TEST(InputEvents, EitherModifierHoldsTheSharedCode) {
    plat::input_reset();
    push_key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    push_key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    // Fetched once and read again after later events, so the table has to be updated in place.
    const uint8_t* vk = plat::input_vk_state();
    EXPECT_EQ(vk[0x10], 0x80);
    EXPECT_EQ(vk[0xA1], 0x80);
    EXPECT_EQ(vk[0x11], 0x80);
    EXPECT_EQ(vk[0x12], 0);
    EXPECT_EQ(plat::input_scan_state()[0x36], 1);
    // The left Shift is not down, so the shared code 0x10 clears together with the right one,
    // while Ctrl's 0x11 must stay.
    push_key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
    EXPECT_EQ(vk[0x10], 0);
    EXPECT_EQ(vk[0x11], 0x80);
}

TEST(InputEvents, MouseButtonsAndCursorInClientPixels) {
    plat::input_reset();
    // The origin is subtracted from event positions: y 120 becomes 100 here, and y 25 becomes 5
    // below.
    plat::input_set_client_origin(0, 20);
    push_button(SDL_BUTTON_LEFT, true, 100, 120);
    push_button(SDL_BUTTON_MIDDLE, true, 100, 120);
    const uint8_t* vk = plat::input_vk_state();
    EXPECT_EQ(vk[0x01], 0x80);
    EXPECT_EQ(vk[0x04], 0x80);
    EXPECT_EQ(vk[0x02], 0);
    int32_t x, y;
    plat::input_cursor(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    push_motion(5, 25);
    plat::input_cursor(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    push_button(SDL_BUTTON_LEFT, false, 5, 25);
    EXPECT_EQ(vk[0x01], 0);
    EXPECT_EQ(vk[0x04], 0x80);
    // The origin is shared state too, so it is put back to zero for the tests that follow.
    plat::input_set_client_origin(0, 0);
    plat::input_reset();
}

// A press and its release between two frames' readings (a touchpad tap, a quick click or key) is read as down by
// the next frame and as up by the one after; a press that a frame has read is released at once.
TEST(InputEvents, ATapBetweenTwoFramesIsHeldForTheNextFrameOnly) {
    // The lambdas capture nothing and so convert to a plain function pointer, which lets keys and
    // mouse buttons run through the same steps.
    struct TapCase {
        const char* name;
        void (*press)(bool down);
        uint8_t vk;
        int scan; // -1: a mouse button, no keyboard code
    } cases[] = {
        {"Z", [](bool d) { push_key(SDL_SCANCODE_Z, SDLK_z, d); }, 0x5A, 0x2C},
        {"Enter", [](bool d) { push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, d); }, 0x0D, 0x1C},
        {"left button", [](bool d) { push_button(SDL_BUTTON_LEFT, d, 10, 20); }, 0x01, -1},
        {"right button", [](bool d) { push_button(SDL_BUTTON_RIGHT, d, 10, 20); }, 0x02, -1},
        {"middle button", [](bool d) { push_button(SDL_BUTTON_MIDDLE, d, 10, 20); }, 0x04, -1},
    };
    const uint8_t* vk = plat::input_vk_state();
    const uint8_t* scan = plat::input_scan_state();
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::input_reset();
        // Marks a frame as read first, so that the tap below falls wholly between two readings.
        plat::input_take_frame();
        c.press(true);
        c.press(false);
        plat::input_take_frame(); // the next frame
        EXPECT_EQ(vk[c.vk], 0x80);
        if (c.scan >= 0) {
            EXPECT_EQ(scan[c.scan], 1);
        }
        plat::input_take_frame(); // the one after
        EXPECT_EQ(vk[c.vk], 0);
        if (c.scan >= 0) {
            EXPECT_EQ(scan[c.scan], 0);
        }

        // Held across a reading: up as soon as it is released.
        c.press(true);
        // This reading sees the press, which is why the release below shows at once. The reading
        // after it checks that the press does not come back as a kept tap.
        plat::input_take_frame();
        EXPECT_EQ(vk[c.vk], 0x80);
        c.press(false);
        EXPECT_EQ(vk[c.vk], 0);
        plat::input_take_frame();
        EXPECT_EQ(vk[c.vk], 0);

        // Two taps before one reading are one press; a reset forgets a tap not yet read.
        for (int i = 0; i < 2; i++) c.press(true), c.press(false);
        plat::input_take_frame();
        EXPECT_EQ(vk[c.vk], 0x80);
        // The earlier taps still show as down here and a new one is waiting. The reset has to drop
        // both, or the next reading would give 0x80.
        c.press(true);
        c.press(false);
        plat::input_reset();
        plat::input_take_frame();
        EXPECT_EQ(vk[c.vk], 0);
    }
    // A key's repeat while it is held is no new press: its release after a reading is not kept.
    plat::input_reset();
    push_key(SDL_SCANCODE_X, SDLK_x, true);
    plat::input_take_frame();
    // Filled in by hand because push_key takes no repeat flag. Were the repeat counted as a fresh
    // press, the release below would be kept as a tap and 0x58 would still read 0x80 after the
    // next reading.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = 1;
    e.key.keysym.scancode = SDL_SCANCODE_X;
    e.key.keysym.sym = SDLK_x;
    plat::input_on_event(&e);
    push_key(SDL_SCANCODE_X, SDLK_x, false);
    plat::input_take_frame();
    EXPECT_EQ(vk[0x58], 0);
    plat::input_reset();
}

TEST(InputEvents, LosingTheFocusReleasesEverything) {
    plat::input_reset();
    push_key(SDL_SCANCODE_Z, SDLK_z, true);
    push_button(SDL_BUTTON_RIGHT, true, 0, 0);
    // No release events are pushed, so the focus event alone has to clear the key and the button.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    plat::input_on_event(&e);
    EXPECT_EQ(plat::input_scan_state()[0x2C], 0);
    EXPECT_EQ(plat::input_vk_state()[0x02], 0);
}

// Every key the stored configuration can name reaches the keyboard device's code it translates to.
TEST(KeyTables, EveryConfigurableKeyHasAnSdlKeyBehindIt) {
    // An int counter, since a uint8_t would wrap before reaching 256. Virtual keys that translate
    // to 0 have no scan code and are skipped; any other code must turn up in the table by SDL
    // position or the one by character.
    for (int vk = 0; vk < 256; vk++) {
        uint8_t scan = key_vk_to_scan(static_cast<uint8_t>(vk));
        if (scan == 0) continue;
        bool found = false;
        for (int sc = 0; sc < SDL_NUM_SCANCODES && !found; sc++) found = plat::kScanOfSdl[sc] == scan;
        for (int ch = 0; ch < 128 && !found; ch++) found = plat::kScanOfChar[ch] == scan;
        EXPECT_TRUE(found) << std::hex << "vk " << vk << " scan " << int(scan);
    }
}

TEST(KeyTables, LettersDigitsAndFunctionKeysAreComplete) {
    for (int i = 0; i < 26; i++) {
        EXPECT_EQ(plat::vk_of_key('a' + i, SDL_SCANCODE_A + i), 0x41 + i);
        EXPECT_NE(plat::scan_of_key('a' + i, SDL_SCANCODE_A + i), 0);
    }
    for (int i = 0; i < 12; i++) EXPECT_EQ(plat::vk_of_key(SDLK_F1 + i, SDL_SCANCODE_F1 + i), 0x70 + i);
    // Zero is checked by itself because SDL places its scancode after 9, not before 1.
    EXPECT_EQ(plat::vk_of_key('0', SDL_SCANCODE_0), 0x30);
    EXPECT_EQ(plat::scan_of_key('0', SDL_SCANCODE_0), 0x0B);
    // The scancode 999 lies past SDL_NUM_SCANCODES, so the lookup must check its range before
    // indexing and answer 0 for no key.
    EXPECT_EQ(plat::vk_of_key(0x40000000 | 999, 999), 0); // outside every table
}

// A joystick made by SDL itself, shaped as the game reads joysticks.
class VirtualJoystick : public ::testing::Test {
protected:
    // The joystick layer is started before the device is attached. The device is then opened
    // twice: through the layer under test, and through SDL for a pointer with which the tests move
    // its controls.
    void SetUp() override {
        ASSERT_TRUE(plat::joy_start());
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 8, 1);
        ASSERT_GE(index_, 0) << SDL_GetError();
        handle_ = plat::joy_open(index_);
        ASSERT_GE(handle_, 0);
        joy_ = SDL_JoystickOpen(index_);
    }
    void TearDown() override {
        // Null when SetUp stopped early or when a test has already closed it. GoogleTest runs
        // TearDown even after a fatal failure in SetUp.
        if (joy_) SDL_JoystickClose(joy_);
        plat::joy_close(handle_);
        SDL_JoystickDetachVirtual(index_);
        plat::joy_stop();
    }
    int index_ = -1;
    int handle_ = -1;
    SDL_Joystick* joy_ = nullptr;
};

TEST_F(VirtualJoystick, ReportsItsShapeAndState) {
    plat::JoyInfo info;
    ASSERT_TRUE(plat::joy_info(handle_, &info));
    EXPECT_EQ(info.axes, 6);
    EXPECT_EQ(info.buttons, 8);
    EXPECT_EQ(info.povs, 1);
    for (bool present : info.axis_present) EXPECT_TRUE(present);
    int32_t lo, hi;
    ASSERT_TRUE(plat::joy_axis_range(handle_, 0, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 65535);
    // Axes count from 0, so 6 is the first one past the end.
    EXPECT_FALSE(plat::joy_axis_range(handle_, 6, &lo, &hi));

    // SDL's signed axis values are shifted up by 32768: -32768 reads as 0, an untouched axis at 0
    // as 32768, and 32767 as 65535.
    SDL_JoystickSetVirtualAxis(joy_, 0, -32768);
    SDL_JoystickSetVirtualAxis(joy_, 5, 32767);
    SDL_JoystickSetVirtualButton(joy_, 2, 1);
    // Hat directions come out as hundredths of a degree clockwise from up: left-down is 225
    // degrees, thus 22500. The second hat does not exist and reads as all ones.
    SDL_JoystickSetVirtualHat(joy_, 0, SDL_HAT_LEFTDOWN);
    // Virtual values take effect only when SDL next updates its joysticks, so the poll has to
    // stand between setting and reading.
    plat::joy_poll();
    plat::JoyState s;
    ASSERT_TRUE(plat::joy_read(handle_, &s));
    EXPECT_EQ(s.axis[0], 0);
    EXPECT_EQ(s.axis[1], 32768);
    EXPECT_EQ(s.axis[5], 65535);
    EXPECT_EQ(s.button[2], 0x80);
    EXPECT_EQ(s.button[1], 0);
    EXPECT_EQ(s.pov[0], 22500u);
    EXPECT_EQ(s.pov[1], 0xFFFFFFFFu);
}

TEST_F(VirtualJoystick, AReadFailsOnceTheDeviceIsGone) {
    SDL_JoystickClose(joy_);
    // Cleared so that TearDown does not close it a second time. The layer's own handle stays open,
    // and it is the read through that handle which must fail after the poll.
    joy_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    plat::joy_poll();
    plat::JoyState s;
    EXPECT_FALSE(plat::joy_read(handle_, &s));
}

TEST(Joystick, ARefusedStartMeansNoJoysticks) {
    plat::joy_refuse_start_for_test(true);
    EXPECT_FALSE(plat::joy_start());
    EXPECT_EQ(plat::joy_count(), 0);
    EXPECT_EQ(plat::joy_open(0), -1);
    // The refusal is a lasting switch, and left on it would make later joy_start calls fail. The
    // checks above are EXPECTs, which do not return early, so this line is reached even if one
    // fails.
    plat::joy_refuse_start_for_test(false);
}

} // namespace

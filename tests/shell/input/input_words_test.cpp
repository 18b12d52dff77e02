// The input service and the key words, driven by SDL events pushed through the platform layer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "platform/input.hpp"
#include "platform/input_events.hpp"
#include "recorded_boxes.hpp"
#include "sdl_events.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/game_input.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

// One frame as the loop runs it: the pump reads the devices, then the key words are built.
void frame() {
    GameInput::UpdateKeyboard();
    GameInput::UpdatePads();
    key_update();
}

class InputWords : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        plat::wr_u8(sys_save, OFF_SYS_SAVE_PAD_OFF, 1);
        engine_config.window_active = 1;
        bar_width = bar_height = 0;
        mouse_wheel_total = 0;
        plat::input_reset();
        push_motion(0, 0);
        plat::joy_refuse_start_for_test(true); // no joysticks unless a test attaches one
        ASSERT_TRUE(GameInput::Initialize());
        key_map_init();
    }
    void TearDown() override {
        GameInput::Release();
        plat::joy_refuse_start_for_test(false);
        plat::input_reset();
        engine_config.window_active = 0;
    }
};

struct HeldCase {
    const char* name;
    void (*press)(bool down);
    uint32_t bit;
    bool hold_from_first; // the mouse word holds from the first frame, pad words from the second
    std::set<int> rep_frames;
};

TEST_F(InputWords, AKeyHeldFor45FramesTriggersOnceAndRepeatsOnSchedule) {
    const HeldCase cases[] = {
        // A button: its first hold frame, then after the 30-frame delay every 3 frames.
        {"Z", [](bool d) { push_key(SDL_SCANCODE_Z, SDLK_z, d); }, 0x10000, false, {2, 35, 38, 41, 44}},
        // A direction: delay 20.
        {"Up",
         [](bool d) { push_key(SDL_SCANCODE_UP, SDLK_UP, d); },
         KEY_UP,
         false,
         {2, 23, 26, 29, 32, 35, 38, 41, 44}},
        // The keypad's directions are pad bits of their own, which keep the default delay of 30.
        {"keypad 4", [](bool d) { push_key(SDL_SCANCODE_KP_4, SDLK_KP_4, d); }, KEY_LEFT, false, {2, 35, 38, 41, 44}},
        // The mouse word: the first frame, 11 frames later, then every 4.
        {"left button",
         [](bool d) { push_button(SDL_BUTTON_LEFT, d); },
         KEY_LBUTTON,
         true,
         {1, 12, 16, 20, 24, 28, 32, 36, 40, 44}},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame();
        c.press(true);
        for (int f = 1; f <= 45; f++) {
            frame();
            EXPECT_EQ((key_trg & c.bit) != 0, f == 1) << "frame " << f;
            EXPECT_EQ((key_rep & c.bit) != 0, c.rep_frames.count(f) == 1) << "frame " << f;
            EXPECT_EQ((key_hold & c.bit) != 0, c.hold_from_first || f >= 2) << "frame " << f;
        }
        c.press(false);
        frame();
        frame();
        EXPECT_EQ(key_hold & c.bit, 0u);
    }
}

struct ConfigCase {
    const char* name;
    int pad_set;
    uint8_t pad[8];
    int kbd_set;
    uint8_t kbd[16];
    SDL_Scancode sc;
    SDL_Keycode sym;
    uint32_t word;
};

TEST_F(InputWords, ConfiguredKeysReplaceTheDefaults) {
    const uint8_t kDefaults[16] = {0x5A, 0x58, 0x43, 0x56, 0x46, 0x47, 0x48, 0x4A,
                                   0x21, 0x22, 0x51, 0x57, 0x45, 0x41, 0x53, 0x44};
    auto with = [&](int i, uint8_t vk) {
        std::array<uint8_t, 16> k;
        std::memcpy(k.data(), kDefaults, 16);
        k[static_cast<size_t>(i)] = vk;
        return k;
    };
    const auto a_first = with(0, 0x41);
    const ConfigCase cases[] = {
        {"default Z", 0, {}, 0, {}, SDL_SCANCODE_Z, SDLK_z, 0x10000},
        {"default F is function 4", 0, {}, 0, {}, SDL_SCANCODE_F, SDLK_f, 0x100000},
        {"A configured for function 0", 0, {}, 1, {}, SDL_SCANCODE_A, SDLK_a, 0x10000},
        {"Z no longer acts", 0, {}, 1, {}, SDL_SCANCODE_Z, SDLK_z, 0},
        {"function 5 moved to pad bit 4", 1, {9, 5, 6, 7, 8, 4, 10, 11}, 0, {}, SDL_SCANCODE_G, SDLK_g, 0x200000},
        {"function 0 moved to pad bit 9", 1, {9, 5, 6, 7, 8, 4, 10, 11}, 0, {}, SDL_SCANCODE_Z, SDLK_z, 0x10000},
        // A damaged file naming a bit outside the buttons falls back to the default bit.
        {"damaged pad bit", 1, {200, 5, 6, 7, 8, 9, 10, 11}, 0, {}, SDL_SCANCODE_Z, SDLK_z, 0x10000},
    };
    for (ConfigCase c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kbd_set) std::memcpy(c.kbd, a_first.data(), 16);
        plat::wr_u8(sys_save, OFF_SYS_SAVE_KEY_PAD_SET, static_cast<uint8_t>(c.pad_set));
        plat::wr_u8(sys_save, OFF_SYS_SAVE_KEY_KBD_SET, static_cast<uint8_t>(c.kbd_set));
        std::memcpy(sys_save + OFF_SYS_SAVE_KEY_PAD, c.pad, 8);
        std::memcpy(sys_save + OFF_SYS_SAVE_KEY_KBD, c.kbd, 16);
        key_map_init();
        frame();
        push_key(c.sc, c.sym, true);
        frame();
        EXPECT_EQ(key_trg & 0xFF0000, c.word);
        push_key(c.sc, c.sym, false);
        frame();
    }
}

TEST_F(InputWords, FunctionWordFollowsTheConfiguredKeys) {
    frame();
    push_key(SDL_SCANCODE_F1, SDLK_F1, true);
    push_key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, true);
    frame();
    EXPECT_EQ(key_fn, KEY_FN_F1 | 0x1);
    EXPECT_EQ(key_fn_trg, KEY_FN_F1 | 0x1);
    frame();
    EXPECT_EQ(key_fn_trg, 0u);
    EXPECT_EQ(key_fn, KEY_FN_F1 | 0x1);
    push_key(SDL_SCANCODE_F1, SDLK_F1, false);
    push_key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, false);

    uint8_t kbd[16] = {0x5A,         0x58, 0x43, 0x56, 0x46, 0x47, 0x48, 0x4A,
                       0x4B /* K */, 0x22, 0x51, 0x57, 0x45, 0x41, 0x53, 0x44};
    std::memcpy(sys_save + OFF_SYS_SAVE_KEY_KBD, kbd, 16);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_KEY_KBD_SET, 1);
    frame();
    push_key(SDL_SCANCODE_K, SDLK_k, true);
    frame();
    EXPECT_EQ(key_fn, 0x1u);
    push_key(SDL_SCANCODE_K, SDLK_k, false);
}

// A click or key pressed and released between two frames triggers once on the next frame, as a press held for one
// frame does, and is released on the frame after.
TEST_F(InputWords, APressAndReleaseBetweenFramesTriggersOnTheNextFrame) {
    const struct {
        const char* name;
        void (*press)(bool down);
        uint32_t bit;
    } cases[] = {
        {"left button", [](bool d) { push_button(SDL_BUTTON_LEFT, d); }, KEY_LBUTTON},
        {"right button", [](bool d) { push_button(SDL_BUTTON_RIGHT, d); }, KEY_RBUTTON},
        {"Z", [](bool d) { push_key(SDL_SCANCODE_Z, SDLK_z, d); }, 0x10000},
        {"Enter", [](bool d) { push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, d); }, KEY_ENTER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame();
        frame();
        c.press(true);
        c.press(false);
        frame();
        EXPECT_EQ(key_trg & c.bit, c.bit);
        EXPECT_EQ(key_rep & c.bit, c.bit & (KEY_LBUTTON | KEY_RBUTTON)); // the mouse word repeats on its first frame
        frame();
        EXPECT_EQ(key_trg & c.bit, 0u);
        EXPECT_EQ(key_hold & c.bit, 0u);
        frame();
        EXPECT_EQ(key_trg & c.bit, 0u);
    }
    // The function word likewise.
    push_key(SDL_SCANCODE_F3, SDLK_F3, true);
    push_key(SDL_SCANCODE_F3, SDLK_F3, false);
    frame();
    EXPECT_EQ(key_fn_trg, KEY_FN_F1 << 2);
    frame();
    EXPECT_EQ(key_fn, 0u);
}

// The scene runs a frame or two after the window lost the focus without new key words: what triggered in the
// last active frame must not trigger again.
TEST_F(InputWords, InactiveFramesDoNotReplayTheLastTrigger) {
    frame();
    push_key(SDL_SCANCODE_Z, SDLK_z, true);
    push_key(SDL_SCANCODE_F2, SDLK_F2, true);
    push_button(SDL_BUTTON_LEFT, true);
    frame();
    ASSERT_NE(key_trg & 0x10200, 0u);
    ASSERT_NE(key_fn_trg, 0u);
    engine_config.window_active = 0;
    for (int f = 0; f < 3; f++) {
        frame();
        EXPECT_EQ(key_trg, 0u);
        EXPECT_EQ(key_rep, 0u);
        EXPECT_EQ(key_fn_trg, 0u);
        EXPECT_EQ(key_fn_rep, 0u);
        EXPECT_NE(key_hold & KEY_LBUTTON, 0u); // held words keep their last value
    }
    engine_config.window_active = 1;
    frame();
    EXPECT_EQ(key_trg & 0x10200, 0u); // still held: nothing new
}

TEST_F(InputWords, LearningTakesTheFirstKeyButNeverEnter) {
    frame();
    key_kbd_learn_state = 1;
    push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    push_button(SDL_BUTTON_LEFT, true); // a mouse button has no keyboard code either
    frame();
    EXPECT_EQ(key_kbd_learn_state, 1);
    push_key(SDL_SCANCODE_X, SDLK_x, true);
    push_key(SDL_SCANCODE_C, SDLK_c, true);
    frame();
    EXPECT_EQ(key_kbd_learn_state, 2);
    EXPECT_EQ(key_kbd_learned, 0x43); // C comes before X in code order

    key_pad_learn_state = 1;
    push_key(SDL_SCANCODE_V, SDLK_v, true); // pad bit 7
    frame();
    EXPECT_EQ(key_pad_learn_state, 2);
    EXPECT_EQ(key_pad_learned, 7);
}

TEST_F(InputWords, KeyboardModeFollowsTheLastDeviceUsed) {
    frame();
    key_kbd_mode = 1;
    push_motion(50, 60);
    frame();
    EXPECT_EQ(key_kbd_mode, 0);
    frame();
    EXPECT_EQ(key_kbd_mode, 0); // nothing pressed: kept
    push_key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    frame();
    EXPECT_EQ(key_kbd_mode, 0); // a pad bit is held from its second frame
    frame();
    EXPECT_EQ(key_kbd_mode, 1);
    push_key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
    frame();
    EXPECT_EQ(key_kbd_mode, 1);
}

struct MouseCase {
    const char* name;
    int32_t scaled, kind, window_w, picture_w, picture_h, bar_w, bar_h;
    int cx, cy;
    int32_t x, y;
};

TEST_F(InputWords, CursorBecomesLogicalScreenPixels) {
    const MouseCase cases[] = {
        {"unscaled with bars", 0, 1, 1280, 1280, 720, 0, 40, 300, 140, 300, 100},
        {"scaled 1440 x 900", 1, 2, 1440, 1440, 810, 0, 45, 720, 450, 640, 360},
        {"small window", 1, 3, 1280, 640, 360, 0, 0, 320, 180, 640, 360},
        // A display block left empty by an old system file must not divide by zero.
        {"empty display block", 1, 2, 0, 0, 0, 0, 0, 100, 100, 100, 100},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::wr_i32(sys_save, OFF_SYS_SAVE_DISP_SCALED, c.scaled);
        plat::wr_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND, c.kind);
        plat::wr_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W, c.window_w);
        plat::wr_i32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W, c.picture_w);
        plat::wr_i32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H, c.picture_h);
        bar_width = c.bar_w;
        bar_height = c.bar_h;
        push_motion(c.cx, c.cy);
        frame();
        EXPECT_EQ(mouse_x, c.x);
        EXPECT_EQ(mouse_y, c.y);
        EXPECT_EQ(mouse_wx, c.cx - c.bar_w);
        EXPECT_EQ(mouse_wy, c.cy - c.bar_h);
        EXPECT_NE(key_hold & KEY_MOUSE_MOVE, 0u);
    }
}

TEST_F(InputWords, ModifiersAndTheWheelJoinTheMouseWord) {
    frame();
    push_key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    push_key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    mouse_wheel_total += 240;
    frame();
    EXPECT_EQ(key_trg & (KEY_CTRL | KEY_SHIFT | KEY_WHEEL_UP), KEY_CTRL | KEY_SHIFT | KEY_WHEEL_UP);
    EXPECT_EQ(mouse_wheel_delta, 240);
    mouse_wheel_total -= 120;
    frame();
    EXPECT_NE(key_hold & KEY_WHEEL_DOWN, 0u);
    EXPECT_EQ(mouse_wheel, mouse_wheel_total);
    push_key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    push_key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
}

// The log's "first line of the run" lasts for the whole process, so the trace is written by a child process.
TEST_F(InputWords, InputTraceWritesTheSixWordsWhileTheLogIsOn) {
    TempGameFolder folder;
    EXPECT_EXIT(
        {
            plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
            plat::wr_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE, 99);
            frame();
            push_key(SDL_SCANCODE_Z, SDLK_z, true);
            frame();
            plat::wr_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE, 0);
            frame();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    auto bytes = folder.read("LOG.TXT");
    std::string log(bytes.begin(), bytes.end());
    EXPECT_EQ(log, "00000000 00000000 00000000: 00000000 00000000 00000000\n"
                   "00000000 00010000 00000000: 00000000 00000000 00000000\n");
}

TEST_F(InputWords, WithoutAJoystickServiceTheKeyboardStillDrivesRecordZero) {
    RecordedBoxes boxes;
    GameInput::Release();
    ASSERT_TRUE(GameInput::Initialize()); // the service was refused in SetUp
    key_map_init();
    EXPECT_EQ(pad_found, 0);
    EXPECT_TRUE(boxes.boxes.empty());
    frame();
    push_key(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    frame();
    EXPECT_EQ(key_trg & 0xF, KEY_DOWN);
}

// A joystick made by SDL, attached before the service starts.
class JoystickWords : public InputWords {
protected:
    void SetUp() override {
        plat::joy_refuse_start_for_test(false);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 8, 1);
        ASSERT_GE(index_, 0);
        joy_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joy_, nullptr);
        for (int a = 0; a < 6; a++) axis(a, 0); // a controller's triggers start fully out
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        mouse_wheel_total = 0;
        engine_config.window_active = 1;
        plat::input_reset();
        push_motion(0, 0);
        ASSERT_TRUE(GameInput::Initialize());
        key_map_init();
        ASSERT_EQ(pad_found, 1);
    }
    void TearDown() override {
        GameInput::Release();
        if (joy_) SDL_JoystickClose(joy_);
        SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        engine_config.window_active = 0;
    }
    void axis(int a, int v) { SDL_JoystickSetVirtualAxis(joy_, a, static_cast<Sint16>(v)); }
    int index_ = -1;
    SDL_Joystick* joy_ = nullptr;
};

TEST_F(JoystickWords, FullLeftSetsLeftOnlyWhileControllersAreOn) {
    for (uint8_t pad_off : {0, 1}) {
        SCOPED_TRACE(pad_off);
        plat::wr_u8(sys_save, OFF_SYS_SAVE_PAD_OFF, pad_off);
        axis(0, 0);
        frame();
        frame();
        axis(0, -32768);
        frame();
        EXPECT_EQ((key_trg & KEY_LEFT) != 0, pad_off == 0);
        EXPECT_EQ((pad_table[0].cur >> 46) & 1, pad_off == 0 ? 1u : 0u);
        axis(0, 0);
        frame();
    }
}

TEST_F(JoystickWords, ButtonsAndTheHatFollowTheMaps) {
    SDL_JoystickSetVirtualButton(joy_, 1, 1); // logical button 1: function 1
    SDL_JoystickSetVirtualHat(joy_, 0, SDL_HAT_RIGHTUP);
    frame();
    EXPECT_EQ(key_trg & (0x20000 | 0xF), 0x20000u | KEY_UP | KEY_RIGHT);
    EXPECT_EQ(pad_table[0].state.pov[0], 45u);
    EXPECT_EQ(pad_table[0].state.button[1], 1);
}

TEST_F(JoystickWords, AnAxisWithNoRangeReadsCentred) {
    pad_table[0].axis_half[0] = 0;
    axis(0, -32768);
    frame();
    EXPECT_EQ(pad_table[0].state.axis[0], 0);
    EXPECT_EQ(key_hold & KEY_LEFT, 0u);
    EXPECT_EQ(pad_table[0].raw_axis[0], 0);
}

TEST_F(JoystickWords, DeadZoneAndThreshold) {
    // A calibration that makes the normalised value the SDL value minus one.
    pad_table[0].axis_centre[0] = 32769;
    pad_table[0].axis_half[0] = 65535;
    const struct {
        int sdl;
        int32_t value;
        bool left;
    } cases[] = {{3276, 0, false},      {3277, 3276, false},     {-3274, 0, false},
                 {-3275, -3276, false}, {-32767, -32768, false}, {-32768, -32769, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdl);
        axis(0, c.sdl);
        frame();
        EXPECT_EQ(pad_table[0].state.axis[0], c.value);
        EXPECT_EQ((pad_table[0].cur >> 2) & 1, c.left ? 1u : 0u);
    }
}

TEST_F(JoystickWords, SecondStickChoosesItsAxes) {
    const struct {
        const char* name;
        int axis_index;
        int value;
        uint32_t bit;
    } cases[] = {
        {"Ry up", 4, -32768, KEY_STICK2_UP},
        {"Rx right", 3, 32767, KEY_STICK2_RIGHT},
        {"Rz down (takes over Rx and Ry)", 5, 32767, KEY_STICK2_DOWN},
        {"Z left while Rz is centred", 2, -32768, KEY_STICK2_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        axis(c.axis_index, c.value);
        frame();
        EXPECT_EQ(key_hold & 0xF0000000u, 0u);
        frame();
        EXPECT_EQ(key_hold & 0xF0000000u, c.bit);
        axis(c.axis_index, 0);
        frame();
        frame();
    }
}

// The enumeration callbacks by their names: the controller callback ends the enumeration at the limit, the axis
// callback takes the axis's range or gives up on an axis that cannot say.
TEST_F(JoystickWords, TheEnumerationCallbacks) {
    EXPECT_EQ(pad_limit, 1);
    EXPECT_FALSE(GameInput::EnumJoystick(0)); // the one controller is set up already
    EXPECT_EQ(pad_found, 1);
    PAD_RECORD r{};
    int handle = pad_table[0].device - 1;
    ASSERT_TRUE(GameInput::LogAxes(r, handle, 1));
    EXPECT_EQ(r.has_y, 1);
    EXPECT_EQ(r.axis_centre[1], 32767);
    EXPECT_EQ(r.axis_half[1], 32768);
    EXPECT_FALSE(GameInput::LogAxes(r, handle + 5, 1)); // no such device
}

TEST_F(JoystickWords, AFailedReadClearsEveryRecord) {
    SDL_JoystickSetVirtualButton(joy_, 0, 1);
    frame();
    ASSERT_EQ(pad_table[0].state.button[0], 1);
    SDL_JoystickClose(joy_);
    joy_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
    frame();
    for (int i = 0; i < kPadRecords; i++) {
        EXPECT_EQ(pad_table[i].state.button[0], 0);
        EXPECT_EQ(pad_table[i].state.pov[0], 0xFFFFFFFFu);
    }
}

} // namespace

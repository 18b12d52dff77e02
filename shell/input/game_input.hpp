// The engine's input service: the keyboard as a device of 256 scan codes, up to sixteen joysticks and the mouse,
// read once per frame. Each joystick (and the keyboard acting as one) becomes a PAD_RECORD of 64-bit words with
// trigger, release, hold and repeat; the game's key words are made from record 0.
#pragma once
#include <cstdint>

#include "platform/input.hpp"

constexpr int kPadRecords = 16;
constexpr int kPadBits = 52;

// Pad word bits.
constexpr int kPadUp = 0, kPadDown = 1, kPadLeft = 2, kPadRight = 3;
constexpr int kPadButton0 = 4;   // logical buttons 0..23 are bits 4..27
constexpr int kPadStick1Up = 44; // 44..47 first stick up, down, left, right
constexpr int kPadStick2Up = 48; // 48..51 second stick up, down, left, right

struct PAD_RECORD {
    plat::JoyState state;   // normalised after each read
    int32_t axis_centre[6]; // X, Y, Z, Rx, Ry, Rz
    int32_t axis_half[6];
    int32_t device; // joystick handle + 1; 0 = no device
    uint64_t mask_off;
    uint64_t trg, rel, hold, rep;
    uint64_t spare[4];
    uint64_t cur, prev;
    int32_t rep_count[kPadBits];
    int32_t button_map[24]; // joystick button of logical buttons 0..23
    int32_t key_map[28];    // scan code that sets bits 0..27
    int32_t raw_axis[6];
    int32_t rep_delay[kPadBits]; // 0 with rep_interval 0: the defaults
    int32_t rep_interval[kPadBits];
    uint8_t has_x, has_y, has_z, has_rx, has_ry, has_rz, has_slider, has_button, has_key, has_pov, has_other;
    uint8_t use_pov, must_poll, force_feedback;
};

struct MOUSE_RECORD {
    int32_t x, y; // client pixels
    int32_t wheel;
    int32_t move_x, move_y;
    uint8_t left, right, middle; // 1 = down
    uint8_t dblclick[3];         // left, right, middle, taken over from the window procedure
    uint8_t edge[3];             // 0 up, 1 just released, 2 just pressed, 3 held
};

extern PAD_RECORD* pad_table;     // kPadRecords records while the service runs
extern int32_t pad_limit;         // joystick positions the system reports, at most 16
extern int32_t pad_found;         // joysticks set up
extern int32_t pad_process_count; // records that UpdatePads processes
extern int32_t pad_repeat_delay;  // default repeat delay and interval, in frames
extern int32_t pad_repeat_interval;
extern uint8_t pad_kbd_enable; // the keyboard acts as a controller
extern uint8_t kbd_state[256]; // one byte per scan code, 1 = down
extern MOUSE_RECORD game_mouse;
// What the window procedure collects for the mouse record.
extern int32_t mouse_wheel_total;
extern uint8_t mouse_dblclick[3]; // left, right, middle

class GameInput {
public:
    static bool Initialize();
    static void Release();
    // Per frame, first: joysticks, keyboard, mouse (a tap quicker than a frame reads as held for this one).
    static void UpdateKeyboard();
    // Per frame, second: the pad words.
    static void UpdatePads();

    static void PollJoysticks();
    static void UpdateKeyboardDevice();
    static void UpdateMouse();
    // The enumeration callbacks of the controllers and of their axes (see game_input.cpp).
    static bool EnumJoystick(int index);
    static bool LogAxes(PAD_RECORD& record, int handle, int axis);
};

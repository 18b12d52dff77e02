// The words every screen tests: built once per active frame from pad record 0 (a joystick together with the
// keyboard acting as one), the mouse, the modifier keys and the function keys.
#pragma once
#include <cstdint>

// Bits shared by key_trg, key_hold and key_rep.
constexpr uint32_t KEY_UP = 0x1, KEY_DOWN = 0x2, KEY_LEFT = 0x4, KEY_RIGHT = 0x8;
constexpr uint32_t KEY_WHEEL_UP = 0x10, KEY_WHEEL_DOWN = 0x20, KEY_MBUTTON = 0x40, KEY_ALT = 0x80;
constexpr uint32_t KEY_MOUSE_MOVE = 0x100, KEY_LBUTTON = 0x200, KEY_RBUTTON = 0x400;
constexpr uint32_t KEY_ESC = 0x800, KEY_ENTER = 0x1000, KEY_TAB = 0x2000, KEY_CTRL = 0x4000, KEY_SHIFT = 0x8000;
constexpr uint32_t KEY_FUNC0 = 0x10000; // button functions 0..7: KEY_FUNC0 << i
constexpr uint32_t KEY_STICK2_UP = 0x10000000, KEY_STICK2_DOWN = 0x20000000;
constexpr uint32_t KEY_STICK2_LEFT = 0x40000000, KEY_STICK2_RIGHT = 0x80000000;
constexpr uint32_t KEY_CONFIRM = 0x11200; // function 0, Enter, left button
constexpr uint32_t KEY_CANCEL = 0x20C00;  // function 1, Esc, right button

// Function-word bits: the configurable keys 8..15, then F1..F12 from 0x100000 up.
constexpr uint32_t KEY_FN_F1 = 0x100000;

extern uint32_t key_trg, key_hold, key_rep;
extern uint32_t key_fn, key_fn_trg, key_fn_rep;
extern int32_t mouse_x, mouse_y;   // logical screen pixels
extern int32_t mouse_wx, mouse_wy; // window pixels from the picture's top-left corner
extern int32_t mouse_wheel, mouse_wheel_delta;
extern int32_t key_kbd_mode; // 1 while keys or a controller are used, 0 while the mouse is

// Learning of a new assignment for the configuration screens: state 0 off, 1 waiting, 2 done.
extern int32_t key_pad_learn_state, key_pad_learned; // a pad bit 4..19
extern int32_t key_kbd_learn_state, key_kbd_learned; // a virtual-key code
// Starts learning a pad button or a keyboard key: the input layer fills in the first one pressed.
void key_pad_learn_start();
void key_kbd_learn_start();

void key_map_init();
void key_map_apply();
// Per frame. While the window is inactive the words keep their last state but nothing triggers.
void key_update();

// The keyboard device's scan code of a virtual-key code; 0 for a code the keyboard device has no key for.
uint8_t key_vk_to_scan(uint8_t vk);

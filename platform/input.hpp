// The keyboard, mouse and joystick state the game reads, kept from the window's events (input_events.hpp).
// Keys are seen two ways: by scan code (the position of the key, 256 codes of the keyboard device) and by
// virtual-key code (the meaning of the key in the current layout, as the key configuration stores it).
#pragma once
#include <cstdint>

namespace plat {

// 256 bytes, one per scan code: 1 = down.
const uint8_t* input_scan_state();
// 256 bytes, one per virtual-key code: 0x80 = down. Codes 0x01, 0x02, 0x04, 0x05, 0x06 are the mouse buttons
// (left, right, middle, fourth, fifth); 0x10, 0x11, 0x12 are either Shift, Ctrl, Alt.
const uint8_t* input_vk_state();
// The cursor in client pixels (the window's picture area, whatever the window layer draws around it).
void input_cursor(int32_t* x, int32_t* y);
// Where the client area starts inside the window, set by the window layer (a menu strip above the picture).
void input_set_client_origin(int32_t x, int32_t y);
// Starts a frame's reading, once a frame before the state is read. A key or button pressed and released again since
// the last reading (a tap quicker than a frame) reads as down from now until the next reading, so that the frame
// sees the press; keys and buttons still down, or released after a reading saw them, read as they are.
void input_take_frame();
// Forgets every key and button (the window lost the keyboard, or a test starts afresh).
void input_reset();

// Joysticks, read through one fixed record per device: six axes X, Y, Z, Rx, Ry, Rz, two sliders, four hats
// in hundredths of a degree (0xFFFFFFFF centred) and 48 buttons (0x80 = down).
constexpr int kJoyLimit = 16;
constexpr int kJoyButtons = 48;
struct JoyState {
    int32_t axis[6];
    int32_t axis_velocity[6];
    int32_t axis_acceleration[6];
    int32_t axis_force[6];
    int32_t slider[2];
    uint32_t pov[4];
    uint8_t button[kJoyButtons];
};
static_assert(sizeof(JoyState) == 168);

struct JoyInfo {
    char name[260];  // CP932
    int32_t axes;    // axes reported, sliders included
    int32_t buttons; // at most 48 are read
    int32_t povs;    // at most 4 are read
    bool axis_present[6];
    int32_t sliders;
    bool force_feedback;
    bool polled;
};

// Starts the joystick service; false when it cannot start (then there are no joysticks).
bool joy_start();
void joy_stop();
// Joysticks attached now (0 when the service is not started).
int joy_count();
// Opens the index-th attached joystick: a handle (0 and up), or -1.
int joy_open(int index);
void joy_close(int handle);
bool joy_info(int handle, JoyInfo* info);
// The range an axis reports (0..65535 for every axis); false when the axis cannot say.
bool joy_axis_range(int handle, int axis, int32_t* minimum, int32_t* maximum);
// Brings every open joystick's state up to date (the devices that must be polled).
void joy_poll();
// The current state; false (and the record left alone) when the device is gone.
bool joy_read(int handle, JoyState* state);

// Test seam: makes the next joy_start fail as a machine without a joystick service would.
void joy_refuse_start_for_test(bool refuse);

} // namespace plat

// Joysticks through SDL's joystick API (not its controller mapping): SDL axes 0-5 are X, Y, Z, Rx, Ry, Rz, axes
// 6 and 7 the two sliders; hats become angles in hundredths of a degree. SDL's -32768..32767 is reported as
// 0..65535.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/input.hpp"
#include "platform/sys.hpp"
#include "platform/text.hpp"

namespace plat {
namespace {

// True between a successful joy_start and the next joy_stop; the rest of the service tests it
// before it counts, opens or polls devices.
bool started = false;
bool refuse_start = false;
// A handle is an index into this array, and null marks a free slot. The pointers are held here
// until joy_close gives them back to SDL.
SDL_Joystick* open_joys[kJoyLimit];

// An out-of-range handle and a free slot both give null, so callers need a single test.
SDL_Joystick* joy_of(int handle) {
    if (handle < 0 || handle >= kJoyLimit) return nullptr;
    return open_joys[handle];
}

// Shifts the signed range up by 32768: -32768 becomes 0, a centred 0 becomes 32768 and 32767
// becomes 65535.
int32_t axis_value(SDL_Joystick* j, int axis) {
    return static_cast<int32_t>(SDL_JoystickGetAxis(j, axis)) + 32768;
}

// Angles run clockwise from up, 4500 for each eighth of a turn. The centred hat, and any
// combination without a direction, takes the default.
uint32_t hat_angle(uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFFu;
    }
}

} // namespace

bool joy_start() {
    if (started) return true;
    if (refuse_start) return false;
    AllProcessors wide; // a device watcher thread may start here
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    started = true;
    return true;
}

void joy_stop() {
    if (!started) return;
    // Devices are closed while the subsystem still runs; closed slots are skipped by joy_close.
    for (int h = 0; h < kJoyLimit; h++) joy_close(h);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    started = false;
}

int joy_count() {
    if (!started) return 0;
    int n = SDL_NumJoysticks();
    return n < 0 ? 0 : n;
}

int joy_open(int index) {
    if (!started) return -1;
    // Takes the lowest free slot and tries SDL once; a failed open leaves the slot null, so it
    // stays free.
    for (int h = 0; h < kJoyLimit; h++) {
        if (open_joys[h]) continue;
        open_joys[h] = SDL_JoystickOpen(index);
        return open_joys[h] ? h : -1;
    }
    return -1;
}

void joy_close(int handle) {
    SDL_Joystick* j = joy_of(handle);
    if (!j) return;
    SDL_JoystickClose(j);
    open_joys[handle] = nullptr;
}

bool joy_info(int handle, JoyInfo* info) {
    SDL_Joystick* j = joy_of(handle);
    if (!j || !info) return false;
    std::memset(info, 0, sizeof(*info));
    const char* name = SDL_JoystickName(j);
    std::snprintf(info->name, sizeof(info->name), "%s", utf8_to_cp932(name ? name : "").c_str());
    info->axes = SDL_JoystickNumAxes(j);
    info->buttons = SDL_JoystickNumButtons(j);
    info->povs = SDL_JoystickNumHats(j);
    for (int a = 0; a < 6; a++) info->axis_present[a] = a < info->axes;
    info->sliders = info->axes > 6 ? (info->axes > 7 ? 2 : 1) : 0;
    info->force_feedback = SDL_JoystickHasRumble(j) == SDL_TRUE;
    info->polled = true; // SDL reads every device when asked to update
    return true;
}

bool joy_axis_range(int handle, int axis, int32_t* minimum, int32_t* maximum) {
    SDL_Joystick* j = joy_of(handle);
    if (!j || axis < 0 || axis >= SDL_JoystickNumAxes(j)) return false;
    if (minimum) *minimum = 0;
    if (maximum) *maximum = 65535;
    return true;
}

void joy_poll() {
    if (started) SDL_JoystickUpdate();
}

bool joy_read(int handle, JoyState* state) {
    SDL_Joystick* j = joy_of(handle);
    // Tested before the memset, so that a failed read leaves the caller's record as it was.
    if (!j || !state || !SDL_JoystickGetAttached(j)) return false;
    std::memset(state, 0, sizeof(*state));
    int axes = SDL_JoystickNumAxes(j);
    // Axes the device lacks keep the memset's 0, which a real axis also reads at its lower end;
    // joy_info's axis_present tells them apart.
    for (int a = 0; a < 6 && a < axes; a++) state->axis[a] = axis_value(j, a);
    for (int s = 0; s < 2 && 6 + s < axes; s++) state->slider[s] = axis_value(j, 6 + s);
    int hats = SDL_JoystickNumHats(j);
    // Hats the device lacks must be set to centred explicitly, because 0 would mean up.
    for (int h = 0; h < 4; h++) state->pov[h] = h < hats ? hat_angle(SDL_JoystickGetHat(j, h)) : 0xFFFFFFFFu;
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < kJoyButtons && b < buttons; b++) state->button[b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
    return true;
}

void joy_refuse_start_for_test(bool refuse) {
    refuse_start = refuse;
}

} // namespace plat

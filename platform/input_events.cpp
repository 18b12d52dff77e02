#include "platform/input_events.hpp"

#include <SDL.h>

#include <cstring>

#include "platform/input.hpp"
#include "platform/key_tables.hpp"

namespace plat {
namespace {

uint8_t scan_state[256];
uint8_t vk_state[256];
// The virtual key each pressed SDL scancode gave when it went down, so that its release clears the same key even
// when the layout's meaning changed in between; 0 = up.
uint8_t vk_of_pressed[SDL_NUM_SCANCODES];
uint8_t scan_of_pressed[SDL_NUM_SCANCODES];
bool mouse_down[7]; // indexed by the virtual key of the button: 1, 2, 4, 5, 6

// A tap quicker than a frame: a key or button pressed and released again before any frame read it. Its codes are
// kept from its release, then held down from the next frame's reading until the one after (input_take_frame).
struct Taps {
    bool key_unread[SDL_NUM_SCANCODES]; // pressed since the last frame's reading
    uint8_t vk_of_tap[SDL_NUM_SCANCODES], scan_of_tap[SDL_NUM_SCANCODES];
    bool button_unread[7], button_tapped[7];
};
Taps taps;           // since the last frame's reading
Taps taps_for_frame; // what the frame being read holds down
int32_t cursor_x, cursor_y;
int32_t origin_x, origin_y;

constexpr uint8_t kVkMouse[] = {0, 0x01, 0x04, 0x02, 0x05, 0x06}; // by SDL button number

void rebuild_key_states() {
    std::memset(scan_state, 0, sizeof(scan_state));
    std::memset(vk_state, 0, sizeof(vk_state));
    for (int sc = 0; sc < SDL_NUM_SCANCODES; sc++) {
        if (scan_of_pressed[sc]) scan_state[scan_of_pressed[sc]] = 1;
        if (vk_of_pressed[sc]) vk_state[vk_of_pressed[sc]] = 0x80;
        if (taps_for_frame.scan_of_tap[sc]) scan_state[taps_for_frame.scan_of_tap[sc]] = 1;
        if (taps_for_frame.vk_of_tap[sc]) vk_state[taps_for_frame.vk_of_tap[sc]] = 0x80;
    }
    // Either of a pair of modifiers holds the shared code.
    if (vk_state[0xA0] | vk_state[0xA1]) vk_state[0x10] = 0x80;
    if (vk_state[0xA2] | vk_state[0xA3]) vk_state[0x11] = 0x80;
    if (vk_state[0xA4] | vk_state[0xA5]) vk_state[0x12] = 0x80;
    for (uint8_t vk : {0x01, 0x02, 0x04, 0x05, 0x06})
        if (mouse_down[vk] || taps_for_frame.button_tapped[vk]) vk_state[vk] = 0x80;
}

void on_key(const SDL_KeyboardEvent& key) {
    int sc = key.keysym.scancode;
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    if (key.state == SDL_PRESSED) {
        scan_of_pressed[sc] = scan_of_key(key.keysym.sym, sc);
        vk_of_pressed[sc] = vk_of_key(key.keysym.sym, sc);
        if (!key.repeat) taps.key_unread[sc] = true;
    } else {
        if (taps.key_unread[sc]) {
            taps.scan_of_tap[sc] = scan_of_pressed[sc];
            taps.vk_of_tap[sc] = vk_of_pressed[sc];
        }
        scan_of_pressed[sc] = 0;
        vk_of_pressed[sc] = 0;
    }
    rebuild_key_states();
}

void on_button(const SDL_MouseButtonEvent& b) {
    if (b.button < 1 || b.button > 5) return;
    const uint8_t vk = kVkMouse[b.button];
    mouse_down[vk] = b.state == SDL_PRESSED;
    if (mouse_down[vk])
        taps.button_unread[vk] = true;
    else if (taps.button_unread[vk])
        taps.button_tapped[vk] = true;
    cursor_x = b.x;
    cursor_y = b.y;
    rebuild_key_states();
}

} // namespace

void input_on_event(const void* sdl_event) {
    if (!sdl_event) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        on_key(e.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        on_button(e.button);
        break;
    case SDL_MOUSEMOTION:
        cursor_x = e.motion.x;
        cursor_y = e.motion.y;
        break;
    case SDL_WINDOWEVENT:
        // Keys released while another window had the keyboard never report their release.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_reset();
        break;
    default:
        break;
    }
}

const uint8_t* input_scan_state() {
    return scan_state;
}
const uint8_t* input_vk_state() {
    return vk_state;
}

void input_cursor(int32_t* x, int32_t* y) {
    if (x) *x = cursor_x - origin_x;
    if (y) *y = cursor_y - origin_y;
}

void input_set_client_origin(int32_t x, int32_t y) {
    origin_x = x;
    origin_y = y;
}

void input_take_frame() {
    taps_for_frame = taps;
    taps = {};
    rebuild_key_states();
}

void input_reset() {
    std::memset(vk_of_pressed, 0, sizeof(vk_of_pressed));
    std::memset(scan_of_pressed, 0, sizeof(scan_of_pressed));
    std::memset(mouse_down, 0, sizeof(mouse_down));
    taps = {};
    taps_for_frame = {};
    rebuild_key_states();
}

} // namespace plat

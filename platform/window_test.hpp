// Test-only: events put into the window system's queue as if the user had acted, so that the translation into
// window messages can be checked without a person at the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.hpp"

namespace plat {

void window_test_push_text(Window* window, const char* utf8);
void window_test_push_wheel(Window* window, int notches, bool flipped);
// button: 1 left, 2 middle, 3 right.
void window_test_push_click(Window* window, int button, int clicks);
void window_test_push_enter(Window* window);
void window_test_push_focus(Window* window, bool gained);
// The window system maximises the window (a double click on its title bar, say).
void window_test_push_maximize(Window* window);
// The title as the window system shows it (UTF-8), and the icon last set with its size.
std::string window_test_title(const Window* window);
std::vector<uint32_t> window_test_icon(const Window* window, int* width, int* height);
// The cursor's client position as cursor_client_pos reports it from now on; a negative x gives the real one back.
void window_test_cursor(int x, int y);
// A key pressed or released, named as the window system names keys ("Return", "Z", "Left"); false for a name it
// does not know.
bool window_test_push_key(Window* window, const char* name, bool down);
// The cursor moved to a client position, which window_test_cursor then reports too.
void window_test_push_motion(Window* window, int x, int y);
// button: 1 left, 2 middle, 3 right; pressed or released where the cursor was put last.
void window_test_push_button(Window* window, int button, bool down);

} // namespace plat

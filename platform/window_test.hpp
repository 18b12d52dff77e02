// Test-only: events put into the window system's queue as if the user had acted, so that the translation into
// window messages can be checked without a person at the keyboard.
#pragma once

#include "platform/window.hpp"

namespace plat {

void window_test_push_text(Window* window, const char* utf8);
void window_test_push_wheel(Window* window, int notches, bool flipped);
// button: 1 left, 2 middle, 3 right.
void window_test_push_click(Window* window, int button, int clicks);
void window_test_push_enter(Window* window);
void window_test_push_focus(Window* window, bool gained);

} // namespace plat

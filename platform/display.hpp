// Display modes of the monitor and full screen. Full screen comes in two kinds: with a display mode of its own
// (the monitor changes resolution) or over the desktop at the desktop's resolution. Changing modes never needs a
// restart here.
#pragma once
#include <vector>

#include "platform/window.hpp"

namespace plat {

struct DisplayMode {
    int width, height, bpp, refresh;
};

// Every mode of the first display, in the system's order (a 24-bit mode counts as 32-bit).
std::vector<DisplayMode> display_modes();

enum class DisplayChange { ok, restart_needed, bad_mode, failed };

// Full screen in the given mode; bad_mode when the display has no mode of that size.
DisplayChange window_fullscreen_mode(Window* window, const DisplayMode& mode);
// Full screen at the desktop's resolution.
DisplayChange window_fullscreen_desktop(Window* window);
// Back to a window; the display returns to the desktop's mode.
void window_leave_fullscreen(Window* window);
bool window_is_fullscreen(const Window* window);

// Test hook: a monitor with these modes in place of the real one (null restores it). Mode changes then succeed
// for the listed modes without touching the display, so the rest of the program can be checked headless.
void display_test_modes(const std::vector<DisplayMode>* modes);

} // namespace plat

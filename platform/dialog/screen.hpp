// Dialogs and message boxes on the screen: each dialog opens a window of its own (SDL2 + OpenGL 3) and is drawn
// with Dear ImGui in the Japanese Gothic font. Where there is nobody to answer (SDL_VIDEODRIVER offscreen or dummy,
// no display, or the window cannot open) a dialog answers Cancel at once and a box answers "not shown" after
// writing its text to the standard error stream.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/dialog/dialog.hpp"
#include "platform/msgbox.hpp"

namespace plat::dlg {

// Pixels per dialog unit, both ways.
constexpr float kUnitPixels = 2.0f;
// Height of the dialog font in pixels.
constexpr float kFontPixels = 13.0f;

bool screen_available();
Provider& screen_dialogs();
BoxProvider& screen_boxes();

// Runs the dialog in a window even where nobody may see it (SDL_VIDEODRIVER offscreen): for tests of the window's
// loop, and for hosts that know a screen is there. False when no window can be made; the dialog has not run then.
// A request to end the program (SDL's quit event) ends the dialog as Cancel and is queued again once the dialog's
// window has closed, so that the program's own loop still ends.
bool run_on_window(Dialog& d, Handler* h, int* result);

struct Capture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // rows top to bottom
};

// Draws the opened dialog into a hidden window, also without a screen, and reads back the last of `frames` frames.
// False when no window or OpenGL context can be made.
bool capture(Dialog& d, Handler* h, Capture* out, int frames = 3);

} // namespace plat::dlg

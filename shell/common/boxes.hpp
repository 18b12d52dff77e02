// The message boxes used everywhere. Texts are CP932.
#pragma once
#include "platform/msgbox.hpp"

// Shows the text captioned "ERROR in QX.EXE" and ends the program; returns only when the box could not be shown.
void fatal_box(const char* text);
void ErrorBox(plat::BoxIcon icon, const char* caption, const char* format, ...) __attribute__((format(printf, 3, 4)));
void InfoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What the layers above do around an error box, set by the engine's start (unset, a box is shown alone): whether a
// 3D device exists, its switch into and out of dialog-box mode for the box, and what closes after the box.
extern bool (*box_device_exists)();
extern void (*box_device_dialog_mode)(bool on);
extern void (*box_closed)();

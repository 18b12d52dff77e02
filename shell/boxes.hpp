// The message boxes used everywhere. Texts are CP932.
#pragma once
#include "platform/msgbox.hpp"

// Shows the text captioned "ERROR in QX.EXE" and ends the program; returns only when the box could not be shown.
void fatal_box(const char* text);
void ErrorBox(plat::BoxIcon icon, const char* caption, const char* format, ...) __attribute__((format(printf, 3, 4)));
void InfoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

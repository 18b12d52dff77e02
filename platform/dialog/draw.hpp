// The controls of a running dialog drawn into the current Dear ImGui window; a window of our own (screen.cpp) or a
// host that draws the dialog over its own picture calls this once a frame. Commands raised by the user are sent to
// the dialog after the controls are drawn.
#pragma once
#include "platform/dialog/dialog.hpp"

struct ImFontAtlas;

namespace plat::dlg {

void draw_controls(Modal& m, float unit_pixels);

// Adds the Gothic font (found through fontconfig) to the atlas with the glyphs of the Japanese ranges (or, with
// own_texts_only, of ASCII) and of every text of the dialog; the built-in font when no Gothic font is installed.
void add_dialog_font(ImFontAtlas* atlas, const Dialog& d, float pixels, bool own_texts_only = false);

} // namespace plat::dlg

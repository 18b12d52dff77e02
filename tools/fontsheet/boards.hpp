// The name-entry board pictures, drawn with the font.
#pragma once
#include "canvas.hpp"

// The hiragana and katakana boards with each key's character where the key is.
void make_name_boards(GlyphDrawer& drawer, Sheet& hira, Sheet& kata);

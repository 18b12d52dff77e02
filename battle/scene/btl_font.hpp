// The battle's two outline fonts, made when the scene "main" starts and let go when it ends, and the bold text they
// draw into off-screen windows.
#pragma once
#include <cstdint>

class CFont;
struct WIN_DATA;

// Size 15 and size 20 of the game's Gothic face; null while the scene is not running or the font manager is gone.
extern CFont* btl_font_15;
extern CFont* btl_font_20;

void btl_font_create();
void btl_font_release();
// Draws a text with the size-20 font into the off-screen window's picture, bold and dark brown.
void btl_text_draw(WIN_DATA* win, int32_t x, int32_t y, const char* text);

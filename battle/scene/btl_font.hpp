// The battle's two outline fonts, made when the scene "main" starts and let go when it ends.
#pragma once

class CFont;

// Size 15 and size 20 of the game's Gothic face; null while the scene is not running or the font manager is gone.
extern CFont* btl_font_15;
extern CFont* btl_font_20;

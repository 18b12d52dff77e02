// What the editor's screen shows besides its panels: the background, the map view with its overlay, grid and
// mask, the texture view (a map texture or a palette of placement codes), the stamp thumbnails and the cursor.
#pragma once
#include <cstdint>

struct TEX_DATA;

// The screen's pictures and sprites, made by mapedit_init and given back by mapedit_close.
void mapedit_view_create();
void mapedit_view_release();
// Shows or hides the grid and mask pictures as the toggles say.
void mapedit_view_sync();
// The unit pictures of the placement codes of both palettes (loaded with the view); null for a code without one.
void mapedit_code_pictures_load();
TEX_DATA* mapedit_code_picture(int32_t code);
// Codes loaded into each palette.
extern int32_t mapedit_palette_loaded[2];

// The cursor rectangle while nothing else is shown: set by the loop each frame (area 0 hides it).
struct MAPEDIT_CURSOR {
    int32_t area;       // kAreaMap, kAreaTexture, 0 none
    int32_t x, y, w, h; // on the screen
    bool preview;       // the current stamp is shown in place of the rectangle
};
extern MAPEDIT_CURSOR mapedit_cursor;

// The colours of terrain classes 1..3 (index 0 unused), RGBA.
extern const uint8_t mapedit_class_colour[4][4];

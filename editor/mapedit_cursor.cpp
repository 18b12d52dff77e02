/*
 * Turns a pointer position into a snapped place in the map or texture view, and a drag into a
 * rounded rectangle. The position is first made relative to its view, then rounded down by brush,
 * mode and tool, and packed with the view's number into one word. Sizes are rounded up instead, so
 * a drag covers each grid cell it touches. The brush, mode and tool are read from shared editor
 * state on each call.
 */
#include "editor/mapedit_cursor.hpp"

#include "editor/mapedit_state.hpp"
#include "shell/input/key_words.hpp"

namespace {

// Rounds down to the grid: 57 on a grid of 20 gives 40. A grid of 1 leaves the value alone.
int32_t down(int32_t v, int32_t grid) {
    return grid > 1 ? v / grid * grid : v;
}

// Rounds up to the grid: 41 on a grid of 40 gives 80, while 0 stays 0.
int32_t up(int32_t v, int32_t grid) {
    return grid > 1 ? (v + grid - 1) / grid * grid : v;
}

int32_t at_most(int32_t v, int32_t limit) {
    return v > limit ? limit : v;
}

int32_t clamp(int32_t v, int32_t hi) {
    return v < 0 ? 0 : v > hi ? hi : v;
}

// Relies on the order of the mode values: every mode from kModeEnemies to kModeFloors counts as
// placing.
bool placing_mode() {
    return edit_mode >= kModeEnemies && edit_mode <= kModeFloors;
}

// x and y get 12 bits each, enough for 0 to 4,095. Map position (40, 80) packs as (1 << 24) + (80
// << 12) + 40.
int32_t word(int32_t area, int32_t x, int32_t y) {
    return (area << 24) + (y << 12) + x;
}

int32_t map_word(int32_t x, int32_t y) {
    const int32_t grid = edit_brush == kBrush40 ? 40 : edit_brush == kBrush80 ? 80 : 20;
    x = down(x, grid), y = down(y, grid);
    if (placing_mode()) x = down(x, 80), y = down(y, 80);
    if (edit_tool == kToolAttribute) x = down(x, 80), y = down(y, 80);
    return word(kAreaMap, at_most(x, 1260), at_most(y, 780));
}

int32_t texture_word(int32_t x, int32_t y) {
    int32_t grid = edit_brush == kBrushPixel ? 1 : edit_brush == kBrush40 ? 40 : edit_brush >= kBrush80 ? 80 : 20;
    x = down(x, grid), y = down(y, grid);
    if (placing_mode()) x = down(x, 80), y = down(y, 80), grid = 80;
    if (edit_tool == kToolAttribute && grid < 20) x = down(x, 20), y = down(y, 20), grid = 20;
    // The last block of the grid still lies inside the view.
    const int32_t lx = grid == 1 ? kTexViewW - 1 : kTexViewW - grid;
    const int32_t ly = grid == 1 ? kTexViewH - 1 : kTexViewH - grid;
    return word(kAreaTexture, at_most(x, lx), at_most(y, ly));
}

} // namespace

int32_t mapedit_cursor_word(int32_t px, int32_t py) {
    // The far edges are excluded, so x 1289 is the last map column and 1290 is outside.
    if (px >= kMapViewX && px < kMapViewX + kMapViewW && py >= kMapViewY && py < kMapViewY + kMapViewH)
        return map_word(px - kMapViewX, py - kMapViewY);
    if (px >= kTexViewX && px < kTexViewX + kTexViewW && py >= kTexViewY && py < kTexViewY + kTexViewH)
        return texture_word(px - kTexViewX, py - kTexViewY);
    return -1;
}

int32_t mapedit_panel_hit() {
    return mapedit_cursor_word(mouse_x, mouse_y);
}

void mapedit_brush_size(int32_t* w, int32_t* h) {
    *w = *h = edit_brush == kBrush40 ? 40 : edit_brush >= kBrush80 ? 80 : 20;
    // The column brush spans the full 800-pixel map height; the placing modes then override any
    // brush with 80 x 80.
    if (edit_brush == kBrushColumn) *h = 800;
    if (placing_mode()) *w = *h = 80;
}

int32_t mapedit_tex_brush_size() {
    if (placing_mode()) return 80;
    return edit_brush == kBrush40 ? 40 : edit_brush >= kBrush80 ? 80 : 20;
}

void mapedit_drag_size(int32_t state, int32_t origin_x, int32_t origin_y, int32_t pointer_x, int32_t pointer_y,
                       int32_t* w, int32_t* h) {
    const bool texture = state == kEditDragTexture;
    // Clamped before rounding, so a pointer left of or above the origin gives 0, not a negative
    // size.
    int32_t dw = clamp(pointer_x - origin_x, texture ? kTexViewW : kMapViewW);
    int32_t dh = clamp(pointer_y - origin_y, texture ? kTexViewH : kMapViewH);
    if (!texture || edit_mode == kModePictures) {
        switch (edit_brush) {
        case kBrushPixel:
            break;
        case kBrush40:
            dw = up(dw, 40), dh = up(dh, 40);
            break;
        case kBrush80:
            dw = up(dw, 80), dh = up(dh, 80);
            break;
        case kBrushColumn:
            dw = up(dw, 80), dh = up(dh, 800);
            break;
        default:
            dw = up(dw, 20), dh = up(dh, 20);
            break;
        }
    }
    // Applied on top of the brush rounding above: with the 40-pixel brush in floor mode, a 50 x 30
    // map drag becomes 80 x 40 and then 80 x 80.
    if ((texture && edit_mode != kModePictures) || (!texture && edit_mode == kModeFloors))
        dw = up(dw, 80), dh = up(dh, 80);
    *w = dw;
    *h = dh;
}

// Where the pointer is on the editor's screen, in the grid the brush, mode and tool snap to, and the rectangle a
// right-button drag spans.
#pragma once
#include <cstdint>

// The two views on the 1,920 x 1,120 screen.
constexpr int32_t kMapViewX = 10, kMapViewY = 80, kMapViewW = 1280, kMapViewH = 800;
constexpr int32_t kTexViewX = 1310, kTexViewY = 80, kTexViewW = 480, kTexViewH = 960;
constexpr int32_t kAreaNone = 0, kAreaMap = 1, kAreaTexture = 2;

// The cursor word of a pointer position: (area << 24) + (y << 12) + x, x and y inside the view and snapped; -1
// outside both views.
int32_t mapedit_cursor_word(int32_t px, int32_t py);
// The same for the pointer now.
int32_t mapedit_panel_hit();
inline int32_t cursor_area(int32_t word) {
    return word < 0 ? kAreaNone : word >> 24;
}
inline int32_t cursor_x(int32_t word) {
    return word & 0xFFF;
}
inline int32_t cursor_y(int32_t word) {
    return (word >> 12) & 0xFFF;
}

// The brush's size in the map view (80 x 80 outside the picture mode), and in the texture view.
void mapedit_brush_size(int32_t* w, int32_t* h);
int32_t mapedit_tex_brush_size();

// The drag rectangle of state 10 (texture view) or 12 (map view) from the origin to a pointer position inside the
// view: never negative, at most the view, rounded up as the brush and mode say.
void mapedit_drag_size(int32_t state, int32_t origin_x, int32_t origin_y, int32_t pointer_x, int32_t pointer_y,
                       int32_t* w, int32_t* h);

// What the building tab shows: its pictures and painters (the grid of the current area, the area buttons), the
// palette's rows, the list bar beside them and the hover frames.
#pragma once
#include <cstdint>

struct HIT_DATA;

void siro_make_parts_load();
void siro_make_parts_release();
// The palette's five rows built again from the first row (counts, prices and the rows shown change).
void siro_make_palette_redraw();
// The row under the pointer (its value the palette entry), framed; null when none.
const HIT_DATA* siro_make_palette_hover();
// The eight area buttons built again for the current area; the one under the pointer (its value the area), framed.
void siro_make_areas_build();
const HIT_DATA* siro_make_area_hover();
// The palette's list bar: made on the first build, kept in step once a frame; the zone under the pointer (0 none,
// 1 up, 2 down, 3 track, 4 knob), the track's top and the first row an offset on the track stands for.
void siro_make_bar_create();
void siro_make_bar_update();
int32_t siro_make_bar_zone();
int32_t siro_make_bar_top();
int32_t siro_make_bar_row_at(int32_t offset);

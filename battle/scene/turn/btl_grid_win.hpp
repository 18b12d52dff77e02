// The field's grid window: one invisible menu window over the 16 x 7 visible cells, each cell an item whose value
// is its cell on the battle grid, so that the pointer and the keys move one large cursor over the field and the
// battle reads the cell under it. On the home field the first two columns have no item.
#pragma once
#include <cstdint>

struct HIT_DATA;

// The window (btl_grid_win, declared with the scene's services) made anew at the map offsets, its input on, shown.
void btl_grid_win_build();
// Input off: the cursor hides and the hovered cell is left.
void btl_grid_win_input_off();
// Input on (the window made first when there is none), with no cell hovered.
void btl_grid_win_input_on();
void btl_grid_win_hide();
void btl_grid_win_show();
// The hit group's callback: the cursor follows the entered cell and hides when it is left.
void btl_grid_cell_hover(HIT_DATA* item, int32_t entered);

// The hovered item, its cell (-1 none) and whether the window takes input.
HIT_DATA* btl_grid_hovered_item();
int32_t btl_grid_hovered_cell();
bool btl_grid_win_input_is_on();

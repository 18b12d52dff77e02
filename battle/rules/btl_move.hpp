// Movement and passability of the grid.
#pragma once
#include <cstdint>

// Fills 256 cells: 1 where the ground of the current battle is open, 0 elsewhere.
void btl_pass_map(int32_t* out);

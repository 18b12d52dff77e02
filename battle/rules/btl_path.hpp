// The path a unit walks: straight runs along the shortest ways of a distance map, as few turns as the map allows.
#pragma once
#include <cstdint>

constexpr int32_t BTL_PATH_MAX = 512;
// The cells of the last path made, and how many of them the walk takes.
struct BTL_PATH {
    int32_t length;
    int32_t steps;
    int32_t cells[BTL_PATH_MAX];
};
extern BTL_PATH btl_path;

// The path from (x0, y0) to (x1, y1) over a distance map laid from (x0, y0), cut to max_steps (negative: no cut);
// the cell where it stops, or -1 when it takes no step. Columns and rows outside the strip are refused.
int32_t btl_path_next(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t max_steps, const int32_t* dist);
// The acting unit's path to (x, y) over its blocked distances, cut to its movement allowance.
int32_t btl_path_from_actor(int32_t x, int32_t y);

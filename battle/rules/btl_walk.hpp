// The walk of the acting unit along its path, one cell at a time, with the HP and MP some units regain on the way.
#pragma once
#include <cstdint>

struct BTL_WALK {
    int32_t step;      // the path cell being walked to
    int32_t half;      // half-steps of that cell done
    int32_t timer;     // frame_step units since the half-step began
    int32_t last_cell; // the last cell reached
    int32_t started;   // the icon has been picked up
};
extern BTL_WALK btl_walk;

// The acting unit's path to btl_act_goal, and a fresh walk.
void btl_walk_start();
// One frame of the walk; 1 on the frame the unit arrives, else 0.
int32_t btl_walk_step();

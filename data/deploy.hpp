// Deployment on the current map: taking units off it and the single held unit.
#pragma once
#include <cstdint>

// Ends the unit hold.
void chr_hold_clear();
// The unit leaves the map and rests (a guest goes back to waiting).
void chr_leave_map(int32_t unit_id);

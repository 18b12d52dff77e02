// Deployment and unit lists: where units stand and which belong to the current place.
#pragma once
#include <cstdint>

// The in-use unit belongs to the current place (mission and defence marks included).
bool chr_at_place(const uint8_t* unit);
// The player's units deployed on the current map.
int32_t deploy_count();
// Ends the unit hold.
void chr_hold_clear();
// The unit leaves the map and rests (a guest goes back to waiting).
void chr_leave_map(int32_t unit_id);

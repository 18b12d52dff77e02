// Deployment and unit lists: where units stand and which belong to the current place.
#pragma once
#include <cstdint>

// The in-use unit belongs to the current place (mission and defence marks included).
bool chr_at_place(const uint8_t* unit);
// The player's units deployed on the current map, the most that may be deployed, and whether one more would
// pass that.
int32_t deploy_count();
int32_t deploy_cap();
int32_t deploy_is_full();
// Whether a new enemy uses a special-move form.
bool enemy_special_roll();
// The unit is at the current place and its id is in deploy_list.
bool chr_deployed_here(const uint8_t* unit);
// The id of the first deploy_list / deploy_guest_list member standing on the cell, or -1.
int32_t deploy_at_cell(int32_t cell);
int32_t deploy_guest_at_cell(int32_t cell);
// Adds one rated reward point.
void chr_turn_hook();
// Ends the unit hold.
void chr_hold_clear();
// The unit leaves the map and rests (a guest goes back to waiting).
void chr_leave_map(int32_t unit_id);

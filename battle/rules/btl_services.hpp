// What the data model calls of the battle rules not built yet.
#pragma once
#include <cstdint>

// Recomputes the unit's battle values; nothing for a null unit.
void btl_stats_recompute(uint8_t* unit);
// The enemy (side 2) standing on the cell at the current place, -1 when none.
int32_t btl_cell_enemy(int32_t cell);
// A present enemy on the cell over all unit records: mode 0 of side 2, mode 1 of side 3; -1 when none.
int32_t btl_cell_scan(int32_t cell, int32_t mode);
// Present enemies of the aura kinds 691 and 693.
int32_t btl_aura_691_count();
int32_t btl_aura_693_count();
// Clears all the unit's status effects and their count.
void btl_status_clear_all(uint8_t* unit);

// What the shell calls of the battle rules.
#pragma once
#include <cstdint>

void btl_log_used_clear();
// The unit's active status entry with that id, or null.
uint8_t* btl_status_find(uint8_t* unit, int32_t status_id);
// Recomputes the unit's battle values; nothing for a null unit.
void btl_stats_recompute(uint8_t* unit);
// Present enemies of the aura kinds 698, 699 and 700.
int32_t btl_aura_698_count();
int32_t btl_aura_699_count();
int32_t btl_aura_700_count();

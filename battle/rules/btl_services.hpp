// What the data model calls of the battle rules.
#pragma once
#include <cstdint>

// Recomputes the unit's battle values; nothing for a null unit.
void btl_stats_recompute(uint8_t* unit);

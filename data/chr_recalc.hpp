// Recomputation of a unit's derived values.
#pragma once
#include <cstdint>

// Recomputes all derived values; nothing for null.
void chr_recalc(uint8_t* unit);

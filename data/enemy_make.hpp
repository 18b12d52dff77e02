// Making enemy units.
#pragma once
#include <cstdint>

// Makes an enemy of the kind at the level in the probe slots, copies its whole unit record into out and frees the
// record again.
void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out);

// The one-time set-up of a stage unit inside the recalculation: scaling to its level, random skills and
// abilities from its template, random growth.
#pragma once
#include <cstdint>

// t is the template the recalculation reads (null when the kind has none); the base values are already set.
void chr_stage_setup(uint8_t* unit, const uint8_t* t);

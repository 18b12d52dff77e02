// What stage units are worth and how strong ones grow: the two reward curves the recalculation stores, and the
// extra growth of a strong stage unit when it enters the field.
#pragma once
#include <cstdint>

// The two reward curves of a stage unit at a level (experience and gold values read by the battle rewards).
int64_t chr_stat_base(const uint8_t* unit, int64_t level);
int64_t chr_stat_base2(const uint8_t* unit, int64_t level);
// The extra growth of a strong stage unit (only for units the stage builder marked).
void unit_growth_levelup(uint8_t* unit);

// Experience and levels: the level curve, the experience a unit needs for its next levels, and paying for levels
// from the unit's own experience and the shared stored-experience pool.
#pragma once
#include <cstdint>

// The curve value of a level: the step to the next level at rate 100.
int64_t level_curve(int64_t level);
// The unit's experience rate in percent.
int64_t chr_exp_rate(const uint8_t* unit);
// Experience needed to rise n levels from the current level (0 for n of 0 or less), and that minus the unit's
// experience.
int64_t chr_exp_for_levels(const uint8_t* unit, int64_t n);
int64_t chr_exp_missing(const uint8_t* unit, int64_t n);
// The unit may rise a level and its own experience already pays for one.
bool chr_can_level_up(int32_t unit_id);
// Sets the pending level-ups to as many levels as the unit's own experience pays for.
void chr_levels_ready(int32_t unit_id);
// The pending level-ups can be paid now (own experience first, the pool for the rest).
bool chr_can_buy_level(int32_t unit_id);
// Pays and applies the pending level-ups; nothing when they cannot be paid.
void chr_buy_level(int32_t unit_id);
// After a battle: every player unit rises as far as its own experience pays, silently.
void pool_level_up_all();
// Rank and class bytes of the unit's base kind (0 when there is none).
uint8_t chr_kind_rank(const uint8_t* unit);
uint8_t chr_kind_class(const uint8_t* unit);

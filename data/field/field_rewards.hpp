// What the stage's rank makes of rewards, the courage step's bonus, and the roll that gives a new enemy its
// special-move form. The stage rank index 0-5 in the world record selects the rates.
#pragma once
#include <cstdint>

// amount x the rate goes to the stored-experience pool and its lifetime total / the point counter and its
// lifetime total, each capped.
void exp_pool_add_rated(int64_t amount);
void points_add_rated(int64_t amount);
// One rated point.
void chr_turn_hook();
// The courage step may be offered now.
bool courage_bonus_due();
// A new enemy uses a special-move form.
bool enemy_special_roll();

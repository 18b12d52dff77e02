// Experience and gold won in battle: noted per unit (or for the pool) as enemies fall, then shared out after the
// battle by the player's sharing rule, with the bonus rooms and abilities that raise them.
#pragma once
#include <cstdint>

// Notes experience / gold for the unit that earned it, or for the pool when the unit is null.
void btl_exp_pending_add(uint8_t* unit, int64_t amount);
void btl_gold_pending_add(uint8_t* unit, int64_t amount);
// After a battle: shares out all noted experience and pays the noted gold as one sum.
void btl_exp_share();
// Shares one unit's experience by the sharing rule; what nobody takes goes to the pool.
void btl_exp_share_unit(uint8_t* unit, int64_t amount);
// The training rooms' share of a battle's experience.
void pool_exp_bonus(int64_t amount);
// A unit's experience / gold percentage from its room and abilities (0 for none).
int64_t chr_bonus_pct_a(const uint8_t* unit);
int64_t chr_bonus_pct_b(const uint8_t* unit);

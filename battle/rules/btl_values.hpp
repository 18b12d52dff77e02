// The 32 battle values of a unit (signed 64-bit, right after its derived values) share the stats' indexes
// (StatIndex); these are the indexes that only the battle rules give a meaning. Every battle rule reads the battle
// values rather than the stats; the recompute rewrites them from the derived values of the same index.
#pragma once
#include <cstdint>

#include "data/units/chr_recalc.hpp"

enum BtlValue : int32_t {
    kBvHitBonus = 10,
    kBvDodgeBonus = 11,
    kBvCritical = 15,
    kBvSpellCritical = 16,
    kBvCallBonus = 20,
    kBvExtraTurnBonus = 22,
    kBvSecondCounterBonus = 23,
    kBvCounterBonus = 25,
    kBvGuard = 27,
    kBvBlock = 28,
    kBvFollowBonus = 29,
};

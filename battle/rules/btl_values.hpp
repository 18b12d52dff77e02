// The 32 battle values of a unit (signed 64-bit, right after its derived values), by index. Every battle rule reads
// these rather than the stats; the recompute rewrites them from the derived values of the same index.
#pragma once
#include <cstdint>

enum BtlValue : uint32_t {
    kBvMaxHp = 0,
    kBvMaxMp = 1,
    kBvAttack = 2,
    kBvDefence = 3,
    kBvAttackMagic = 4,
    kBvRecoveryMagic = 5,
    kBvMagicDefence = 6,
    kBvSpeed = 7,
    kBvDexterity = 8,
    kBvCharm = 9,
    kBvHitBonus = 10,
    kBvDodgeBonus = 11,
    kBvMovement = 12,
    kBvReach1 = 13, // the reach of target kind 3
    kBvReach2 = 14, // the reach of target kinds 4 and 5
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

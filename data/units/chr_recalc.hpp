// Recomputation of a unit's derived values: the final stats, the equipment cost, the usable accessory slots and
// the equipment and ability effect tables, from its kind or job, level, jobs, growth, bonuses, equipment, skills
// and castle room; then its battle values.
#pragma once
#include <cstdint>

// Stat indexes of the seven 32-entry stat arrays of a unit.
enum StatIndex : int32_t {
    kStatHp = 0,
    kStatMp = 1,
    kStatAttack = 2,
    kStatDefence = 3,
    kStatMagic = 4,
    kStatHeal = 5,
    kStatMagicDefence = 6,
    kStatSpeed = 7,
    kStatDexterity = 8,
    kStatCharm = 9,
    kStatMove = 12,
    kStatRange = 13,
    kStatMagicRange = 14,
    kStatRevival = 17,
};

// Recomputes all derived values; nothing for null. The other two names are the same call.
void chr_recalc(uint8_t* unit);
void chr_recalc_fwd(uint8_t* unit);
void chr_recalc_fwd2(uint8_t* unit);
// Adds one equipped item's flags, abilities, resistances and attribute to the unit's effect tables.
void chr_recalc_item(uint8_t* unit, uint32_t handle);

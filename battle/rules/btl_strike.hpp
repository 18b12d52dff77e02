// One strike being resolved, as the damage formulas of each effect class read it. Shared by the resolution and the
// damage classes only.
#pragma once
#include <cstdint>

#include "battle/rules/btl_log.hpp"

struct BtlStrike {
    BTL_LOG* log;
    BTL_LOG_ENTRY* entry;
    BTL_RESULT* r;
    uint8_t* actor;
    uint8_t* target; // the unit the result applies to (a protector, or the actor when turned back)
    int32_t skill;   // as the entry holds it (a special-move id stays one)
    int32_t s;       // its base id
    bool special;
    bool token; // a target of side 12 or 13, or the castle: every amount is 1
    int64_t buff, spread, damage_pct, slayer, flat_guard, attack_factor, user_charge, target_charge, aura, mastery;
};

// Effect classes 1 (physical), 6 (spell), 9 (by level), 17 (by MP) and 18 (by HP).
void btl_strike_physical(BtlStrike& k);
void btl_strike_spell(BtlStrike& k);
void btl_strike_by_level(BtlStrike& k);
void btl_strike_by_mp(BtlStrike& k);
void btl_strike_by_hp(BtlStrike& k);

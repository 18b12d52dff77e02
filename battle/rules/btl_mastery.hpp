// The mastery passives that widen reach and cut MP costs, the equipment ability sums the effect rules multiply with
// (the equipment carries none of these abilities, so they are constants), and the derived values the rules read.
// Every function accepts a missing unit and answers 0.
#pragma once
#include <cstdint>

// How many of the passive mastering the weapon the action requires the unit has.
int32_t btl_skill_weapon_mastery(const uint8_t* unit, int32_t action);
// How many of the spell family's first and second mastery passives the unit has.
int32_t btl_skill_family_mastery(const uint8_t* unit, int32_t action);
int32_t btl_skill_family_mastery2(const uint8_t* unit, int32_t action);

// The ability slot of a passive id (-1 or 0 when it has none).
int32_t btl_passive_ability_id(int32_t id);
int32_t btl_equip_ability_sum(const uint8_t* unit, int32_t id);
int32_t btl_equip_ability_pct(const uint8_t* unit, int32_t id);
int32_t btl_equip_ability_rate(const uint8_t* unit, int32_t id);
int32_t btl_equip_charge_bonus(const uint8_t* unit);
int32_t btl_equip_tension_bonus(const uint8_t* unit);

int64_t btl_unit_max_hp(const uint8_t* unit);
int64_t btl_unit_max_mp(const uint8_t* unit);
int64_t btl_unit_speed_base(const uint8_t* unit);
int64_t btl_unit_defence_base(const uint8_t* unit);

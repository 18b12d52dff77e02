// Unit rules on kinds, equipment, skills and the party.
#pragma once
#include <cstdint>

// Recompute, then full HP and MP in states 0, 15 and 16.
void chr_recalc_heal(uint8_t* unit);
// Weapon category of the equipped weapon, 46 when none.
int32_t chr_weapon_type(const uint8_t* unit);
// Non-zero when the unit knows the skill.
int32_t chr_skill_known(const uint8_t* unit, int32_t skill_id);
// How often the unit has the ability: its skill sets and special list, and the features of its equipment.
int32_t chr_ability_count(const uint8_t* unit, int32_t ability);

// Movement class of the kind's template / of the unit.
uint32_t kind_tmpl_move(int32_t kind);
uint32_t chr_move_class(uint8_t* unit);

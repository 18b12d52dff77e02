// The small rules about units: which kinds count as human, male, female or monster; whether a unit may wear an
// item; which skill a unit acts with and how skills are selected, counted, used and mastered; borrowing another
// unit's skills; the starting equipment of new adventurers.
#pragma once
#include <cstdint>

constexpr int32_t kKindCastle = 656;

// --- kinds (kind_rules.cpp) ---
bool kind_is_human(int32_t kind); // 1..499
bool kind_is_monster(int32_t kind);
bool kind_is_male(int32_t kind);   // class byte 10
bool kind_is_female(int32_t kind); // class byte 11
bool kind_is_class9(int32_t kind);
bool kind_is_special6(int32_t kind);
bool chr_is_castle(const uint8_t* unit);
bool chr_is_656_or_st171(uint8_t* unit);
bool kind_tmpl_has_skill(int32_t kind, int32_t skill);
uint32_t kind_tmpl_move(int32_t kind);
uint32_t chr_move_class(uint8_t* unit);
const char* kind_serifu_line(int32_t kind, int32_t n);

// --- equipment (equip_rules.cpp) ---
int32_t item_type_group(int32_t category);
bool chr_can_equip(const uint8_t* unit, int32_t kind, int32_t item_id);
bool chr_can_equip_inst(const uint8_t* unit, uint32_t handle);
bool chr_equip_special_ok(const uint8_t* unit, int32_t group, int32_t item_id);
// Weapon category of the equipped weapon, 46 when none.
int32_t chr_weapon_type(const uint8_t* unit);
bool chr_has_item_1746(const uint8_t* unit);
// The unit chosen on the party screens loses its current equipment and skill entries 0-4.
void chr_unequip_current();
// Gives a new adventurer its first equipment, once.
void chr_starting_gear(uint8_t* unit);

// --- skills (skill_rules.cpp) ---
bool chr_skill_usable(const uint8_t* unit, int32_t skill);
bool chr_skill_select(uint8_t* unit, int32_t entry);
bool chr_skill_cycle(uint8_t* unit, int32_t step);
int32_t chr_active_skill(const uint8_t* unit);
int32_t chr_skill_count(const uint8_t* unit, int32_t skill);
int32_t chr_ability_count(const uint8_t* unit, int32_t skill);
// A passive skill that the unit has usable or learned.
bool chr_skill_known(const uint8_t* unit, int32_t skill);
int32_t skill_master_uses(int32_t skill);
void chr_skill_use_count(uint8_t* unit, int32_t skill);
void chr_skillset_borrow(uint8_t* unit, int32_t other_id);
void chr_skillset_restore(uint8_t* unit);
// Recompute, then full HP and MP in states 0, 15 and 16.
void chr_recalc_heal(uint8_t* unit);

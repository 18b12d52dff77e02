// The skill database: accessors of the SKILL_DATA records, display names and texts, the category lists,
// multi-hit patterns, weapon requirement and mastery, learning by watching and the skill-set editing of the
// party screen. A special-move id (skill + 16384) reads the record of its skill.
#pragma once
#include <cstdint>

const uint8_t* skl_data_get_fwd(int32_t id);
int32_t skl_type(int32_t id);
bool skl_is_kind5(int32_t id);
bool skl_is_kind10(int32_t id);
int32_t skl_class(int32_t id);
int32_t skl_target_kind(int32_t id);
int32_t skl_sfx_kind(int32_t id);
int32_t skl_is_listed(int32_t id);
int32_t skl_is_listed_fwd(int32_t id);
int32_t skl_weapon_req(int32_t id);
int32_t skl_courage_cost(int32_t id);
int32_t skl_value_min(int32_t id);
int32_t skl_value_max(int32_t id);
int32_t skl_spread(int32_t id);
int32_t skl_value_c(int32_t id);
int32_t skl_stat_index(int32_t id);
int32_t skl_power_kind(int32_t id);
int32_t skl_state_chance(int32_t id);
int32_t skl_state_chance_alt(int32_t id);
int32_t skl_uses_user_rate(int32_t id);
int32_t skl_state_base(int32_t id);
int32_t skl_value_e(int32_t id);
int32_t skl_range(int32_t id);
int32_t skl_value_d(int32_t id);
// Fields the battle rules read.
int32_t skl_mp_cost(int32_t id);
int32_t skl_power_pct(int32_t id);
int32_t skl_power_add(int32_t id);
int32_t skl_damage_pct(int32_t id); // a stored 0 means 100
int32_t skl_level_power(int32_t id);
int32_t skl_call_add(int32_t id);
int32_t skl_hit_mod(int32_t id);
int32_t skl_area_kind(const uint8_t* unit, int32_t id);
bool skl_is_hissatsu(int32_t id);
const char* skl_desc(int32_t id);

// Display name in a 64-byte static buffer (null for a missing record).
const char* skl_name(int32_t id);
const char* skl_name_fwd(int32_t id);
const char* skl_name_with_value(int32_t id, int32_t value);
// Splits the description into up to three lines of n double-byte characters each; every buffer must hold
// 2 n + 1 bytes. Returns the number of lines used (1-3).
int32_t skl_desc_lines(int32_t id, int32_t n, char* line1, char* line2, char* line3);
const char* skl_bonus_text_of(int32_t stat, int32_t value, int32_t id);
const char* skl_bonus_text();

bool skl_is_spell(int32_t id);
bool skl_is_technique(int32_t id);
bool skl_is_attack(int32_t id);
bool skl_is_heal(int32_t id);
bool skl_is_support(int32_t id);
bool skl_in_hide_list(int32_t id);
bool skl_is_passive(int32_t id);
bool skl_in_hide_list2(int32_t id);
bool skl_in_hide_list3(int32_t id);
bool skl_needs_item(int32_t id);
int32_t skl_item_of(int32_t id);
bool skl_is_basic_command(int32_t id);
bool skl_is_unlearnable(int32_t id);

// The multi-hit pattern of the last skl_multi_hit call.
extern int32_t skl_mh_random_mode, skl_mh_flag, skl_mh_count, skl_mh_count2;
int32_t skl_multi_hit(int32_t id);
int32_t skl_multi_hit_flag(int32_t id);
int32_t skl_multi_hit_count(int32_t id);
int32_t skl_multi_hit_count2(int32_t id);
int32_t skl_multi_hit_random(int32_t id);

int32_t skl_weapon_match(const uint8_t* unit, int32_t id);
int32_t skl_weapon_mastery(const uint8_t* unit, int32_t id);
void skl_learn_roll(uint8_t* unit, int32_t id);

// Skill-set editing on the party screen's chosen unit.
void skl_slot_remove(int32_t id);
void skl_slot_set(int32_t slot, int32_t id);
constexpr int32_t kSkillSlotEmpty = 2028;

// The unit-side values the battle reads: the element and effect classes a unit resists with, the attribute table
// and the two percentage tables indexed by it, the maps between attribute, resistance and effect ids, and the
// battle values that abilities, statuses and equipment counters give.
#pragma once
#include <cstdint>

constexpr int32_t kAttributeIds = 174;

// The class of the first element ability (988-1023) for that element that the unit has; 1 when none.
int32_t chr_resist_a(const uint8_t* unit, int32_t element);
// The class against a kind of effect; 1 when nothing raises it.
int32_t chr_resist_b(uint8_t* unit, int32_t effect_kind);
// The class (0 none, 1-4) of the first element ability (1096-1143) for that element worn in the current
// equipment set.
int32_t chr_resist_c(const uint8_t* unit, int32_t element);
// The resistance index 0-33 of an attribute id (0 for none), and back.
int32_t attr_to_resist(int32_t attribute);
int32_t resist_to_attr(int32_t index);
// Resets the unit's attribute table and kind bytes.
void chr_resist_init(uint8_t* unit);
// The percentage of row and column of table A / B under the three condition flags of the battle rules.
int32_t chr_tbl_lookup_a(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3);
int32_t chr_tbl_lookup_b(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3);
// The map of the ids 102-122 and its inverse (0 for other ids).
int32_t id_map_102(int32_t id);
int32_t id_map_102_inv(int32_t id);

// Battle values (0 for a missing unit).
int64_t chr_btl_value_35(uint8_t* unit);
int64_t chr_btl_zero(const uint8_t* unit);
int64_t chr_btl_value_957(const uint8_t* unit);
int64_t chr_btl_value_959(const uint8_t* unit);
int64_t chr_btl_value_818(const uint8_t* unit);
int64_t chr_level_div5(const uint8_t* unit);
int64_t chr_flag_9252(const uint8_t* unit);
int64_t chr_bonus150_a(const uint8_t* unit);
int64_t chr_bonus150_b(const uint8_t* unit);
int64_t chr_bonus150_c(const uint8_t* unit);
int64_t chr_bonus150_d(const uint8_t* unit);
int64_t chr_bonus150_e(const uint8_t* unit);
int64_t chr_bonus150_f(const uint8_t* unit);
int64_t chr_bonus150_g(const uint8_t* unit);
int64_t chr_bonus150_h(const uint8_t* unit);
bool chr_flag_9268(const uint8_t* unit);

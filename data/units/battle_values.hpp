// Unit battle values, resistances and enemy making: the attribute table of a unit, the element classes of its
// equipment, and the probe enemy that estimates a map's strength.
#pragma once
#include <cstdint>

constexpr int32_t kAttributeIds = 174;

// Resets the unit's attribute table.
void chr_resist_init(uint8_t* unit);
// The class (0 none, 1-4) of the first element ability for that attribute worn in the current equipment set.
int32_t chr_resist_c(const uint8_t* unit, int32_t attribute);
// The resistance index 0-33 of an attribute id (0 for none).
int32_t attr_to_resist(int32_t attribute);
// The class of the first element ability (988-1023) for that element that the unit has; 1 when none.
int32_t chr_resist_a(const uint8_t* unit, int32_t element);
// The class against a kind of effect; 1 when nothing raises it.
int32_t chr_resist_b(uint8_t* unit, int32_t effect_kind);
// The percentage of row and column of table A / B under the three condition flags of the battle rules.
int32_t chr_tbl_lookup_a(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3);
int32_t chr_tbl_lookup_b(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3);
// The map of the ids 102-122 and its inverse (0 for other ids).
int32_t id_map_102(int32_t id);
int32_t id_map_102_inv(int32_t id);
// The slayer values of the equipment counters (150 or 0, a and g with their ability sums).
int64_t chr_bonus150_a(const uint8_t* unit);
int64_t chr_bonus150_b(const uint8_t* unit);
int64_t chr_bonus150_c(const uint8_t* unit);
int64_t chr_bonus150_d(const uint8_t* unit);
int64_t chr_bonus150_e(const uint8_t* unit);
int64_t chr_bonus150_f(const uint8_t* unit);
int64_t chr_bonus150_g(const uint8_t* unit);
int64_t chr_bonus150_h(const uint8_t* unit);
// Makes an enemy of the kind at the level in the probe slots, copies its whole unit record into out and frees the
// record again.
void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out);
// A new enemy of the kind at the level in the stage-unit bank (group 11, full HP and MP, its skill chosen); its
// unit id, -1 when no record could be made.
int32_t chr_make_enemy(int32_t kind, int64_t level);

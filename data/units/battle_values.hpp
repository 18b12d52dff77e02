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
// Makes an enemy of the kind at the level in the probe slots, copies its whole unit record into out and frees the
// record again.
void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out);
// The turns a unit rests after a knock-out or an expedition; code 0 a success, 1 a failure.
int64_t chr_ko_rest_turns(const uint8_t* unit, int32_t code);
// A new enemy of the kind at the level in the stage-unit bank (group 11, full HP and MP, its skill chosen); its
// unit id, -1 when no record could be made.
int32_t chr_make_enemy(int32_t kind, int64_t level);

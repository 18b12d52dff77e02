// Unit battle values and resistances: the attribute table of a unit and the element classes of its equipment.
#pragma once
#include <cstdint>

constexpr int32_t kAttributeIds = 174;

// Resets the unit's attribute table.
void chr_resist_init(uint8_t* unit);
// The class (0 none, 1-4) of the first element ability for that attribute worn in the current equipment set.
int32_t chr_resist_c(const uint8_t* unit, int32_t attribute);
// The resistance index 0-33 of an attribute id (0 for none).
int32_t attr_to_resist(int32_t attribute);

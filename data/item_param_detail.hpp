// Steps of the item parameter build shared by the item, forging and text modules.
#pragma once
#include <cstdint>

#include "data/item.hpp"

// A signed 12-bit field (the low 12 bits of bits).
int32_t sign12(uint32_t bits);
// Thresholds from the base value and the cap (at most 500), and the star rank the points reach.
void item_param_stars(ITEM_PARAM* p);
// The shown values as plain copies of the bonus and second values.
void item_param_show_plain(ITEM_PARAM* p);
// The base item (577, 1074, 1185, 1424) of equipment slot 0-3, 0 for other slots.
int32_t item_base_of_slot(int32_t slot);

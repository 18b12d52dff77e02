// Whether the player holds one of the special maps: the metal nests and the special demon-king maps.
#pragma once
#include <cstdint>

// n 0..5 the nests (prefixes 27..32), 10..13 the special demon-king maps (33..36); false for any other n.
bool tizu_has_special(int32_t n);
// The special map a field item makes (items 2355..2361); false for other items.
bool tizu_has_special_for_item(int32_t item);

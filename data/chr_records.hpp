// Unit records of the bound save block, looked up by slot and by unit id.
#pragma once
#include <cstdint>

// The first in-use record with that unit id; null for a negative id, -100 or no match.
uint8_t* chr_get_by_id(int32_t unit_id);

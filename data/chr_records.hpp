// Unit records of the bound save block, looked up by slot and by unit id.
#pragma once
#include <cstdint>

// The first in-use record with that unit id; null for a negative id, -100 or no match.
uint8_t* chr_get_by_id(int32_t unit_id);

// Empty the two banks of 120 stage-unit records.
void chr_stage_units1_clear();
void chr_stage_units2_clear();
// Stage units alive at the current place.
int32_t chr_stage_units_alive_here();
// A new level-1 player unit of the kind; its unit id.
int32_t nakama_add_lv1(int32_t kind);

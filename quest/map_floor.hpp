// The generated floors of the home field: ten floor plans made once per save (each a row of 19 five-column map
// segments, an antechamber and a boss room), one record per chapter, and the counts of floors cleared.
#pragma once
#include <cstdint>

#include "quest/strip_layout.hpp"

// Marks of the segment variants already taken, indexed ((pattern x 5 + position) x 16 + slot); slots 0-9 used.
constexpr int32_t kFloorPatterns = 4, kFloorPositions = 5, kFloorPickSlots = 16, kFloorVariantSlots = 10;
extern uint32_t floor_pick_tbl[kFloorPatterns * kFloorPositions * kFloorPickSlots];

// A segment's map: 38 + 40 x pattern + 8 x position + variant.
constexpr int32_t floor_segment_map(int32_t pattern, int32_t position, int32_t variant) {
    return 38 + 40 * pattern + 8 * position + variant;
}

// Floor record i (0-9) of the bound game, or null; the current one (its index kept in range).
uint8_t* map_floor_at(int32_t i);
uint8_t* map_floor_current();

void map_dungeon_plan();
void map_floor_open();
void map_floor_find();
// A free variant slot of the pattern and position, marked taken; 0 when all ten are taken.
int32_t map_floor_pick(int32_t pattern, int32_t position, int32_t sequential);
void map_floor_reset(uint8_t* record);
void map_floor_first_units();
void map_floor_clear_count();

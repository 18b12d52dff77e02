// The stage strip: the row of map columns a battle is fought on, built for a stage inside SYS_PARA (layout in
// quest/strip_layout.hpp) from the map tables, and taken down again with its pictures and fog.
#pragma once
#include <cstdint>

// Set while a built strip holds the picture cache and the fog sprite.
extern int32_t map_strip_active;

// Builds the strip of the stage: an ordinary stage shows its map from strip column 0; stages 445-454 are the
// chapter's generated floor; stage 228 gets eight obstacles.
void map_setup(int32_t stage);
// When the strip is active: releases the picture cache, the fog sprite and its textures and clears the strip.
void map_teardown();
// The first visible column follows the adventure level, as the party walks across the floor.
void map_first_column_follow();

// The generated floors of the home field.
constexpr int32_t kStageHomeField = 445, kStageFloorLast = 454;

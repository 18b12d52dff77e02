// Names of treasure maps: the prefix, middle and terrain word tables, the random picks from them, and the name a
// map shows.
#pragma once
#include <cstdint>

constexpr int32_t kTizuPrefixRows = 61;
constexpr int32_t kTizuMiddleRows = 52;

// Row texts ("" outside the tables).
const char* tizu_prefix_text(int32_t row);
const char* tizu_middle_text(int32_t row);

// A random row whose name-level band holds the level; 0 when none does.
int32_t tizu_pick_prefix(int32_t level);
int32_t tizu_pick_middle(int32_t level);
// A terrain byte for the stage: its map-graphic id x 10 + a random variant; 1 when the id has no variants.
int32_t tizu_pick_terrain(int32_t stage);

// The display name in a 512-byte static buffer that the next call overwrites (empty for null).
const char* tizu_name(const uint8_t* rec);
const char* tizu_name_by_id(int32_t id);

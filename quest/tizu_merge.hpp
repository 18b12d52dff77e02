// Fusion of two treasure maps: A is the base, B adds its enemies and plus value, the stars rise, and some metal
// or boss combinations turn the result into a special map. The two sources are consumed.
#pragma once
#include <cstdint>

#include "quest/tizu_layout.hpp"

// The record the fused map is made in before it is stored.
extern uint8_t tizu_merge_scratch[TIZU::SIZE];

// Fills out with the fused record; nothing when either map is missing.
void tizu_merge_calc(int32_t id_a, int32_t id_b, uint8_t* out);
// The same with the special-map rules applied, as the preview and the stored result show it.
void tizu_merge_preview(int32_t id_a, int32_t id_b, uint8_t* out);
// Replaces A and B by their fusion; the new map's id, 0 when either map is missing.
int32_t tizu_merge(int32_t id_a, int32_t id_b);
// The same with the fusion already made into tizu_merge_scratch (the record the player was shown): it is stored as
// it stands, not made again.
int32_t tizu_merge_store(int32_t id_a, int32_t id_b);

// The four metal kinds and the all-metal map, shared by the load repair and fusion.
#pragma once
#include <cstdint>

constexpr int32_t kTizuPrefixAllMetal = 23;
constexpr int32_t kTizuMetalKinds[4] = {902, 987, 1105, 1153};

// 1..4 for the metal kinds in that order, 0 for any other kind.
int32_t tizu_metal_index(int32_t kind);
// Clears every kind that is not metal from the eight enemy slots and the first special_slots special slots; a
// side left without metal gets 902, 987, 1105 (enemies) or 1105 (specials).
void tizu_keep_only_metal(uint8_t* rec, uint32_t special_slots);

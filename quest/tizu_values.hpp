// What a treasure map is worth and asks: the experience and gold a win pays, and the power an expedition party
// needs.
#pragma once
#include <cstdint>

#include "data/save_layout.hpp"

// 1 for a missing map.
int64_t tizu_exp_reward(int32_t id);
int64_t tizu_gold_reward(int32_t id);

// mode 0 dispatch, 1 exploration; 0 for a missing map.
int64_t tizu_required_power(int32_t id, int32_t mode);
int64_t tizu_required_power_haken(int32_t id);
int64_t tizu_required_power_tansaku(int32_t id);

// The probe enemies of the last power reckoning or dispatch, one unit record each.
constexpr int32_t kTizuProbeMax = 12;
extern uint8_t tizu_probe_units[kTizuProbeMax][SAVE::CHR_PARA_SIZE];
// Probes of the map's nonzero enemy kinds, or of its special kinds made as its bosses are, at the level, into the
// probe records from `first` on; their number.
int32_t tizu_make_probes(const uint8_t* map, bool specials, int64_t level, int32_t first);

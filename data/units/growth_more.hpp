// What deployment asks of growth, jobs, breeding and the unit battle values: a job point, the state a unit shows,
// the counter that pays a unit's map job points, and the breeding plus value.
#pragma once
#include <cstdint>

#include "data/units/battle_values.hpp" // chr_ko_rest_turns

// One job point for the unit's current job, within today's cap.
void job_point_gain(uint8_t* unit);
// The state to show: the state, else what the unit's room makes it.
uint32_t chr_disp_state(const uint8_t* unit);
// Counter 31 of the unit's equipment is non-zero.
bool chr_flag_9268(const uint8_t* unit);
// The unit's breeding plus value.
int32_t haigo_plus_value(const uint8_t* unit);

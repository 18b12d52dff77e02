// Eggs being warmed: once a turn an egg may take a skill from one of its warmers; when its turns have passed it
// hatches, and the newborn and its warmers are set free.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

// The egg whose hatching runs (0 none).
extern int32_t tamago_hatch_id;

bool tamago_skill_ok(const uint8_t* egg, int32_t skill);
int32_t tamago_find_hatchable();
void tamago_hatch_commit();

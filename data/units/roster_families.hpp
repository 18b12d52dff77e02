// The family table of the catalogue: per group the kind ids, ended by -1. Game data of our own.
#pragma once
#include <cstdint>

#include "data/units/roster.hpp"

constexpr int32_t kRosterFamilyMax = 85;
extern const int16_t roster_families[kRosterGroups][kRosterFamilyMax + 1];

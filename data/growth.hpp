// Experience, levels and growth.
#pragma once
#include <cstdint>

// The curve value of a level (experience and rewards scale with it).
int64_t level_curve(int64_t level);

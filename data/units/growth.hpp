// Experience, levels and growth: the skills a unit learns with its levels, and the reward curves of stage
// units.
#pragma once
#include <cstdint>

constexpr int32_t kLearnListMax = 2400;

// Skills of the kind's group learned at any level from level down to 1, into out (kLearnListMax entries);
// returns the count.
int32_t kind_skills_to_level(int32_t kind, int32_t* out, int64_t level);
// Learns the skills the unit has reached (mode 0 since the last report, 1 levels 1-10,000, 2 levels 1-500);
// the newly learned ids and their levels go to the lists (kLearnListMax entries); returns the count.
int32_t chr_learn_skills(uint8_t* unit, int32_t* ids, int32_t* levels, int32_t mode);
// The curve value of a level (experience and rewards scale with it).
int64_t level_curve(int64_t level);
// The two reward curves of a stage unit at a level.
int64_t chr_stat_base(const uint8_t* unit, int64_t level);
int64_t chr_stat_base2(const uint8_t* unit, int64_t level);

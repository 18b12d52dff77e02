// Jobs: the levels a unit holds in the job kinds 511-534 and the stat base they give.
#pragma once
#include <cstdint>

// The unit's level in the job (0 without an entry).
int32_t job_level(const uint8_t* unit, int32_t job);
// The sum of the unit's job levels.
int32_t job_level_sum(const uint8_t* unit);
// Jobs the unit has mastered (level 8).
int32_t job_count_mastered(const uint8_t* unit);
// The job-aware stat base of the recalculation for stat s at percentage p.
int64_t job_stat_bonus(const uint8_t* unit, int64_t percent, int32_t stat);

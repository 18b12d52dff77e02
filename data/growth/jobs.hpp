// Jobs: the job kinds 511-534 a human unit can take, the level 0-8 it holds in each job it has tried, job points
// and the daily cap, changing jobs and the rules that open them, and the stat base a job gives.
#pragma once
#include <cstdint>

constexpr int32_t kJobLevelMastered = 8;

// Index 0-15 of the job in the job list (0 when absent) and the skill-set id of that index.
int32_t job_skillset_index(int32_t job);
int32_t job_skillset_id(int32_t job);
// The job's display name (a static buffer; empty for a kind that is no job).
const char* job_name(int32_t job);
// Points from that level to the next; 999 at level 8 or more or for a job without a row.
int32_t job_points_needed(int32_t job, int32_t level);

// The unit's entry for the job (4 bytes), or null.
uint8_t* job_entry_find(uint8_t* unit, int32_t job);
const uint8_t* job_entry_find(const uint8_t* unit, int32_t job);
// Appends an entry at level 0 unless one exists; 1 when the unit has the entry afterwards.
int32_t job_entry_add(uint8_t* unit, int32_t job);
int32_t job_level(const uint8_t* unit, int32_t job);
int32_t job_points(const uint8_t* unit, int32_t job);
bool job_is_mastered(const uint8_t* unit, int32_t job);
int32_t job_points_needed_for(const uint8_t* unit, int32_t job);
int32_t job_count_mastered(const uint8_t* unit);
int32_t job_level_sum(const uint8_t* unit);
// The sum of the unit's levels in the 15 standard jobs.
int32_t job_level_sum_std(const uint8_t* unit);
bool job_can_level_up(const uint8_t* unit, int32_t job);
bool job_can_level_up_cur(const uint8_t* unit);
// Points still needed for the current job's next level (0 without one, or at level 8).
int32_t job_points_missing(const uint8_t* unit);
// Pays the points and raises the job's level; 1 when it rose.
int32_t job_level_up(uint8_t* unit, int32_t job);
// One job point for the current job, within today's cap.
void job_point_gain(uint8_t* unit);
// Changes to the job chosen on the job screen (job_sel).
void job_change(uint8_t* unit);
bool job_is_master_of(const uint8_t* unit, int32_t job);
bool job_change_allowed(const uint8_t* unit);
bool job_can_change_to(const uint8_t* unit, int32_t job);
// The job-aware stat base of the recalculation for stat s at percentage p.
int64_t job_stat_bonus(const uint8_t* unit, int64_t percent, int32_t stat);

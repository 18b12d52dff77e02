// The skills a unit learns as it rises: the kind group's skills by level, the learning table of a unit (learning
// sets, template skills, ancestry, inherited skills, special moves), learning them, and the job skills.
#pragma once
#include <cstdint>

// Room of the learned-skill lists: every skill id, the eight special and extra skills and the closing 0.
constexpr int32_t kLearnListMax = 2416;

// Modes of chr_learn_skills: since the last reported level, levels 1-10,000, levels 1-500.
constexpr int32_t kLearnSinceReport = 0, kLearnAll = 1, kLearnTo500 = 2;

// Skills of the kind's group learned at any level from level down to 1, into out (kLearnListMax entries);
// returns the count.
int32_t kind_skills_to_level(int32_t kind, int32_t* out, int64_t level);
// Skills of the kind's group learned at exactly that job level; returns the count.
int32_t kind_group_skills_at(int32_t kind, int32_t job_level, int32_t* out);
// The skills the unit learns between the relative levels from and to as a unit of the kind: ids (special forms
// as id + 16384) and the levels they come at, in learning order, each list ended by 0; returns the count.
int32_t chr_learn_table(const uint8_t* unit, int32_t kind, int64_t from, int64_t to, int32_t* ids, int64_t* levels);
// Learns the skills the unit has reached; the newly learned ids and their levels go to the lists (kLearnListMax
// entries each); returns the count.
int32_t chr_learn_skills(uint8_t* unit, int32_t* ids, int64_t* levels, int32_t mode);
// Grants again the skills of every job level the unit has reached.
void job_skills_relearn(int32_t unit_id);
// Grants the given skills that the unit has not learned (usable, learned, new); returns how many were new, their
// ids into out when it is not null.
int32_t chr_grant_skills(uint8_t* unit, const int32_t* skills, int32_t n, int32_t* out);
// Grants the special forms of the given skills that the unit lacks (usable, form learned, new); the same count.
int32_t chr_grant_special_forms(uint8_t* unit, const int32_t* skills, int32_t n, int32_t* out);

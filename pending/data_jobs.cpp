// Stand-ins for jobs: no unit holds a job level, so jobs add nothing.
#include "data/units/jobs.hpp"

int32_t job_level(const uint8_t*, int32_t) {
    return 0;
}
int32_t job_level_sum(const uint8_t*) {
    return 0;
}
int32_t job_count_mastered(const uint8_t*) {
    return 0;
}
int64_t job_stat_bonus(const uint8_t*, int64_t, int32_t) {
    return 0;
}

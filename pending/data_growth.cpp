// Stand-ins for experience, levels and growth: no skills are learned by level, stage units give no rewards, the
// level curve is the test's value; the learning is recorded.
#include "data/units/growth.hpp"
#include "pending/call_record.hpp"

int32_t kind_skills_to_level(int32_t, int32_t*, int64_t) {
    return 0;
}
int32_t chr_learn_skills(uint8_t*, int32_t*, int32_t*, int32_t) {
    stand_in_record("chr_learn_skills");
    return 0;
}
int64_t chr_stat_base(const uint8_t*, int64_t) {
    return 0;
}
int64_t chr_stat_base2(const uint8_t*, int64_t) {
    return 0;
}
int64_t level_curve(int64_t) {
    return stand_in_script().level_curve;
}

// The numbers of the character page: the job part of the base stats, the resistance rows, and the skills a unit
// would learn within its next 1,000 levels.
#include <algorithm>
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/growth/battle_values.hpp"
#include "data/growth/jobs.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "mainscene/equ_chr.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

int32_t chr_learnable_ids[kLearnListMax + 1] = {-1};
int64_t chr_learnable_levels[kLearnListMax + 1];
int32_t chr_learnable_count = 0;

namespace {

// What mastering a job adds to stats 0-9, by the job's index in the job list.
// clang-format off
constexpr int16_t kMastery[16][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {100, 0, 100, 100, 20, 20, 20, 20, 20, 20},
    {80, 0, 100, 80, 20, 20, 20, 20, 60, 20},
    {20, 10, 20, 20, 100, 20, 100, 80, 30, 60},
    {20, 10, 20, 20, 20, 100, 100, 100, 20, 30},
    {40, 0, 40, 40, 40, 20, 20, 100, 100, 20},
    {40, 0, 40, 40, 40, 30, 20, 30, 100, 40},
    {40, 0, 30, 30, 50, 40, 20, 40, 30, 100},
    {100, 0, 100, 100, 30, 30, 30, 30, 80, 30},
    {100, 5, 80, 100, 30, 80, 30, 30, 30, 30},
    {40, 15, 30, 30, 100, 100, 100, 40, 30, 80},
    {40, 10, 60, 60, 100, 30, 80, 30, 40, 80},
    {30, 10, 30, 30, 60, 80, 70, 100, 50, 100},
    {40, 5, 30, 30, 80, 60, 60, 40, 40, 100},
    {40, 5, 50, 50, 30, 90, 60, 80, 100, 30},
    {70, 10, 70, 70, 80, 80, 70, 60, 70, 60}};
// clang-format on
// The share of the job sum each stat takes, in percent (stat 1 counts the job levels instead).
constexpr int16_t kShare[10] = {11, 0, 11, 11, 25, 20, 11, 13, 12, 15};
constexpr int32_t kJobFirst = 511, kJobLast = 526, kJobNone = 520;

// The working copy of chr_learnable_build and what it was made from.
uint8_t learn_copy[CHR::SIZE];
bool learn_built = false;
int32_t learn_unit_id = 0;
int64_t learn_level = 0;
int32_t learn_ids[kLearnListMax];
int64_t learn_levels[kLearnListMax];

} // namespace

int64_t equ_para_base(const uint8_t* unit, int32_t stat) {
    if (!unit || stat < 0 || stat >= 10) return 0;
    const int64_t level = plat::rd_i64(unit, CHR::OFF_LEVEL);
    int64_t sum = 0, mastered = 0, levels = 0;
    for (int32_t job = kJobFirst; job <= kJobLast; job++) {
        const int32_t have = job_level(unit, job);
        if (job == kJobNone || have <= 0) continue;
        const int32_t j = std::min(have, kJobLevelMastered);
        levels += j;
        if (have >= kJobLevelMastered) mastered += kMastery[job_skillset_index(job)][stat];
        const uint8_t* t = kind_tmpl_get(job);
        const int64_t v = t ? plat::rd_i32(t, 4 * (KIND::TMPL_DW_CURVE + static_cast<uint32_t>(stat))) : 0;
        sum = add_clamp64(sum, mul_clamp64(stat_scale(v, level), j) / 8);
    }
    if (stat == 1) return add_clamp64(mastered, levels);
    return add_clamp64(mastered, mul_clamp64(sum, kShare[stat]) / 100);
}

EQU_RESIST_ROW equ_para_resist(uint8_t* unit, int32_t index) {
    EQU_RESIST_ROW row{0, 0, 100};
    if (!unit || index < 0 || index >= static_cast<int32_t>(CHR::RESIST_ENTRIES)) return row;
    const int32_t attr = resist_to_attr(index);
    // The breath and element rows take their class from the element abilities, the others from the effect ones.
    const int32_t cls = index <= 12 ? chr_resist_a(unit, attr) : chr_resist_b(unit, attr);
    const bool breath = index >= 1 && index <= 4;
    int64_t v = static_cast<int16_t>(plat::rd_u16(unit, CHR::OFF_RESIST_PCT + 2 * static_cast<uint32_t>(index)));
    switch (cls) {
    case 0:
        v *= 2;
        break;
    case 2:
        v = breath ? v / 2 : std::max<int64_t>(v / 16, 1);
        break;
    case 3:
        v = breath ? v / 4 : 0;
        break;
    default:
        break;
    }
    const int64_t d = 100 - v;
    row.shown = d < 0 ? -d : d;
    row.second = static_cast<int16_t>(plat::rd_u16(unit, CHR::OFF_RESIST_FLAT + 2 * static_cast<uint32_t>(index)));
    row.multiplier = cls == 0 ? 10 : cls == 2 ? 200 : cls == 3 ? 300 : 100;
    return row;
}

void chr_learnable_build(const uint8_t* unit) {
    if (!unit) return;
    const int32_t id = plat::rd_i32(unit, CHR::OFF_UNIT_ID);
    const int64_t level = plat::rd_i64(unit, CHR::OFF_LEVEL);
    if (learn_built && id == learn_unit_id && level == learn_level) return;
    std::memcpy(learn_copy, unit, CHR::SIZE);
    plat::wr_i64(learn_copy, CHR::OFF_LEVEL, add_clamp64(level, 1000));
    const int32_t n = chr_learn_skills(learn_copy, learn_ids, learn_levels, kLearnAll);
    plat::wr_i64(learn_copy, CHR::OFF_LEVEL, level);
    chr_learnable_count = std::clamp(n, 0, kLearnListMax);
    for (int32_t i = 0; i < chr_learnable_count; i++) {
        chr_learnable_ids[i] = learn_ids[i];
        chr_learnable_levels[i] = learn_levels[i];
    }
    chr_learnable_ids[chr_learnable_count] = -1;
    chr_learnable_levels[chr_learnable_count] = 0;
    learn_built = true;
    learn_unit_id = id;
    learn_level = level;
}

void chr_learnable_clear() {
    std::memset(learn_copy, 0, sizeof learn_copy);
    learn_built = false;
    chr_learnable_count = 0;
    chr_learnable_ids[0] = -1;
}

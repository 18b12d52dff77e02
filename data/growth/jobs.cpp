/*
 * Keeps a unit's job history as a short list of entries, each holding a job, a level and unspent
 * points, and applies the rules around it. Points are gained on the current job's entry, and
 * job_level_up spends them against the cost table until level 8. Mastered jobs then open further
 * ones through job_can_change_to, while job_change carries out a choice without checking those
 * rules itself. The stat bonus reads the same entries, so jobs tried earlier keep counting after a
 * change.
 */
#include "data/growth/jobs.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/chr_para_layout.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

// These bounds also size the name table, where a job's name stands at job - 511.
constexpr int32_t kJobFirst = 511, kJobLast = 534;
// More than the 255 points an entry's byte can hold, so a level without a cost row can never be
// paid for.
constexpr int32_t kNoRow = 999;

// The job list (entry 0: no job) and the skill set of each entry.
constexpr int16_t kJobList[16] = {0, 512, 515, 513, 514, 516, 517, 518, 521, 522, 519, 523, 525, 524, 526, 511};
// Runs parallel to kJobList and must keep its order: job 513 is entry 3 there, so its skill set is
// 537.
constexpr int16_t kJobSkillSets[16] = {0, 535, 536, 537, 538, 539, 540, 541, 542, 543, 544, 545, 546, 547, 548, 549};

// Points from level 0 to 1, 1 to 2, ... 7 to 8.
struct JobPoints {
    int16_t job;
    int16_t need[8];
};
// The row with job -1 ends the search and must stay last. Costs are per level, not running totals:
// job 512 needs 3 points, then 10 more, 150 in all up to level 8.
constexpr JobPoints job_exp_tbl[] = {{512, {3, 10, 12, 15, 20, 25, 30, 35}}, {515, {3, 12, 16, 18, 20, 25, 28, 30}},
                                     {513, {3, 13, 15, 22, 27, 35, 30, 40}}, {514, {3, 13, 18, 20, 25, 28, 30, 40}},
                                     {516, {3, 8, 9, 13, 18, 22, 30, 40}},   {517, {3, 7, 8, 15, 22, 24, 28, 33}},
                                     {518, {3, 7, 8, 15, 22, 24, 28, 30}},   {521, {5, 15, 20, 25, 30, 40, 50, 55}},
                                     {522, {5, 15, 20, 25, 30, 40, 50, 55}}, {519, {5, 15, 23, 27, 45, 40, 50, 60}},
                                     {523, {5, 10, 12, 26, 30, 35, 40, 50}}, {525, {5, 10, 15, 20, 25, 35, 40, 50}},
                                     {524, {5, 8, 14, 22, 26, 28, 38, 48}},  {526, {5, 12, 15, 20, 25, 30, 32, 45}},
                                     {511, {5, 10, 20, 30, 40, 50, 60, 70}}, {-1, {}}};

// Names of the job kinds 511-534.
constexpr const char* kJobNames[kJobLast - kJobFirst + 1] = {
    "ゆうしゃ",     "せんし",         "まほうつかい", "そうりょ",   "ぶとうか",       "とうぞく",
    "かりうど",     "おどりこ",       "けんじゃ",     "みならい",   "きし",           "せいきし",
    "まほうせんし", "ぎんゆうしじん", "かぜのまいて", "にんじゃ",   "あんこくきし",   "りゅうきし",
    "せいれいし",   "ぐんし",         "せんにん",     "ものまねし", "てんしのつかい", "まおうのつかい"};

// Jobs that open by mastering two others, and the advanced jobs of which three open job 511.
struct TwoMasters {
    int16_t job, a, b;
};
// The job in front opens when the other two are mastered, in either order of training.
constexpr TwoMasters kOpenByTwo[] = {{521, 512, 515}, {522, 515, 514}, {523, 512, 513},
                                     {524, 516, 518}, {525, 517, 518}, {526, 516, 517}};
constexpr int16_t kAdvanced[7] = {521, 522, 523, 524, 519, 525, 526};
// Units of these kinds can take job 519 by level alone, without mastering two jobs.
constexpr int32_t kKinds519[3] = {215, 22, 23};

uint32_t entry_count(const uint8_t* unit) {
    // The count comes from saved files: no more entries than the list has room for.
    return std::min(plat::rd_u32(unit, CHR::OFF_JOB_COUNT), JOB_ENTRY::MAX);
}
uint32_t entry_off(uint32_t i) {
    return CHR::OFF_JOB_ENTRIES + i * JOB_ENTRY::SIZE;
}
int32_t entry_job(const uint8_t* e) {
    return plat::rd_u16(e, JOB_ENTRY::OFF_JOB);
}
bool is_standard(int32_t job) {
    return job != 0 && job_skillset_index(job) != 0;
}

// The job kind a kind's natural-job byte stands for, 0 for none.
int32_t natural_job(int32_t kind) {
    // Values 7 to 15 give jobs 511 to 519, and 17 to 22 give 521 to 526, so 10 stands for 514. The
    // gap at 16 leaves out 520, which cannot be taken as a job.
    const uint8_t* k = kind_data_get(kind);
    uint8_t v = k ? k[KIND::OFF_NATURAL_JOB] : 0;
    if (v >= 7 && v <= 15) return 511 + (v - 7);
    if (v >= 17 && v <= 22) return 521 + (v - 17);
    return 0;
}

// Visits the entries in list order and does nothing for a null unit, which lets the counting
// methods below skip their own check.
template <typename F> void each_entry(const uint8_t* unit, F f) {
    if (!unit) return;
    for (uint32_t i = 0; i < entry_count(unit); i++) f(unit + entry_off(i));
}

int32_t kind_of(const uint8_t* unit) {
    return plat::rd_i32(unit, CHR::OFF_KIND);
}

} // namespace

int32_t job_skillset_index(int32_t job) {
    // Starts at 1 because index 0 means no job and doubles as the result for a job that is not
    // listed.
    for (int32_t i = 1; i < 16; i++)
        if (kJobList[i] == job) return i;
    return 0;
}

int32_t job_skillset_id(int32_t job) {
    return kJobSkillSets[job_skillset_index(job)];
}

const char* job_name(int32_t job) {
    // The buffer is shared, so the next call overwrites the text; use or copy it first. At most 63
    // bytes are copied, which leaves the final zero in place.
    static char name[64];
    name[0] = 0;
    if (job >= kJobFirst && job <= kJobLast) std::strncpy(name, kJobNames[job - kJobFirst], sizeof(name) - 1);
    return name;
}

int32_t job_points_needed(int32_t job, int32_t level) {
    // Only levels 0 to 7 have a next step, and the check also keeps the index inside the row.
    if (level < 0 || level >= kJobLevelMastered) return kNoRow;
    for (int32_t i = 0; job_exp_tbl[i].job >= 0; i++)
        if (job_exp_tbl[i].job == job) return job_exp_tbl[i].need[level];
    return kNoRow;
}

uint8_t* job_entry_find(uint8_t* unit, int32_t job) {
    return const_cast<uint8_t*>(job_entry_find(static_cast<const uint8_t*>(unit), job));
}

const uint8_t* job_entry_find(const uint8_t* unit, int32_t job) {
    if (!unit) return nullptr;
    for (uint32_t i = 0; i < entry_count(unit); i++)
        if (entry_job(unit + entry_off(i)) == job) return unit + entry_off(i);
    return nullptr;
}

// New entries go to the end of the list. A full list refuses a new job but still reports 1 for one
// it already holds.
int32_t job_entry_add(uint8_t* unit, int32_t job) {
    if (!unit) return 0;
    if (job_entry_find(unit, job)) return 1;
    uint32_t n = entry_count(unit);
    if (n >= JOB_ENTRY::MAX) return 0;
    uint8_t* e = unit + entry_off(n);
    plat::wr_u16(e, JOB_ENTRY::OFF_JOB, static_cast<uint16_t>(job));
    e[JOB_ENTRY::OFF_LEVEL] = 0;
    e[JOB_ENTRY::OFF_POINTS] = 0;
    // The count is raised last, once the entry's fields have replaced whatever the slot held.
    plat::wr_u32(unit, CHR::OFF_JOB_COUNT, n + 1);
    return 1;
}

// A result of 0 can mean a fresh entry or none at all; use job_entry_find to tell them apart.
int32_t job_level(const uint8_t* unit, int32_t job) {
    const uint8_t* e = job_entry_find(unit, job);
    return e ? e[JOB_ENTRY::OFF_LEVEL] : 0;
}

int32_t job_points(const uint8_t* unit, int32_t job) {
    const uint8_t* e = job_entry_find(unit, job);
    return e ? e[JOB_ENTRY::OFF_POINTS] : 0;
}

bool job_is_mastered(const uint8_t* unit, int32_t job) {
    return job_level(unit, job) == kJobLevelMastered;
}

int32_t job_points_needed_for(const uint8_t* unit, int32_t job) {
    return job_points_needed(job, job_level(unit, job));
}

// Counts trained entries only. Mastery that job_is_master_of grants through a natural job is not
// included.
int32_t job_count_mastered(const uint8_t* unit) {
    int32_t n = 0;
    each_entry(unit, [&](const uint8_t* e) {
        if (entry_job(e) != 0 && e[JOB_ENTRY::OFF_LEVEL] >= kJobLevelMastered) n++;
    });
    return n;
}

int32_t job_level_sum(const uint8_t* unit) {
    int32_t n = 0;
    each_entry(unit, [&](const uint8_t* e) {
        if (entry_job(e) != 0) n += e[JOB_ENTRY::OFF_LEVEL];
    });
    return n;
}

int32_t job_level_sum_std(const uint8_t* unit) {
    int32_t n = 0;
    each_entry(unit, [&](const uint8_t* e) {
        if (is_standard(entry_job(e))) n += e[JOB_ENTRY::OFF_LEVEL];
    });
    return n;
}

bool job_can_level_up(const uint8_t* unit, int32_t job) {
    const uint8_t* e = job_entry_find(unit, job);
    if (!e || e[JOB_ENTRY::OFF_LEVEL] >= kJobLevelMastered) return false;
    // The cost is that of the level held now: job 512 at level 1 needs 10 points.
    return e[JOB_ENTRY::OFF_POINTS] >= job_points_needed(job, e[JOB_ENTRY::OFF_LEVEL]);
}

bool job_can_level_up_cur(const uint8_t* unit) {
    return unit && job_can_level_up(unit, plat::rd_i32(unit, CHR::OFF_JOB));
}

int32_t job_points_missing(const uint8_t* unit) {
    if (!unit) return 0;
    int32_t job = plat::rd_i32(unit, CHR::OFF_JOB);
    const uint8_t* e = job ? job_entry_find(unit, job) : nullptr;
    if (!e || e[JOB_ENTRY::OFF_LEVEL] >= kJobLevelMastered) return 0;
    // Points can pile up beyond the cost before the level is raised, so the difference is held at
    // 0.
    return std::max(0, job_points_needed(job, e[JOB_ENTRY::OFF_LEVEL]) - e[JOB_ENTRY::OFF_POINTS]);
}

// Raises one level per call and keeps the surplus: job 512 at level 1 with 12 points pays 10 and
// stands at level 2 with 2 left.
int32_t job_level_up(uint8_t* unit, int32_t job) {
    if (!job_can_level_up(unit, job)) return 0;
    uint8_t* e = job_entry_find(unit, job);
    // The cost must be taken before the level rises, or the price of the following level would be
    // charged. The check above ensures the subtraction cannot go below zero.
    e[JOB_ENTRY::OFF_POINTS] =
        static_cast<uint8_t>(e[JOB_ENTRY::OFF_POINTS] - job_points_needed(job, e[JOB_ENTRY::OFF_LEVEL]));
    e[JOB_ENTRY::OFF_LEVEL]++;
    return 1;
}

void job_point_gain(uint8_t* unit) {
    if (!unit) return;
    int32_t job = plat::rd_i32(unit, CHR::OFF_JOB);
    uint8_t* e = job ? job_entry_find(unit, job) : nullptr;
    if (!e || e[JOB_ENTRY::OFF_LEVEL] >= kJobLevelMastered) return;
    uint32_t today = plat::rd_u32(unit, CHR::OFF_JOB_POINTS);
    // The cap is compared with the unit's own counter, which runs across jobs, so switching jobs
    // gives no extra points.
    if (today >= static_cast<uint32_t>(diff_job_point_cap())) return;
    // The entry keeps its points in a byte: they stop at 255 rather than wrap to nothing.
    if (e[JOB_ENTRY::OFF_POINTS] < 255) e[JOB_ENTRY::OFF_POINTS]++;
    plat::wr_u32(unit, CHR::OFF_JOB_POINTS, today + 1);
}

void job_change(uint8_t* unit) {
    if (!unit) return;
    int32_t job = static_cast<int32_t>(job_sel);
    // Choosing the unit's own kind means going back to no job. Entries, stats, HP and MP stay as
    // they are.
    if (job == kind_of(unit)) {
        plat::wr_u32(unit, CHR::OFF_JOB, 0);
        return;
    }
    job_entry_add(unit, job);
    const uint8_t* e = job_entry_find(unit, job);
    // The entry is missing only when the list was full; the unit then keeps its old job.
    if (!e) return;
    plat::wr_i32(unit, CHR::OFF_JOB, job);
    // A job still at level 0 has to be trained first, and while the needed points are set
    // job_can_change_to refuses another change. A job with a level is taken up at once.
    if (e[JOB_ENTRY::OFF_LEVEL] == 0) {
        plat::wr_u32(unit, CHR::OFF_JOB_NEEDED, static_cast<uint32_t>(job_points_needed(job, 0)));
        plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_TRAINING);
    }
    chr_recalc(unit);
    // HP and MP are refilled from the first two final stats, so this has to follow the
    // recalculation.
    plat::wr_i64(unit, CHR::OFF_HP, plat::rd_i64(unit, CHR::OFF_FINAL));
    plat::wr_i64(unit, CHR::OFF_MP, plat::rd_i64(unit, CHR::OFF_FINAL + 8));
}

bool job_is_master_of(const uint8_t* unit, int32_t job) {
    if (!unit) return false;
    // From level 50 a unit counts as master of its kind's natural job without an entry for it. The
    // test for job 0 keeps kinds with no natural job from matching.
    if (plat::rd_i64(unit, CHR::OFF_LEVEL) >= 50 && job != 0 && natural_job(kind_of(unit)) == job) return true;
    return job_level(unit, job) == kJobLevelMastered;
}

bool job_change_allowed(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_EGG_MARK) == 0 && kind_is_human(kind_of(unit));
}

bool job_can_change_to(const uint8_t* unit, int32_t job) {
    // Training, deployment or any state but ready blocks every change, including the return to the
    // unit's own kind.
    if (!unit || plat::rd_u32(unit, CHR::OFF_JOB_NEEDED) != 0 || chr_deployed_here(unit)) return false;
    if (plat::rd_u32(unit, CHR::OFF_STATE) != CHR::STATE_READY) return false;
    // Comes before the human check, so this choice does not depend on job_change_allowed.
    if (job == kind_of(unit)) return true;
    if (job < kJobFirst || job > kJobLast || job == 520 || job >= 527) return false;
    if (!job_change_allowed(unit)) return false;
    if (job >= 512 && job <= 518) return true;
    // A job that already has an entry stays open, so the opening rules below matter only for the
    // first time.
    if (job_entry_find(unit, job)) return true;
    auto master = [&](int32_t j) { return job_is_master_of(unit, j); };
    // Any three of the seven advanced jobs are enough, and a natural job held at level 50 counts
    // among them.
    if (job == 511) return std::count_if(std::begin(kAdvanced), std::end(kAdvanced), master) >= 3;
    if (job == 519) {
        bool kind_ok = std::find(std::begin(kKinds519), std::end(kKinds519), kind_of(unit)) != std::end(kKinds519);
        // Two separate ways in: one of the listed kinds at level 20 or more, or mastery of both
        // 514 and 513.
        return (kind_ok && plat::rd_i64(unit, CHR::OFF_LEVEL) >= 20) || (master(514) && master(513));
    }
    for (const TwoMasters& r : kOpenByTwo)
        if (r.job == job) return master(r.a) && master(r.b);
    return false;
}

// Takes the best single source, the unit's own kind or one of its standard jobs, and returns half
// of it. Sources are never added together, so a further job helps only where its value beats the
// best so far.
int64_t job_stat_bonus(const uint8_t* unit, int64_t percent, int32_t stat) {
    if (!unit || diff_is_hard_any() || stat < 0 || stat >= 10) return 0;
    // Jobs are looked up as kinds here, each with its own template. A missing template counts as
    // 0.
    auto curve = [&](int32_t kind) {
        const uint8_t* t = kind_tmpl_get(kind);
        return t ? static_cast<int64_t>(plat::rd_i32(t, 4 * (KIND::TMPL_DW_CURVE + static_cast<uint32_t>(stat)))) : 0;
    };
    int64_t best = stat_scale(curve(kind_of(unit)), percent);
    each_entry(unit, [&](const uint8_t* e) {
        int32_t job = entry_job(e);
        if (!is_standard(job)) return;
        // A job counts in proportion to its level, so level 4 gives half its value. Multiplying
        // first keeps small values: 7 at level 4 gives 28 / 8 = 3, where dividing first would give
        // 0.
        int64_t v = mul_clamp64(stat_scale(curve(job), percent), e[JOB_ENTRY::OFF_LEVEL]) / 8;
        best = std::max(best, v);
    });
    return best / 2;
}

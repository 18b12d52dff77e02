#include "data/growth/experience.hpp"

#include <algorithm>
#include <iterator>

#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

using i128 = __int128;

// The step to level s costs curve[s] at rate 100 up to level 100, then 500 more per level.
constexpr int64_t kCurveHead[] = {
    0,    0,    2,    6,    12,   20,   30,   42,   56,   72,    90,    110,   133,   159,   189,   223,  261,
    304,  353,  406,  464,  528,  598,  674,  757,  848,  948,   1058,  1178,  1308,  1448,  1598,  1758, 1928,
    2108, 2298, 2498, 2708, 2928, 3158, 3398, 3648, 3908, 4178,  4458,  4748,  5048,  5358,  5678,  6008, 6348,
    6698, 7058, 7428, 7808, 8198, 8598, 9008, 9428, 9858, 10298, 10748, 11208, 11678, 12158, 12648, 13148};
constexpr int64_t kCurveStep = 500;
constexpr int32_t kCurveTop = 100;
struct Curve {
    int64_t v[kCurveTop + 1];
};
constexpr Curve make_curve() {
    Curve c{};
    constexpr int32_t head = static_cast<int32_t>(std::size(kCurveHead));
    for (int32_t i = 0; i <= kCurveTop; i++) c.v[i] = i < head ? kCurveHead[i] : c.v[i - 1] + kCurveStep;
    return c;
}
constexpr Curve kCurve = make_curve();
static_assert(kCurve.v[100] == 30148);

// Every step to a level above this one costs SAT_CAP.
constexpr int64_t kLevelTop = 20000000000000LL;

// Partial sums stay far inside the 128-bit range; the total is clamped to 64 bits at the end.
constexpr i128 kBig = static_cast<i128>(1) << 100;
i128 clamp_big(i128 v) {
    return v > kBig ? kBig : v < -kBig ? -kBig : v;
}
i128 mul_big(i128 a, i128 b) {
    i128 r;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? -kBig : kBig;
    return clamp_big(r);
}

int64_t step_cost(int64_t s, int64_t rate) {
    if (s > kLevelTop) return SAT_CAP;
    i128 base =
        s <= kCurveTop ? kCurve.v[std::max<int64_t>(s, 0)] : static_cast<i128>(s - 100) * kCurveStep + kCurve.v[100];
    i128 c = base * rate / 100;
    return c > SAT_CAP ? SAT_CAP : static_cast<int64_t>(c);
}

// The sum of step_cost(s) over s = a..b. Above level 100 a step costs 5 r (s - 100) + C exactly (500 r (s - 100)
// divides by 100 and has the sign of C), so the long stretches are summed in closed form: no walk over millions of
// levels, and no 64-bit sum that can overflow.
i128 cost_sum(int64_t a, int64_t b, int64_t rate) {
    if (a > b) return 0;
    i128 sum = 0;
    for (int64_t s = a; s <= std::min<int64_t>(b, kCurveTop); s++) sum += step_cost(s, rate);
    int64_t lo = std::max<int64_t>(a, kCurveTop + 1), hi = std::min(b, kLevelTop);
    if (lo <= hi) {
        const i128 c = static_cast<i128>(kCurve.v[100]) * rate / 100;
        const i128 slope = static_cast<i128>(5) * rate;
        int64_t lin_hi = hi;
        if (rate > 0) {
            // The last level whose step still costs less than SAT_CAP.
            i128 room = static_cast<i128>(SAT_CAP) - c;
            lin_hi = room < 0 ? lo - 1 : static_cast<int64_t>(std::min<i128>(hi, 100 + room / slope));
            if (lin_hi < lo - 1) lin_hi = lo - 1;
        }
        if (lin_hi >= lo) {
            i128 t1 = lo - 100, t2 = lin_hi - 100, count = lin_hi - lo + 1;
            i128 tsum = (t1 + t2) * count / 2;
            sum = clamp_big(sum + clamp_big(mul_big(slope, tsum) + mul_big(c, count)));
        }
        if (hi > lin_hi) sum = clamp_big(sum + mul_big(static_cast<i128>(hi - lin_hi), SAT_CAP));
    }
    if (b > kLevelTop) {
        int64_t from = std::max(a, kLevelTop + 1);
        sum = clamp_big(sum + mul_big(static_cast<i128>(b) - from + 1, SAT_CAP));
    }
    return sum;
}

int64_t i64(const uint8_t* u, uint32_t off) {
    return plat::rd_i64(u, off);
}

int64_t exp_pool() {
    return sys_para ? plat::rd_i64(sys_para, SP::OFF_EXP_POOL) : 0;
}

// The pending level-ups can be paid; *missing is the experience the unit lacks for them.
bool payable(const uint8_t* u, int64_t* missing) {
    uint32_t state = plat::rd_u32(u, CHR::OFF_STATE);
    if (state == CHR::STATE_PLACED || (state >= CHR::STATE_STANDING && state <= 8)) return false;
    int64_t p = i64(u, CHR::OFF_PENDING_LEVELS);
    if (p <= 0) return false;
    *missing = chr_exp_missing(u, p);
    return *missing <= 0 || *missing <= exp_pool();
}

const uint8_t* base_kind(const uint8_t* unit) {
    return unit ? kind_data_get(plat::rd_i32(unit, CHR::OFF_BASE_KIND)) : nullptr;
}

} // namespace

int64_t level_curve(int64_t level) {
    if (level < 0) return 0;
    if (level < kCurveTop) return kCurve.v[level + 1];
    return add_clamp64(kCurve.v[100], mul_clamp64(level - 99, kCurveStep));
}

int64_t chr_exp_rate(const uint8_t* unit) {
    if (!unit) return 0;
    int64_t rate = i64(unit, CHR::OFF_EXP_RATE_BASE);
    if (unit[CHR::OFF_EXP_RATE_OVERRIDE]) {
        const uint8_t* t = kind_tmpl_get(plat::rd_i32(unit, CHR::OFF_KIND));
        rate = t ? plat::rd_u32(t, 4 * KIND::TMPL_DW_EXP_RATE) : 0;
    }
    rate = add_clamp64(rate, job_level_sum_std(unit));
    int64_t generation = i64(unit, CHR::OFF_GENERATION);
    if (generation != 0) rate = add_clamp64(rate, mul_clamp64(2, generation));
    return rate;
}

int64_t chr_exp_for_levels(const uint8_t* unit, int64_t n) {
    if (!unit || n <= 0) return 0;
    int64_t level = i64(unit, CHR::OFF_LEVEL);
    int64_t last = add_clamp64(level, n);
    return clamp_i64(cost_sum(add_clamp64(level, 1), last, chr_exp_rate(unit)));
}

int64_t chr_exp_missing(const uint8_t* unit, int64_t n) {
    if (!unit) return 0;
    return sub_clamp64(chr_exp_for_levels(unit, n), i64(unit, CHR::OFF_EXP));
}

bool chr_can_level_up(int32_t unit_id) {
    const uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return false;
    uint32_t role = plat::rd_u32(u, CHR::OFF_ROLE);
    if (role == 2 || role == 13 || plat::rd_i32(u, CHR::OFF_KIND) == kKindCastle) return false;
    return chr_exp_missing(u, 1) <= 0;
}

void chr_levels_ready(int32_t unit_id) {
    uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return;
    plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, 0);
    if (!chr_can_level_up(unit_id)) return;
    // The largest n whose n levels the experience pays for, as the walk from 1 would find it. Steps cost at least
    // the one before (with a negative rate they cost nothing or less up to the top level, then SAT_CAP), so the
    // levels paid for are one stretch from 1 and a bisection finds its end without walking millions of levels.
    int64_t level = i64(u, CHR::OFF_LEVEL);
    int64_t lo = 1, hi = add_clamp64(std::max<int64_t>(0, kLevelTop - level), 4096);
    hi = std::min(hi, INT64_MAX - std::max<int64_t>(level, 0));
    while (lo < hi) {
        int64_t mid = lo + (hi - lo + 1) / 2;
        if (chr_exp_missing(u, mid) <= 0)
            lo = mid;
        else
            hi = mid - 1;
    }
    plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, lo);
}

bool chr_can_buy_level(int32_t unit_id) {
    const uint8_t* u = chr_get_by_id(unit_id);
    int64_t missing = 0;
    return u && payable(u, &missing);
}

void chr_buy_level(int32_t unit_id) {
    uint8_t* u = chr_get_by_id(unit_id);
    int64_t missing = 0;
    if (!u || !payable(u, &missing)) return;
    int64_t p = i64(u, CHR::OFF_PENDING_LEVELS);
    if (missing <= 0) {
        plat::wr_i64(u, CHR::OFF_EXP, sub_clamp64(i64(u, CHR::OFF_EXP), chr_exp_for_levels(u, p)));
    } else {
        plat::wr_i64(u, CHR::OFF_EXP, 0);
        plat::wr_i64(sys_para, SP::OFF_EXP_POOL, exp_pool() - missing);
    }
    plat::wr_i64(u, CHR::OFF_LEVEL, add_clamp64(i64(u, CHR::OFF_LEVEL), p));
    plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, 0);
    chr_recalc(u);
    chr_recalc_heal(u);
}

void pool_level_up_all() {
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!u || !plat::rd_u32(u, CHR::OFF_IN_USE)) continue;
        int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        if (!chr_can_level_up(id)) continue;
        chr_levels_ready(id);
        chr_buy_level(id);
        chr_learn_skills(u, ids, levels, kLearnSinceReport);
        plat::wr_i64(u, CHR::OFF_LAST_LEVEL, i64(u, CHR::OFF_LEVEL));
    }
}

uint8_t chr_kind_rank(const uint8_t* unit) {
    const uint8_t* k = base_kind(unit);
    return k ? k[KIND::OFF_RANK] : 0;
}

uint8_t chr_kind_class(const uint8_t* unit) {
    const uint8_t* k = base_kind(unit);
    return k ? k[KIND::OFF_CLASS] : 0;
}

/*
 * Answers rule questions from the world record, the system save and one run-time flag, and scales
 * stats by a percentage. Nothing is cached: the difficulty is read again at each call, so a change
 * takes effect at once, in stat_scale too.
 */
#include "data/rules/rule_switches.hpp"

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace {

// The share of a stat below 100 %, in ten-thousandths, by percentage 0-99: slow at first, linear from 80 %.
constexpr int16_t kScaleCurve[100] = {
    0,    0,    35,   72,   111,  152,  195,  240,  288,  339,  394,  452,  513,  577,  644,  714,  787,
    863,  942,  1024, 1109, 1197, 1288, 1382, 1479, 1579, 1682, 1788, 1897, 2009, 2124, 2242, 2363, 2487,
    2614, 2744, 2877, 3012, 3147, 3282, 3417, 3552, 3687, 3822, 3957, 4092, 4227, 4362, 4497, 4632, 4763,
    4892, 5019, 5144, 5267, 5388, 5507, 5624, 5739, 5852, 5963, 6072, 6179, 6284, 6385, 6486, 6587, 6688,
    6789, 6890, 6991, 7092, 7193, 7294, 7395, 7496, 7597, 7698, 7799, 7900, 8000, 8100, 8200, 8300, 8400,
    8500, 8600, 8700, 8800, 8900, 9000, 9100, 9200, 9300, 9400, 9500, 9600, 9700, 9800, 9900};
// With too few values in the list the tail would silently be filled with zeros; the check on entry
// 99 then stops the build.
static_assert(kScaleCurve[80] == 8000 && kScaleCurve[99] == 9900);

bool enemy_make_flag = false;

uint32_t world_u32(uint32_t off) {
    // With no record bound the result is 0, which matches neither hard difficulty, so the rates
    // fall to their last case.
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}

uint32_t difficulty() {
    return world_u32(SP::OFF_DIFFICULTY);
}

} // namespace

int32_t rule_always_on() {
    return 1;
}

bool diff_is_hard() {
    return difficulty() == kDiffHard;
}
bool diff_is_very_hard() {
    return difficulty() == kDiffVeryHard;
}
bool diff_is_very_hard2() {
    return difficulty() == kDiffVeryHard;
}
bool diff_is_hard_any() {
    return diff_is_hard() || diff_is_very_hard();
}

int32_t diff_param_rate() {
    return diff_is_very_hard() ? 75 : diff_is_hard() ? 100 : 200;
}
int32_t diff_param_rate2() {
    return diff_is_hard_any() ? 100 : 200;
}
int32_t diff_encounter_threshold() {
    return diff_is_very_hard() ? 0 : diff_is_hard() ? 5 : 100;
}
int32_t diff_job_point_cap() {
    return diff_is_hard_any() ? 10 : 100;
}

bool cfg_click_equip() {
    return world_u32(SP::OFF_CLICK_EQUIP) != 0;
}
bool cfg_click_forge() {
    // Read from the system save, so unlike cfg_click_equip it does not depend on a bound game.
    return sys_save[OFF_SYS_SAVE_OPT_CLICK_STRENGTHEN] != 0;
}

int32_t party_cap_get() {
    // The stored limit counts only once its flag is set; game_start_fix_para sets both, with a
    // limit from 500 to 900.
    return world_u32(SP::OFF_PARTY_LIMIT_SET) ? static_cast<int32_t>(world_u32(SP::OFF_PARTY_LIMIT)) : 500;
}

int32_t limit_break_mode_get() {
    return static_cast<int32_t>(world_u32(SP::OFF_LIMIT_BREAK_MODE));
}
bool limit_break_mode_is_100() {
    return limit_break_mode_get() == 100;
}

void enemy_make_flag_set() {
    // A plain flag, not a counter: one clear ends it however often it was set.
    enemy_make_flag = true;
}
void enemy_make_flag_clear() {
    enemy_make_flag = false;
}
bool enemy_make_flag_get() {
    return enemy_make_flag;
}

int64_t stat_scale(int64_t value, int64_t percent) {
    // Zero has to leave first, because the cap test divides by value.
    if (value == 0) return 0;
    // Only a positive value can pass the cap; a negative one scales like any other.
    if (value > 0 && SAT_CAP / value <= percent) return SAT_CAP;
    // The product is formed in 128 bits, since a large negative value times percent could overflow
    // 64.
    __int128 v = value;
    if (percent < 100) {
        if (diff_is_very_hard()) return clamp_i64(v * percent / 100);
        // A negative percent uses entry 0 and gives 0. Below the cap, 1000 at 50 percent gives
        // 1000 * 4763 / 10000 = 476, against 500 on the very hard difficulty.
        return clamp_i64(v * kScaleCurve[percent < 0 ? 0 : percent] / 10000);
    }
    return cap64(clamp_i64(v * percent / 100));
}

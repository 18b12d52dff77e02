// Rule switches and difficulty rules: the difficulty and the rates it selects, a few setting switches, the
// scaling of 64-bit stats by a percentage, and the flag raised while stage enemies are made. Outside a game (no
// world record bound) every switch reads as off and the difficulty as normal.
#pragma once
#include <cstdint>

constexpr uint32_t kDiffNormal = 3, kDiffHard = 4, kDiffVeryHard = 6;

// A rule switch fixed in the on position.
int32_t rule_always_on();
bool diff_is_hard();        // difficulty 4
bool diff_is_very_hard();   // difficulty 6
bool diff_is_very_hard2();  // difficulty 6
bool diff_is_hard_any();    // 4 or 6
int32_t diff_param_rate();  // 75, 100, 200 (difficulty 6, 4, other)
int32_t diff_param_rate2(); // 100, 100, 200
int32_t diff_encounter_threshold();
int32_t diff_job_point_cap();

bool cfg_click_equip();
bool cfg_click_forge();
// The most companions the player may keep.
int32_t party_cap_get();
int32_t limit_break_mode_get();
bool limit_break_mode_is_100();

void enemy_make_flag_set();
void enemy_make_flag_clear();
bool enemy_make_flag_get();

// value scaled by percent: a fixed curve below 100 % (except on the very hard difficulty), saturating at SAT_CAP.
int64_t stat_scale(int64_t value, int64_t percent);

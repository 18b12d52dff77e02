// Bonus events: 103 achievements of play statistics, each with a target and a reward (an item of the list
// "ボーナス", or for six of them a companion who joins through a story event); and the table that shows them all.
// A bonus is picked (reward-handed mark), granted with a pop-up, then marked earned once the caller is done.
#pragma once
#include <cstdint>

#include "data/main_scene_calls.hpp"

constexpr int32_t kBonusCount = 103;
constexpr const char* kBonusRewardList = "ボーナス";

// Titles and stored targets by id; id 0 names no bonus.
extern const char* const bonus_label_tbl[kBonusCount + 1];
extern const int32_t bonus_target_tbl[kBonusCount + 1];

// What the last evaluation found.
struct BONUS_EVAL {
    int64_t progress;
    int64_t target;
    int32_t companion; // the kind who joins, 0 when the reward is an item
    int32_t reward;    // the reward item
};
extern BONUS_EVAL bonus_eval;
// The bonus picked for granting, 0 none.
extern int32_t bonus_pending;

// Evaluates one bonus into bonus_eval; 1 when its target is reached.
int32_t bonus_check(int32_t id);
// Picks the first reached bonus that can be granted now; 1 when one was picked.
int32_t bonus_find_next();
// Grants the picked bonus with the information pop-up; 1 when its companion's join event must play now.
int32_t bonus_grant_show();
// Marks the picked bonus earned and forgets it.
void bonus_mark_done();
int32_t bonus_any_done();
// Writes the ids 1-103 and zeros up to `size` entries; returns 103.
int32_t bonus_id_list(int32_t* buffer, int32_t size);

// The bonus table of the camp menu; it closes with etc_abi_close.
void etc_evt_open();
void etc_evt_update();
int32_t etc_evt_done();

/*
 * Makes trial quests out of a fixed table and answers questions about the current one: its goal,
 * progress, restrictions and bonus. quest_trial_create takes the table in order as the adventure
 * level rises, and draws entries at random once the done bytes in sys_para are all set. The
 * queries look the current record up again at each call, so zeroing the current id in siren_finish
 * turns the restrictions and bonuses off together. siren_finish doesn't look at the goal itself;
 * siren_is_done has to be asked before it.
 */
#include "quest/siren.hpp"
#include "data/clock.hpp"

#include <algorithm>

#include "data/item.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_random.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_rewards.hpp"
#include "quest/quest_texts.hpp"
#include "quest/tizu_block.hpp"
#include "shell/common/random.hpp"

namespace {

struct TrialEntry {
    int32_t kind, goal, rank;
};
// The order in which trials become available; a negative kind ends it.
constexpr TrialEntry kTrials[] = {
    {1, 3, 1},   {3, 5, 1},  {5, 1, 1},   {5, 3, 2},   {6, 3, 2},  {8, 50, 2}, {4, 2, 2},  {1, 5, 3},
    {3, 10, 3},  {5, 5, 3},  {8, 100, 3}, {7, 3, 3},   {6, 5, 3},  {2, 10, 3}, {3, 20, 4}, {1, 10, 4},
    {2, 12, 4},  {7, 5, 4},  {8, 200, 4}, {2, 14, 4},  {4, 3, 4},  {5, 10, 5}, {6, 10, 5}, {7, 10, 5},
    {8, 300, 5}, {2, 16, 5}, {2, 20, 6},  {11, 0, 7},  {10, 0, 7}, {9, 0, 7},  {13, 0, 8}, {12, 0, 8},
    {14, 0, 9},  {15, 0, 9}, {16, 0, 10}, {17, 0, 10}, {-1, 0, 0},
};

// The goal a restriction trial (kinds 9 to 17) has to reach, and the base of its bonus factor.
// Measure 3 at level 2 reads index 3 + 4 x 2 = 11, a goal of 200 with factor 3.
struct GoalBonus {
    int32_t goal, factor;
};
// By measure m (0..3) + 4 x level l (0..3).
constexpr GoalBonus kGoalBonus[16] = {
    {0, 1}, {0, 1},  {0, 1},  {0, 1},   {0, 1}, {5, 2},  {5, 2},  {100, 2},
    {0, 1}, {10, 3}, {10, 3}, {200, 3}, {0, 1}, {20, 5}, {20, 5}, {300, 5},
};

constexpr int32_t kTrialKind = 19;
constexpr int32_t kTrialClient = 1330;
constexpr int32_t kTrialVariant = 14;
constexpr int32_t kTrialDays = 5;
constexpr int32_t kStartLevel = 40;
constexpr int32_t kLevelsPerTrial = 5;
constexpr int32_t kFallbackReward = 1962;
constexpr int32_t kNoTrialGoal = 9999;
constexpr int32_t kKindDeployed = 2;
constexpr int32_t kDeployedCap = 20;
constexpr const char* kRewardList = "試練リスト";

bool is_trial_kind(int32_t kind) {
    return kind == 9 || kind == kTrialKind;
}

// Null also when the id is set but its record can't be found, so callers test the record and not
// the id.
uint8_t* current() {
    const int32_t id = quest_current_id();
    return id ? quest_find(id) : nullptr;
}

int32_t current_kind() {
    const uint8_t* r = current();
    return r ? plat::rd_i32(r, QUEST::OFF_TRIAL_KIND) : -1;
}

// Most restrictions, and the bonuses, hold only at home or in a defence battle.
bool at_home_or_defending() {
    if (!sys_para) return true;
    return plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) == 0 || plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG) != 0;
}

bool current_is(int32_t kind) {
    return current_kind() == kind;
}
bool current_is_at_home(int32_t kind) {
    return at_home_or_defending() && current_is(kind);
}

int64_t bonus_of(int32_t bonus_kind) {
    const uint8_t* r = current();
    if (!r || !at_home_or_defending() || plat::rd_i32(r, QUEST::OFF_BONUS_KIND) != bonus_kind) return 0;
    return plat::rd_u32(r, QUEST::OFF_FACTOR);
}

// One byte per position in kTrials: moving or inserting entries there would tie the marks already
// set to other trials.
bool entry_done(int32_t i) {
    return sys_para && sys_para[SP::OFF_TRIALS_DONE + i] != 0;
}

int32_t first_not_done() {
    for (int32_t i = 0; i < siren_table_count(); i++)
        if (!entry_done(i)) return i;
    return -1;
}

// The reward item at position i of the trial list; 0 when the list or the position has none.
int32_t list_reward(int32_t i) {
    // The reward list runs parallel to kTrials, so both have to keep the same order.
    return list_data_id(list_data_find(kRewardList), i);
}

int32_t draw16() {
    return rnd_get() & 0xFFFF;
}

int32_t random_mode_reward(int32_t rank) {
    if (!medal_is_full()) return quest_trial_reward_pick();
    switch (rnd_get() & 3) {
    case 0:
        return 2303;
    case 1:
        return 1961;
    case 2:
        return 1962;
    default:
        return item_pick_random(std::max(rank, 1), std::min(rank + 6, 16));
    }
}

} // namespace

int32_t quest_trial_active_count() {
    int32_t n = 0;
    for (int32_t i = 0; i < quest_count(); i++)
        if (quest_in_use(quest_at(i)) && is_trial_kind(quest_rec_kind(quest_at(i)))) n++;
    return n;
}

int32_t siren_table_count() {
    int32_t n = 0;
    while (kTrials[n].kind >= 0) n++;
    return n;
}

// forced skips the test for another active trial and nothing else: level 40 and, in list mode, the
// next entry's level still have to be reached.
int32_t quest_trial_create(int32_t forced) {
    if (!sys_para || (!forced && quest_trial_active_count() > 0)) return 0;
    const int64_t level = tizu_adventure_level();
    if (level < kStartLevel) return 0;
    const int64_t q = (level - kStartLevel) / kLevelsPerTrial;
    const int32_t n = siren_table_count();
    int32_t done = 0;
    for (int32_t i = 0; i < n; i++) done += entry_done(i) ? 1 : 0;

    const bool list_mode = done < n;
    int32_t i = 0;
    if (list_mode) {
        // q counts the five-level steps above 40, and one more is needed per entry done: with two
        // done the third trial waits for q = 2, which is level 50.
        if (q < done) return 0; // the next trial waits for its level
        i = first_not_done();
    } else {
        i = draw16() % n;
    }
    const TrialEntry& e = kTrials[i];

    // No entry has been marked yet, so if no record is free the trial remains available for a
    // later call.
    uint8_t* r = quest_alloc();
    if (!r) return 0;
    plat::wr_i64(r, QUEST::OFF_LEVEL, level);
    plat::wr_u64(r, QUEST::OFF_CREATED, clock_stamp_get());
    plat::wr_u32(r, QUEST::OFF_TIME_LIMIT, kTrialDays);
    plat::wr_i32(r, QUEST::OFF_KIND, kTrialKind);
    plat::wr_i32(r, QUEST::OFF_AREA, kTrialClient);
    plat::wr_i32(r, QUEST::OFF_CLIENT, kTrialVariant);
    // With this mark the stage code looks for no fixed definition behind the quest.
    r[QUEST::OFF_GENERATED] = 1;

    // Kinds below 9 keep the zeros and read kGoalBonus[0], which is goal 0 and factor 1.
    int32_t measure = 0, bonus = 0, lv = 0;
    if (e.kind >= 9) {
        if (list_mode) {
            lv = 1;
            // In list mode the position decides: the kind 9 entry stands at index 29, so measure
            // and bonus are 1 + 29 % 3 = 3, and index 3 + 4 gives a goal of 100 with factor 2.
            measure = bonus = 1 + i % 3;
        } else {
            lv = 1 + draw16() % 3;
            measure = 1 + draw16() % 3;
            bonus = 1 + draw16() % 3;
        }
    }
    const GoalBonus& gb = kGoalBonus[measure + 4 * lv];
    int32_t factor = gb.factor;
    if (e.kind >= 12 && e.kind <= 15) factor += 1;
    if (e.kind == 16 || e.kind == 17) factor *= 2;
    plat::wr_i32(r, QUEST::OFF_TRIAL_KIND, e.kind);
    plat::wr_i32(r, QUEST::OFF_GOAL, e.goal);
    plat::wr_i32(r, QUEST::OFF_MEASURE, measure);
    plat::wr_i32(r, QUEST::OFF_BONUS_KIND, bonus);
    plat::wr_i32(r, QUEST::OFF_BAN_GOAL, gb.goal);
    plat::wr_i32(r, QUEST::OFF_FACTOR, factor);

    int32_t reward = 0;
    if (list_mode) {
        // Marked when the trial is made, not when it is won, so the list moves on even if the
        // trial is never finished.
        sys_para[SP::OFF_TRIALS_DONE + i] = 1;
        reward = list_reward(i);
        if (!reward) reward = quest_trial_reward_pick();
    } else {
        reward = random_mode_reward(e.rank);
    }
    plat::wr_i32(r, QUEST::OFF_REWARD, reward);
    return plat::rd_i32(r, QUEST::OFF_ID);
}

int32_t quest_current_id() {
    return sys_para ? plat::rd_i32(sys_para, SP::OFF_QUEST_CURRENT) : 0;
}

bool quest_current_on() {
    return current() != nullptr;
}

// The counters lie directly behind the current quest's id, so n = 0 would read the id itself;
// hence the lower limit of 1.
uint32_t quest_counter(int32_t n) {
    if (!sys_para || n < 1 || n > static_cast<int32_t>(SP::QUEST_COUNTERS)) return 0;
    return plat::rd_u32(sys_para, SP::OFF_QUEST_CURRENT + 4 * n);
}

int32_t siren_goal() {
    uint8_t* r = current();
    if (!r) return kNoTrialGoal;
    const int32_t kind = plat::rd_i32(r, QUEST::OFF_TRIAL_KIND);
    if (kind == kKindDeployed) {
        // More units than a sortie can take would make the trial impossible; the cap is kept in the record.
        const int32_t goal = std::min(plat::rd_i32(r, QUEST::OFF_GOAL), kDeployedCap);
        plat::wr_i32(r, QUEST::OFF_GOAL, goal);
        return goal;
    }
    if (kind == 1 || (kind >= 3 && kind <= 8)) return plat::rd_i32(r, QUEST::OFF_GOAL);
    if (kind >= 9 && kind <= 17) return plat::rd_i32(r, QUEST::OFF_BAN_GOAL);
    return 0;
}

int32_t siren_progress() {
    const uint8_t* r = current();
    if (!r) return 0;
    const int32_t kind = plat::rd_i32(r, QUEST::OFF_TRIAL_KIND);
    if (kind == kKindDeployed) return deploy_count();
    if (kind >= 1 && kind <= 8) return static_cast<int32_t>(quest_counter(kind));
    if (kind >= 9 && kind <= 17) {
        // Restriction trials count by measure instead of kind: 1, 2 and 3 read counters 9, 2 and
        // 8.
        constexpr int32_t kByMeasure[4] = {0, 9, 2, 8};
        const int32_t m = plat::rd_i32(r, QUEST::OFF_MEASURE);
        return m >= 1 && m <= 3 ? static_cast<int32_t>(quest_counter(kByMeasure[m])) : 0;
    }
    return 0;
}

bool siren_is_done() {
    return quest_current_on() && static_cast<int64_t>(siren_goal()) - siren_progress() < 1;
}

void siren_finish() {
    const uint8_t* r = current();
    if (!r) return;
    // Read before quest_complete, and the current id is cleared last because quest_complete is
    // still given it.
    const int32_t reward = plat::rd_i32(r, QUEST::OFF_REWARD);
    quest_item_give(reward);
    quest_subst_set(kSubstItem, item_name(reward));
    quest_complete(quest_current_id());
    plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, 0);
}

// Kinds 3, 10 and 14 are tested without at_home_or_defending and so hold in a mission's battles
// too; the other restrictions lapse there.
bool siren_no_advance() {
    return current_is(3);
}
bool siren_no_female() {
    return current_is_at_home(9);
}
bool siren_no_male() {
    return current_is(10);
}
bool siren_no_monster() {
    return current_is_at_home(11);
}
bool siren_no_magic() {
    return current_is_at_home(12);
}
bool siren_no_heal() {
    return current_is_at_home(13);
}
bool siren_move_half() {
    return current_is(14);
}
bool siren_range_half() {
    return current_is_at_home(15);
}
bool siren_move_one() {
    return current_is_at_home(16);
}
bool siren_range_one() {
    return current_is_at_home(17);
}

int64_t siren_bonus_drop() {
    return bonus_of(1);
}
int64_t siren_bonus_gold() {
    return bonus_of(2);
}
int64_t siren_bonus_exp() {
    return bonus_of(3);
}

void siren_assign_reward() {
    uint8_t* r = current();
    if (!r || plat::rd_i32(r, QUEST::OFF_REWARD) != 0) return;
    // The entry isn't marked as done here, so the trial later made from it has the same list item
    // as its reward.
    const int32_t i = first_not_done();
    const int32_t item = i >= 0 ? list_reward(i) : 0;
    plat::wr_i32(r, QUEST::OFF_REWARD, item ? item : kFallbackReward);
}

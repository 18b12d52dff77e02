// The action log: every action in battle is first resolved into a log, then committed and played back. Entries
// pair one acting unit with one target and hold its resolved results; four id lists name the units concerned. A
// real action writes the real log and an AI trial run the simulation log, so a simulation never disturbs an action
// waiting to be played back.
#pragma once
#include <cstdint>

constexpr int32_t BTL_LOG_ENTRIES = 300;
constexpr int32_t BTL_LOG_RESULTS = 32;
constexpr int32_t BTL_LOG_IDS = 768;
constexpr int32_t BTL_STATUS_LIST_MAX = 64;
constexpr int32_t BTL_TALLY_IDS = 1024;

// Log modes and sub-modes.
constexpr uint32_t BTL_MODE_REAL = 0, BTL_MODE_SIM = 1, BTL_MODE_SIM_ALL = 2;
constexpr uint32_t BTL_SUB_OWN = 0, BTL_SUB_COUNTERS = 1, BTL_SUB_SECOND_COUNTERS = 2, BTL_SUB_FOLLOWUPS = 4;

// Result kinds.
constexpr uint32_t BTL_RESULT_NONE = 0, BTL_RESULT_HP_DAMAGE = 1, BTL_RESULT_MP_DAMAGE = 2, BTL_RESULT_DAMAGE = 3,
                   BTL_RESULT_HP_HEAL = 4, BTL_RESULT_MP_HEAL = 5, BTL_RESULT_HEAL = 6, BTL_RESULT_REVIVAL = 7,
                   BTL_RESULT_STATUS = 8, BTL_RESULT_INFLICTED = 9, BTL_RESULT_STEAL = 12;

// The result's message counters: lines of status changes by family. The first three choose the reaction a status
// change shows; the fourth is counted only.
constexpr uint32_t BTL_MSG_BUFF = 0, BTL_MSG_INFLICTED = 1, BTL_MSG_CURED = 2, BTL_MSG_NO_EFFECT = 3;

// Status changes a result carries: parallel ids, turns and levels.
struct BTL_STATUS_LIST {
    uint32_t count;
    uint32_t ids[BTL_STATUS_LIST_MAX];
    uint32_t turns[BTL_STATUS_LIST_MAX];
    int32_t levels[BTL_STATUS_LIST_MAX]; // the extra list's negative level removes the status
};
struct BTL_REMOVAL_LIST {
    uint32_t count;
    uint32_t ids[BTL_STATUS_LIST_MAX];
};

// One resolved effect on one target. Chances are percentages; they stay signed so that a chance pushed below 0
// stays a miss rather than reading as a sure hit.
struct BTL_RESULT {
    uint32_t kind;
    uint8_t crit, mp_crit, landed, hit, secondary, extra, revived, reflect_done, guarded, crit_blocked, evaded,
        reflected;
    int32_t hit_chance; // 200 and more: a sure hit no dodge cancels
    int32_t effect_chance;
    int32_t extra_chance;
    int32_t guard_chance;
    int32_t block_chance;
    int32_t crit_chance;
    int32_t mp_crit_chance;
    int32_t evade_chance;
    int32_t drain_pct;
    int32_t mp_gain; // below 1,000 flat MP per hit; from 1,000 the MP damage dealt plus (value - 1,000)
    int32_t recoil_pct;
    int64_t hp_dmg_min, mp_dmg_min, hp_heal_min, mp_heal_min;
    int64_t hp_dmg_max, mp_dmg_max, hp_heal_max, mp_heal_max;
    int64_t hp_dmg_crit, mp_dmg_crit, hp_heal_crit, mp_heal_crit;
    int64_t revive_amount;
    int32_t revive_chance;
    BTL_STATUS_LIST status_list;    // set when landed
    BTL_STATUS_LIST inflicted_list; // set when landed (kind 9)
    BTL_REMOVAL_LIST removal_list;  // removed from the target when landed
    BTL_STATUS_LIST secondary_list; // set when secondary
    BTL_STATUS_LIST extra_list;     // set, or removed, when extra
    uint32_t consume_charge;
    uint32_t message_counts[4];
    int32_t skill;
    int32_t target;
    int32_t aimed;
    int32_t actor;
};

// One acting unit against one target, keyed by the pair alone.
struct BTL_LOG_ENTRY {
    int32_t actor;
    int32_t target;
    int32_t skill; // a special-move id is kept as it is
    int32_t result_count;
    // What the pair's effect was, for its line: 54 a hostile state, 55 an own-side state, 57 recovery or evasion, 37
    // a tension guard, 0 no effect.
    int32_t display_code;
    BTL_RESULT results[BTL_LOG_RESULTS];
};

struct BTL_LOG {
    uint32_t mode;
    uint32_t sub_mode;
    int32_t entry_count;
    uint32_t outcome; // 0 harm, 1 HP recovery, 2 MP recovery
    BTL_LOG_ENTRY entries[BTL_LOG_ENTRIES];
    int32_t actor_count, target_count, affected_count, other_count;
    int32_t actors[BTL_LOG_IDS];
    int32_t targets[BTL_LOG_IDS];
    int32_t affected[BTL_LOG_IDS];
    int32_t others[BTL_LOG_IDS];
};

extern BTL_LOG btl_log_real;
extern BTL_LOG btl_log_sim;
// The log every operation works on: one of the two.
extern BTL_LOG* btl_log_cur;

// The action context shared by resolution, commit and playback.
extern int32_t btl_exec_unit;     // the unit whose action is executed or simulated
extern uint32_t btl_exec_sub;     // the sub-mode the resolution sees
extern int32_t btl_log_used_flag; // the real log holds an executed action
extern int32_t btl_target_total;  // targets of the action being executed

// Makes the log current (null: the real log) and starts it empty with the mode and sub-mode.
void btl_log_reset(BTL_LOG* buffer, uint32_t mode, uint32_t sub_mode);
void btl_log_begin_real();
void btl_log_begin_counters();
void btl_log_begin_second_counters();
void btl_log_begin_followups();
void btl_log_begin_sim();
void btl_log_begin_sim_all();

BTL_LOG_ENTRY* btl_log_find_entry(BTL_LOG* log, int32_t actor, int32_t target);
// One resolution of the skill by the actor on the target, into the pair's entry of the current log.
void btl_log_resolve_pair(int32_t actor, int32_t target, int32_t skill);
// A new result of the entry's pair: zeroed, effect chance 100, the entry's skill, target and actor. Null when the
// entry holds all its results.
BTL_RESULT* btl_log_result_add(BTL_LOG_ENTRY* entry);

// Append the id unless listed; the actor and target lists also snapshot a unit listed for the first time.
void btl_log_add_actor(int32_t unit_id);
void btl_log_add_target(int32_t unit_id);
void btl_log_add_affected(int32_t unit_id);
void btl_log_add_other(int32_t unit_id);

bool btl_log_used();
void btl_log_used_clear();

bool btl_id_is_enemy(int32_t unit_id);
bool btl_unit_is_enemy(const uint8_t* unit);

// What the commit's simulations did, read by the enemy AI.
struct BTL_TALLY_LIST {
    int32_t count;
    int32_t ids[BTL_TALLY_IDS];
};
struct BTL_SIM_TALLY {
    BTL_TALLY_LIST damaged, healed, status_own, status_other, inflicted, revived, stolen;
};
extern BTL_SIM_TALLY btl_sim_tally;
void btl_sim_tally_clear();
void btl_sim_tally_damaged(int32_t unit_id);
void btl_sim_tally_healed(int32_t unit_id);
void btl_sim_tally_status_own(int32_t unit_id);
void btl_sim_tally_status_other(int32_t unit_id);
void btl_sim_tally_inflicted(int32_t unit_id);
void btl_sim_tally_revived(int32_t unit_id);
void btl_sim_tally_stolen(int32_t unit_id);

/*
 * Keeps the two action logs and the tallies of simulated effects. A begin call picks the current
 * log and empties it; resolving a pair then lists both units, finds or takes the pair's entry and
 * hands it to the resolver, which can draw zeroed results from it. Listing an actor or target for
 * the first time also copies its HP and MP into working fields. Every operation without a log
 * argument acts on the current log, so a begin call must come first.
 */
#include "battle/rules/btl_log.hpp"

#include <cstring>
#include <initializer_list>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_resolve.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/units/chr_records.hpp"

// About 34 MB each. A reset empties the counts only: every reader stops at them, and whatever is appended is
// zeroed as it is taken, so a log reads as if it had been cleared whole while an AI turn of many simulations does
// not clear 34 MB each time.
BTL_LOG btl_log_real;
BTL_LOG btl_log_sim;
BTL_LOG* btl_log_cur = &btl_log_real;

int32_t btl_exec_unit;
uint32_t btl_exec_sub;
int32_t btl_log_used_flag;
int32_t btl_target_total;

BTL_SIM_TALLY btl_sim_tally;

namespace {

// Appends unless listed; false when the id was listed already or the list is full.
bool add_id(int32_t* ids, int32_t& count, int32_t capacity, int32_t id) {
    for (int32_t i = 0; i < count; i++)
        if (ids[i] == id) return false;
    // A full list and a duplicate give the same answer, so a unit that finds no room gets no
    // snapshot either.
    if (count >= capacity) return false;
    ids[count++] = id;
    return true;
}

// Copies current HP and MP into the work pair and the three simulation slots, 8 bytes apart, and
// clears the marks of the previous action. An actor keeps its charge-hit mark; only a target loses
// it.
void snapshot(uint8_t* u, bool target) {
    const int64_t hp = plat::rd_i64(u, CHR::OFF_HP), mp = plat::rd_i64(u, CHR::OFF_MP);
    plat::wr_i64(u, CHR::OFF_HP_WORK, hp);
    plat::wr_i64(u, CHR::OFF_MP_WORK, mp);
    for (uint32_t k = 0; k < 3; k++) {
        plat::wr_i64(u, CHR::OFF_SIM_HP + 8 * k, hp);
        plat::wr_i64(u, CHR::OFF_SIM_MP + 8 * k, mp);
    }
    plat::wr_u32(u, CHR::OFF_REACTION, 0);
    plat::wr_u32(u, CHR::OFF_LAST_SKILL_ON, 0);
    plat::wr_u32(u, CHR::OFF_REFLECTED_MARK, 0);
    if (target) plat::wr_u32(u, CHR::OFF_CHARGE_HIT_MARK, 0);
}

void add_listed(int32_t* ids, int32_t& count, int32_t unit_id, bool take_snapshot, bool target) {
    // Only the first listing takes a snapshot, so later strikes in the same log do not reset the
    // working HP. The lists are separate: a unit that is both actor and target is copied once for
    // each.
    if (!add_id(ids, count, BTL_LOG_IDS, unit_id) || !take_snapshot) return;
    if (uint8_t* u = chr_get_by_id(unit_id)) snapshot(u, target);
}

// A unit counts once per list however often it is affected, and ids beyond the capacity are
// dropped.
void tally(BTL_TALLY_LIST& list, int32_t unit_id) {
    add_id(list.ids, list.count, BTL_TALLY_IDS, unit_id);
}

} // namespace

void btl_log_reset(BTL_LOG* buffer, uint32_t mode, uint32_t sub_mode) {
    // Any pointer other than the simulation log selects the real one, so a log of the caller's own
    // is never used.
    btl_log_cur = buffer == &btl_log_sim ? &btl_log_sim : &btl_log_real;
    BTL_LOG& log = *btl_log_cur;
    log.mode = mode;
    log.sub_mode = sub_mode;
    log.entry_count = 0;
    log.outcome = 0;
    log.actor_count = log.target_count = log.affected_count = log.other_count = 0;
}

// This and the next three differ only in sub-mode, and each discards what the real log held.
void btl_log_begin_real() {
    btl_log_reset(&btl_log_real, BTL_MODE_REAL, BTL_SUB_OWN);
}
void btl_log_begin_counters() {
    btl_log_reset(&btl_log_real, BTL_MODE_REAL, BTL_SUB_COUNTERS);
}
void btl_log_begin_second_counters() {
    btl_log_reset(&btl_log_real, BTL_MODE_REAL, BTL_SUB_SECOND_COUNTERS);
}
void btl_log_begin_followups() {
    btl_log_reset(&btl_log_real, BTL_MODE_REAL, BTL_SUB_FOLLOWUPS);
}
// The simulation log stays current until another reset, so a real action must begin its own log
// afterwards.
void btl_log_begin_sim() {
    btl_log_reset(&btl_log_sim, BTL_MODE_SIM, BTL_SUB_OWN);
}
void btl_log_begin_sim_all() {
    btl_log_reset(&btl_log_sim, BTL_MODE_SIM_ALL, BTL_SUB_OWN);
}

BTL_LOG_ENTRY* btl_log_find_entry(BTL_LOG* log, int32_t actor, int32_t target) {
    if (!log) return nullptr;
    // The skill is not compared: a second skill by the same pair finds the first one's entry.
    for (int32_t i = 0; i < log->entry_count; i++)
        if (log->entries[i].actor == actor && log->entries[i].target == target) return &log->entries[i];
    return nullptr;
}

void btl_log_resolve_pair(int32_t actor, int32_t target, int32_t skill) {
    // Both units are listed before the capacity test, so they are snapshotted even when the strike
    // itself finds no room.
    btl_log_add_actor(actor);
    btl_log_add_target(target);
    BTL_LOG& log = *btl_log_cur;
    BTL_LOG_ENTRY* entry = btl_log_find_entry(&log, actor, target);
    if (!entry) {
        // A full log takes no new pair: the strike is not resolved.
        if (log.entry_count >= BTL_LOG_ENTRIES) return;
        // Three strikes on one target take one entry and resolve it three times. The reset leaves
        // old entries in place, so each header field is set here; old results stay hidden behind a
        // count of 0.
        entry = &log.entries[log.entry_count++];
        entry->actor = actor;
        entry->target = target;
        entry->skill = skill;
        entry->result_count = 0;
        entry->display_code = 0;
    }
    btl_resolve_target(&log, entry);
}

BTL_RESULT* btl_log_result_add(BTL_LOG_ENTRY* entry) {
    if (!entry || entry->result_count >= BTL_LOG_RESULTS) return nullptr;
    BTL_RESULT* r = &entry->results[entry->result_count++];
    // The slot may still hold a result from an earlier log, as resets do not clear it.
    std::memset(r, 0, sizeof(*r));
    r->effect_chance = 100;
    r->skill = entry->skill;
    r->target = r->aimed = entry->target;
    r->actor = entry->actor;
    return r;
}

void btl_log_add_actor(int32_t unit_id) {
    BTL_LOG& log = *btl_log_cur;
    add_listed(log.actors, log.actor_count, unit_id, true, false);
}
void btl_log_add_target(int32_t unit_id) {
    BTL_LOG& log = *btl_log_cur;
    add_listed(log.targets, log.target_count, unit_id, true, true);
}
// Affected and other units are only named; their working HP and MP are left alone.
void btl_log_add_affected(int32_t unit_id) {
    BTL_LOG& log = *btl_log_cur;
    add_listed(log.affected, log.affected_count, unit_id, false, false);
}
void btl_log_add_other(int32_t unit_id) {
    BTL_LOG& log = *btl_log_cur;
    add_listed(log.others, log.other_count, unit_id, false, false);
}

bool btl_log_used() {
    return btl_log_used_flag != 0;
}
void btl_log_used_clear() {
    btl_log_used_flag = 0;
}

bool btl_id_is_enemy(int32_t unit_id) {
    return btl_unit_is_enemy(chr_get_by_id(unit_id));
}
// A null unit is not an enemy, which also covers an id whose look-up gives null.
bool btl_unit_is_enemy(const uint8_t* unit) {
    return unit && btl_unit::side(unit) == BTL_SIDE_ENEMY;
}

void btl_sim_tally_clear() {
    // Emptying the counts is enough, since appending searches only up to them. A list added to the
    // tally must be named here too.
    for (BTL_TALLY_LIST* l :
         {&btl_sim_tally.damaged, &btl_sim_tally.healed, &btl_sim_tally.status_own, &btl_sim_tally.status_other,
          &btl_sim_tally.inflicted, &btl_sim_tally.revived, &btl_sim_tally.stolen})
        l->count = 0;
}
void btl_sim_tally_damaged(int32_t unit_id) {
    tally(btl_sim_tally.damaged, unit_id);
}
void btl_sim_tally_healed(int32_t unit_id) {
    tally(btl_sim_tally.healed, unit_id);
}
void btl_sim_tally_status_own(int32_t unit_id) {
    tally(btl_sim_tally.status_own, unit_id);
}
void btl_sim_tally_status_other(int32_t unit_id) {
    tally(btl_sim_tally.status_other, unit_id);
}
void btl_sim_tally_inflicted(int32_t unit_id) {
    tally(btl_sim_tally.inflicted, unit_id);
}
void btl_sim_tally_revived(int32_t unit_id) {
    tally(btl_sim_tally.revived, unit_id);
}
void btl_sim_tally_stolen(int32_t unit_id) {
    tally(btl_sim_tally.stolen, unit_id);
}

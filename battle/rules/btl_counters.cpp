/*
 * Runs the answering strikes of a finished action. The three entry points differ only in the log
 * they open, the list of responders and the opponent; a shared helper sets the playback state,
 * opens the log and queues one responder after another. Responders that cannot strike are skipped
 * silently, so a log may end up without targets.
 */
#include "battle/rules/btl_counters.hpp"

#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"

namespace {

constexpr int32_t kPlainAttack = 1;

void exec(void (*begin)(), uint32_t sub, int32_t opponent, const int32_t* responders, int32_t count,
          bool nothing_plays) {
    btl_log_used_flag = 1;
    // Set before any strike is resolved, because the physical strike reads it to give answering
    // strikes a call rate of 0.
    btl_exec_sub = sub;
    btl_play_state = kPlayStart;
    btl_exec_unit = opponent;
    btl_defeat_drop_count = 0;
    begin();
    for (int32_t i = 0; i < count && i < BTL_ACT_LIST_MAX; i++) btl_counter_queue(responders[i], opponent);
    // An empty log cancels the playback for both kinds of counter; follow-ups keep the start state
    // even then.
    if (nothing_plays && btl_log_real.target_count == 0) btl_play_state = kPlayNone;
}

} // namespace

void btl_counter_queue(int32_t responder, int32_t opponent) {
    uint8_t* r = chr_get_by_id(responder);
    const uint8_t* o = chr_get_by_id(opponent);
    if (!r || !o || r == o) return;
    if (btl_unit::hp(r) <= 0 || btl_unit_block_status(r) != 0 || btl_status_count(r, kStatusConfused) > 0) return;
    if (btl_unit::hp(o) <= 0) return;
    // Only across the line between the player's side and the automatic one.
    if (btl_unit::stage_unit(r) == btl_unit::stage_unit(o)) return;
    // Costs and action flags left from the responder's own last action are wiped, so the answering
    // strike is free.
    plat::wr_i32(r, CHR::OFF_SKILL_OVERRIDE, 1);
    plat::wr_i64(r, CHR::OFF_COST_HP, 0);
    plat::wr_i64(r, CHR::OFF_COST_MP, 0);
    plat::wr_u32(r, CHR::OFF_COST_COURAGE, 0);
    for (uint32_t f = 0; f < 4; f++) r[CHR::OFF_ACT_FLAGS + f] = 0;
    const int32_t n = skl_multi_hit_random(kPlainAttack);
    for (int32_t i = 0; i < n; i++) btl_log_resolve_pair(btl_unit::id(r), btl_unit::id(o), kPlainAttack);
}

void btl_counters_exec() {
    exec(btl_log_begin_counters, BTL_SUB_COUNTERS, btl_actor, btl_counter_list, btl_counter_count, true);
}

void btl_second_counters_exec(int32_t actor) {
    exec(btl_log_begin_second_counters, BTL_SUB_SECOND_COUNTERS, actor, btl_counter2_list, btl_counter2_count, true);
}

void btl_followups_exec() {
    exec(btl_log_begin_followups, BTL_SUB_FOLLOWUPS, btl_follow_target, btl_follow_list, btl_follow_count, false);
}

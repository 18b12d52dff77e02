// The execution of an action and its playback: the targets that strike back first, the action itself, then what
// it sets off in turn (a called companion, second counters, follow-up attacks).
#include <cstdlib>

#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_costs.hpp"
#include "battle/rules/btl_counters.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/rand_table.hpp"

namespace {

constexpr int32_t kAbilitySecondCounter = 10; // a second chance to strike back
constexpr int32_t kSecondCounterChance = 20;
constexpr uint32_t kCounterKindsListed = 4; // counter kinds 1-4 strike back; higher kinds only draw
constexpr int32_t kLineLearnHeal = 4, kLineLearn = 3;

uint8_t* actor() {
    return chr_get(btl_actor);
}
bool alive(const uint8_t* u) {
    return btl_unit::hp(u) > 0;
}
// Living alone is not enough: a unit whose block status is nonzero can neither strike back, run
// its own action nor join a follow-up.
bool free_to_act(const uint8_t* u) {
    return alive(u) && btl_unit_block_status(u) == 0;
}
// Ids past BTL_ACT_LIST_MAX are dropped silently, so a full list keeps its earliest entries and
// the count never runs past the array.
void list_add(int32_t* list, int32_t& count, int32_t id) {
    if (count < BTL_ACT_LIST_MAX) list[count++] = id;
}

// Each living target that may strike back draws against its chance.
void roll_counters() {
    uint8_t* a = actor();
    const BTL_LOG& log = btl_log_real;
    for (int32_t i = 0; i < log.target_count && i < BTL_LOG_IDS; i++) {
        uint8_t* t = chr_get(log.targets[i]);
        const uint32_t kind = btl_unit::effect_class(t);
        if (!free_to_act(t) || kind == 0) continue;
        bool strikes = rand_table_next() < btl_counter_chance(t, a);
        // The ability's draw is taken even when the first has already succeeded, so holding it
        // always uses one more number from the table. A draw of 19 strikes back, 20 does not.
        if (chr_ability_count(t, kAbilitySecondCounter) > 0 && rand_table_next() < kSecondCounterChance) strikes = true;
        // Checked after the draws, so kinds above 4 still advance the random table though they
        // never enter the list.
        if (strikes && kind <= kCounterKindsListed) list_add(btl_counter_list, btl_counter_count, log.targets[i]);
    }
}

// The action itself: the unit speaks when it is about to learn the skill, then the real execution.
void run() {
    btl_act_state = kActPlayback;
    uint8_t* a = actor();
    // Counters may have played since the action was chosen, so the actor is tested again. This
    // exit and the next go straight to kActDone, skipping the playback and with it the summon,
    // second counters, follow-ups and btl_act_finish.
    if (!free_to_act(a)) {
        btl_act_state = kActDone;
        return;
    }
    const int32_t skill = chr_active_skill(a);
    if (!btl_skill_usable(a, skill)) {
        btl_act_state = kActDone;
        return;
    }
    if (plat::rd_u32(a, CHR::OFF_LEARN_MARK) != 0)
        btl_serifu_unit(btl_actor, skl_is_heal(skill) ? kLineLearnHeal : kLineLearn);
    btl_exec_actor();
    a[CHR::OFF_ACTED] = 1;
    // The marks are rebuilt from the log after the execution, so the overlay turned on below shows
    // the targets of this action.
    btl_marked_count = 0;
    for (int32_t i = 0; i < btl_log_real.target_count && i < BTL_LOG_IDS; i++)
        list_add(btl_marked_list, btl_marked_count, btl_log_real.targets[i]);
    btl_overlay_reset();
    btl_overlay_marks_on();
}

// Steps along columns plus steps along rows, with the cell index split by BTL_STRIP_COLS. From
// column 2, row 3 to a cell at column 4, row 2 it is 2 + 1 = 3.
int32_t distance(const uint8_t* u, int32_t cell) {
    return std::abs(btl_unit::col(u) - cell % BTL_STRIP_COLS) + std::abs(btl_unit::row(u) - cell / BTL_STRIP_COLS);
}

// The units who would join an attack on the cell: the party's members beside the party's actor, the enemies beside
// an enemy; each in reach draws against its chance.
int32_t joiners(int32_t cell, int32_t* out) {
    const uint8_t* a = actor();
    static int32_t ids[SAVE::CHR_COUNT];
    int32_t n = 0, found = 0;
    const bool party = btl_unit::side(a) == BTL_SIDE_PARTY;
    if (party) {
        n = static_cast<int32_t>(unit_list_copy(deploy_list, ids));
    } else {
        n = btl_enemy_list(ids);
    }
    for (int32_t i = 0; i < n; i++) {
        uint8_t* u = chr_get(ids[i]);
        if (!u || ids[i] == btl_actor || !free_to_act(u)) continue;
        const uint32_t state = btl_unit::state(u);
        // A party member who has already acted cannot join, while an enemy is left out only when
        // hidden.
        if (party ? state == CHR::STATE_ACTED : state == CHR::STATE_HIDDEN) continue;
        // A range equal to the distance is enough: at distance 3, range 3 may join and range 2 may
        // not. Units rejected up to here use no random draw.
        if (plat::rd_i32(u, CHR::OFF_FINAL + 8 * kStatRange) < distance(u, cell)) continue;
        if (rand_table_next() < btl_follow_chance(u)) out[found++] = ids[i];
    }
    return found;
}

bool can_join_on(const uint8_t* u) {
    return free_to_act(u) && btl_status_count(u, kStatusConfused) == 0;
}

// The joiners that may strike: alive, free, not confused.
void keep_free_joiners(const int32_t* ids, int32_t n) {
    for (int32_t i = 0; i < n; i++)
        if (can_join_on(chr_get(ids[i]))) list_add(btl_follow_list, btl_follow_count, ids[i]);
}

// The kind comes from skl_sfx_kind of the actor's active skill. Kinds not listed, such as 6, 9 or
// 17, allow follow-ups, so a new kind does too unless it is added here.
bool class_allows_followups(int32_t cls) {
    switch (cls) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
        return false;
    default:
        return true;
    }
}

// The log target with the least HP among the living, -1 when none.
int32_t weakest_log_target() {
    const BTL_LOG& log = btl_log_real;
    int32_t best = -1;
    for (int32_t i = 0; i < log.target_count && i < BTL_LOG_IDS; i++) {
        const uint8_t* t = chr_get(log.targets[i]);
        if (!alive(t)) continue;
        // Strictly less, so a tie keeps the earlier log entry: with HP 30, 12 and 12 the second
        // target is returned.
        if (best < 0 || btl_unit::hp(t) < btl_unit::hp(chr_get(best))) best = log.targets[i];
    }
    return best;
}

} // namespace

void btl_act_execute() {
    btl_grid_win_input_off();
    chr_hold_clear();
    btl_counter_count = 0;
    // Must come before roll_counters, which takes its candidates from btl_log_real. When the
    // action goes ahead, run executes the actor again.
    btl_exec_actor();
    roll_counters();
    if (btl_counter_count > 0) {
        // The actor's own action waits here: btl_act_counter_playback calls run once the counters
        // have played, if the actor still lives.
        btl_act_state = kActCounters;
        btl_counters_exec();
        btl_overlay_reset();
        return;
    }
    run();
}

void btl_act_counter_playback() {
    // Called again each frame until the playback reports its end; nothing below runs before that.
    if (!btl_playback_update()) return;
    if (alive(actor())) {
        btl_skill_override_clear_all();
        run();
    } else {
        btl_act_state = kActDone;
    }
}

void btl_act_playback() {
    if (!btl_playback_update()) return;
    btl_skill_override_clear_all();
    if (uint8_t* a = actor()) plat::wr_u32(a, CHR::OFF_LIFT_MARK, 0);
    // Only one consequence starts from here, in this order: the summon, which discards pending
    // second counters, then second counters, then follow-ups. The action finishes at once only
    // when none of them starts.
    if (btl_summon_unit != 0) {
        btl_counter2_count = 0;
        btl_act_goto_summon(btl_summon_unit);
    } else if (btl_counter2_count > 0) {
        btl_act_goto_counter2();
    } else if (!btl_follow_start()) {
        btl_act_finish();
    }
}

void btl_act_followup_playback() {
    if (!btl_playback_update()) return;
    btl_skill_override_clear_all();
    btl_act_finish();
}

// Looks for a target in three passes: the action's own target, the weakest living one in the log,
// then the others in the log. Each pass calls joiners anew, so the chances are drawn again and
// found is overwritten. On a return of 0 the state is untouched and btl_follow_target stays -1,
// leaving the caller to finish the action.
int32_t btl_follow_start() {
    btl_follow_count = 0;
    btl_follow_target = -1;
    if (!class_allows_followups(skl_sfx_kind(chr_active_skill(actor())))) return 0;
    static int32_t found[SAVE::CHR_COUNT];
    int32_t chosen = -1;
    const uint8_t* main = btl_act_target > 0 ? chr_get(btl_act_target) : nullptr;
    int32_t n = 0;
    if (alive(main) && (n = joiners(btl_unit::cell(main), found)) > 0) {
        chosen = btl_act_target;
        keep_free_joiners(found, n);
    } else if (const int32_t weakest = weakest_log_target();
               weakest >= 0 && (n = joiners(btl_unit::cell(chr_get(weakest)), found)) > 0) {
        chosen = weakest;
        keep_free_joiners(found, n);
    } else {
        const BTL_LOG& log = btl_log_real;
        const int32_t count = log.target_count < BTL_LOG_IDS ? log.target_count : BTL_LOG_IDS;
        // The mask keeps the value from being negative before the remainder, and an empty log
        // avoids dividing by zero.
        int32_t at = count > 0 ? static_cast<int32_t>(rnd_get() & 0xffff) % count : 0;
        for (int32_t k = 0; k < count; k++) {
            // Advances before use and wraps, so each log entry is visited once: with 3 targets and
            // a start of 2 the order is 0, 1, 2.
            at = (at + 1) % count;
            const uint8_t* t = chr_get(log.targets[at]);
            if (!can_join_on(t)) continue;
            n = joiners(btl_unit::cell(t), found);
            // Only a strictly larger group replaces the one held, so among equals the first
            // visited wins, and a target nobody joins on is never chosen.
            if (n <= btl_follow_count) continue;
            btl_follow_count = 0;
            for (int32_t i = 0; i < n; i++) list_add(btl_follow_list, btl_follow_count, found[i]);
            chosen = log.targets[at];
        }
    }
    if (btl_follow_count == 0) return 0;
    btl_follow_target = chosen;
    btl_act_step = 0;
    btl_act_state = kActFollowUps;
    btl_followups_exec();
    btl_overlay_reset();
    return 1;
}

/*
 * Carries out the results that a battle action has left in the log, either for real or as a
 * forecast. btl_exec_actor opens a real log and executes the actor's skill. btl_log_commit then
 * copies each unit's HP and MP into working or forecast pools, rolls every result and books its
 * amounts there, and btl_log_after applies statuses and revivals and makes the working pools
 * current. The commit has to run before the after-step, which relies on the outcome flags and the
 * lists of affected units it leaves in the log.
 */
#include "battle/rules/btl_commit.hpp"

#include <algorithm>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_auto_skill.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_execute.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_pct.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_rand64.hpp"
#include "battle/rules/btl_result_status.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/play_stats.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "quest/drops.hpp"

// The items won by the current commit; btl_log_commit empties the list, and drop_add ignores item
// 0 and whatever comes when the list is full.
int32_t btl_drop_list[BTL_DROP_MAX];
int32_t btl_drop_count;

namespace {

constexpr int32_t kPlainAttack = 1;
constexpr int32_t kSkillCall = 401;
// Abilities the rolls ask.
constexpr int32_t kBlocksCriticals = 982, kSureAim = 956, kNimble = 953;
constexpr int32_t kCritDouble = 979, kCritPlain = 983, kCritExtra = 978;
constexpr int32_t kSpellCritDouble = 981, kSpellCritExtra = 980;
constexpr int32_t kDropOnHit = 969;
// Indexes of the last amounts.
constexpr uint32_t kLastHpDamage = 0, kLastMpDamage = 1, kLastHpHeal = 2, kLastMpHeal = 3;

bool holds(const uint8_t* unit, int32_t status) {
    return btl_status_count(unit, status) > 0;
}
bool has(const uint8_t* unit, int32_t ability) {
    return unit && chr_ability_count(unit, ability) > 0;
}
int64_t rd(const uint8_t* u, uint32_t off) {
    return plat::rd_i64(u, off);
}
void add(uint8_t* u, uint32_t off, int64_t v) {
    if (u) plat::wr_i64(u, off, add_clamp64(rd(u, off), v));
}
void set_last(uint8_t* u, uint32_t which, int64_t v) {
    plat::wr_i64(u, CHR::OFF_LAST_AMOUNTS + 8 * which, v);
}
uint32_t reaction(const uint8_t* u) {
    return u ? plat::rd_u32(u, CHR::OFF_REACTION) : 0;
}
void react(uint8_t* u, uint32_t code) {
    if (u) plat::wr_u32(u, CHR::OFF_REACTION, code);
}
// The actor's own reaction to what it gained or lost, unless it shows one already.
void react_if_none(uint8_t* u, uint32_t code) {
    if (u && reaction(u) == kReactNone) react(u, code);
}
void sim_mark(uint8_t* u, int32_t chance) {
    if (!u) return;
    u[CHR::OFF_SIM_MARK] = 1;
    plat::wr_i32(u, CHR::OFF_SIM_CHANCE, chance);
}
// The least amount, or one drawn below the greatest when they differ.
int64_t roll(int64_t least, int64_t greatest) {
    // Equal amounts take no draw. Amounts of 40 and 60 give 40 to 59, so the greatest itself does
    // not come up.
    return least == greatest ? least : btl_sat_add(least, btl_rand64_below(btl_sat_add(greatest, -least)));
}
void drop_add(int32_t item) {
    if (item != 0 && btl_drop_count < BTL_DROP_MAX) btl_drop_list[btl_drop_count++] = item;
}

template <typename F> void each_result(BTL_LOG& log, F f) {
    for (int32_t e = 0; e < log.entry_count; e++) {
        BTL_LOG_ENTRY& entry = log.entries[e];
        // The count may be larger than the array, so only the results that were really stored are
        // visited.
        const int32_t n = std::min(entry.result_count, BTL_LOG_RESULTS);
        for (int32_t i = 0; i < n; i++) f(entry.results[i]);
    }
}

// Sets up the three units of a result before anything is booked. A unit named by several results
// is simply set up again with the same values, which works only because its current HP and MP have
// not changed yet.
void prepare(const BTL_RESULT& r, bool real) {
    uint8_t* a = chr_get_by_id(r.actor);
    uint8_t* t = chr_get_by_id(r.target);
    uint8_t* m = chr_get_by_id(r.aimed);
    for (uint8_t* u : {a, t, m}) {
        if (!u) continue;
        const int64_t hp = btl_unit::hp(u), mp = btl_unit::mp(u);
        if (real) {
            plat::wr_i64(u, CHR::OFF_HP_WORK, hp);
            plat::wr_i64(u, CHR::OFF_MP_WORK, mp);
            plat::wr_u32(u, CHR::OFF_REACTION, 0);
            plat::wr_u32(u, CHR::OFF_LAST_SKILL_ON, 0);
            plat::wr_u32(u, CHR::OFF_REFLECTED_MARK, 0);
        } else {
            // A forecast keeps three pools side by side, for the least, the greatest and the
            // critical amount, and leaves the working pools alone.
            for (uint32_t k = 0; k < 3; k++) {
                plat::wr_i64(u, CHR::OFF_SIM_HP + 8 * k, hp);
                plat::wr_i64(u, CHR::OFF_SIM_MP + 8 * k, mp);
            }
        }
    }
    for (uint8_t* u : {a, t})
        if (u) plat::wr_u32(u, CHR::OFF_CHARGE_HIT_MARK, 0);
    if (real && t)
        for (uint32_t k = 0; k < 4; k++) set_last(t, k, 0);
    if (!real && m) {
        plat::wr_u32(m, CHR::OFF_SIM_CHANCE, 100);
        m[CHR::OFF_SIM_MARK] = 0;
    }
}

// Whether a real action connects with a physical blow: guards, blocks, dodges, in that order of draws.
void roll_hit(BTL_RESULT& r, const uint8_t* a, uint8_t* t) {
    r.hit = btl_draw_below(r.hit_chance);
    // A blow that misses on its hit chance leaves here without further draws and without
    // crit_blocked, as does one on a target whose effect class is not 1. A critical can then still
    // land it in roll_criticals.
    if (!r.hit || btl_unit::effect_class(t) != 1) return;
    auto dodged = [&]() {
        r.hit = 0;
        r.evaded = 1;
    };
    if (btl_draw_below(r.guard_chance)) r.guarded = 1;
    // This guard stops a single blow: the flag marks it as used. It also sets crit_blocked, so
    // that a critical cannot break through it.
    if (holds(t, kStatusGuardOnce) && !btl_unit::act_flag(t, btl_unit::kGuardUsed)) {
        r.guarded = r.crit_blocked = 1;
        btl_unit::set_act_flag(t, btl_unit::kGuardUsed, true);
    }
    if (btl_draw_below(r.block_chance)) r.crit_blocked = 1;
    if (has(t, kBlocksCriticals)) r.crit_blocked = 1;
    if (btl_table_below(r.evade_chance)) dodged();
    // Guards take the hit away only now, after the block and evade draws, so those draws are made
    // for a guarded blow too.
    if (r.guarded) r.hit = 0;
    if (holds(t, kStatusEvasion) && btl_table_below(has(a, kSureAim) ? 25 : 50)) dodged();
    if (has(t, kNimble) && !has(a, kSureAim) && btl_table_below(25)) dodged();
    if (holds(t, kStatusDodge) && btl_table_below(50)) dodged();
    // A hit chance of 200 or more overrides every guard and dodge above. Their flags stay set, but
    // real_damage asks for evaded and guarded only when the hit has failed.
    if (r.hit_chance > 199) r.hit = 1;
    if (holds(t, kStatusChargeOnHit) && r.hit) plat::wr_u32(t, CHR::OFF_CHARGE_HIT_MARK, 1);
}

void roll_criticals(BTL_RESULT& r, const uint8_t* a) {
    const int64_t k = has(a, kCritDouble) ? int64_t{r.crit_chance} * 2 : r.crit_chance;
    bool crit = btl_draw_below(k);
    // btl_hit_chance halves the hit chance of plain attacks for this same ability; the critical
    // drawn here can still land a blow that missed.
    if (btl_base_action(r.skill) == kPlainAttack && has(a, kCritPlain) && btl_draw_below(50)) crit = true;
    if (has(a, kCritExtra) && btl_draw_below(has(a, kCritDouble) ? 20 : 10)) crit = true;
    // A critical turns a missed, guarded or dodged blow into a hit, while a blocked one fails
    // outright, even where the plain blow would have landed. With a hit chance of 0 it is ignored.
    if (crit && r.hit_chance != 0) {
        r.crit = 1;
        r.hit = r.crit_blocked ? 0 : 1;
    }
    const int64_t m = has(a, kSpellCritDouble) ? int64_t{r.mp_crit_chance} * 2 : r.mp_crit_chance;
    bool spell_crit = btl_draw_below(m);
    if (has(a, kSpellCritExtra) && btl_draw_below(has(a, kSpellCritDouble) ? 20 : 10)) spell_crit = true;
    // Unlike the physical critical, this one does not ask the hit chance, so it can land an action
    // whose hit chance is 0.
    if (spell_crit) {
        r.mp_crit = 1;
        r.hit = r.crit_blocked ? 0 : 1;
    }
}

void real_damage(BTL_RESULT& r, uint8_t* a, uint8_t* t, bool hp_kind, bool mp_kind) {
    if (!r.hit) {
        // Later lines win: guarded goes before dodged, and dodged before a plain miss.
        uint32_t code = kReactMissed;
        if (r.evaded) code = kReactDodged;
        if (r.crit && r.crit_blocked) code = kReactGuarded;
        if (r.guarded) code = kReactGuarded;
        react(t, code);
        return;
    }
    uint32_t code = kReactDamaged;
    if (r.crit) code = r.crit_blocked ? kReactGuarded : kReactCritical;
    if (r.mp_crit) code = r.crit_blocked ? kReactGuarded : kReactSpellCritical;
    react(t, code);

    const bool one = holds(t, kStatusDecoy);
    // Set once the actor has received its fixed MP gain, so that the MP part below does not pay it
    // a second time.
    bool flat_gain = false;
    if (hp_kind) {
        int64_t v = roll(r.hp_dmg_min, r.hp_dmg_max);
        if (one || v <= 0) v = 1;
        // The normal amount is drawn even when a critical replaces it. A holder of
        // kBlocksCriticals gets here with a critical only if roll_hit returned before setting
        // crit_blocked, and then takes 0, or 1 as a decoy.
        if (r.crit) v = one ? 1 : has(t, kBlocksCriticals) ? 0 : r.hp_dmg_crit;
        chr_best_damage(a, v);
        add(t, CHR::OFF_HP_WORK, -v);
        set_last(t, kLastHpDamage, v);
        btl_num_add_hp_damage(t, v);

        // Drain and recoil cancel each other, so at least one of them is 0 afterwards: 30 and 10
        // leave a drain of 20 and no recoil.
        if (r.drain_pct != 0 && r.recoil_pct != 0) {
            const int32_t less = std::min(r.drain_pct, r.recoil_pct);
            r.drain_pct -= less;
            r.recoil_pct -= less;
        }
        if (const int64_t recoil = btl_sat_pct(v, r.recoil_pct)) {
            add(a, CHR::OFF_HP_WORK, -recoil);
            react_if_none(a, kReactDamaged);
        }
        if (const int64_t drain = btl_sat_pct(v, r.drain_pct)) {
            add(a, CHR::OFF_HP_WORK, drain);
            react_if_none(a, kReactHealed);
            // The actor is not a target of its own blow, so it is listed among the others for
            // btl_log_after to make its new HP current.
            btl_log_add_other(r.actor);
        }
        // Values from 1 to 999 are a fixed MP gain for dealing HP damage; from 1000 the gain
        // depends on the MP taken and is settled below.
        if (r.mp_gain >= 1 && r.mp_gain <= 999) {
            add(a, CHR::OFF_MP_WORK, r.mp_gain);
            react_if_none(a, kReactHealed);
            btl_log_add_other(r.actor);
            flat_gain = true;
        }
    }
    if (mp_kind) {
        int64_t v = roll(r.mp_dmg_min, r.mp_dmg_max);
        if (one || v <= 0) v = 1;
        if (r.mp_crit) v = one ? 1 : r.mp_dmg_crit;
        add(t, CHR::OFF_MP_WORK, -v);
        set_last(t, kLastMpDamage, v);
        btl_num_add_mp_damage(t, v);
        // With 50 MP taken, a value of 1000 gives the actor 50 and a value of 1200 gives 250.
        if (r.mp_gain != 0) {
            // From 1,000 the gain is the MP taken, plus what lies above 1,000.
            const int64_t g = r.mp_gain == 1000 ? v : btl_sat_add(v, int64_t{r.mp_gain} - 1000);
            r.mp_gain = btl_chance(g);
            if (!flat_gain && g != 0) {
                add(a, CHR::OFF_MP_WORK, g);
                react_if_none(a, kReactHealed);
                btl_log_add_other(r.actor);
            }
        }
    }
    if (btl_draw_below(r.extra_chance)) r.extra = 1;
    if (r.secondary_list.count != 0) r.secondary = 1;
    if (has(a, kDropOnHit) && btl_drop_count < BTL_DROP_MAX) {
        const int64_t p = steal_chance(r.actor, r.target);
        // Half the steal chance is divided by one more than the items already won: a chance of 40
        // with one item in the list gives 40 / 2 / 2 = 10.
        if (btl_draw_below(p / 2 / (btl_drop_count + 1))) drop_add(steal_roll(r.actor, r.target));
    }
}

// Adds up over all results on the same target, and nothing clamps it: 30 HP under damage of 20, 40
// and 80 leaves forecasts of 10, -10 and -50. A sign of -1 means damage, 1 a recovery.
void sim_amounts(uint8_t* t, uint32_t off, const int64_t (&v)[3], int64_t sign) {
    if (!t) return;
    for (uint32_t k = 0; k < 3; k++) add(t, off + 8 * k, sign * v[k]);
}

// One recovery: drawn between its amounts (the critical one on a critical), at least 1, shown and remembered.
void recover(uint8_t* t, int64_t least, int64_t greatest, int64_t crit_amount, bool crit, uint32_t pool, uint32_t last,
             void (*show)(const uint8_t*, int64_t)) {
    int64_t v = roll(least, greatest);
    if (crit) v = crit_amount;
    v = std::max<int64_t>(v, 1);
    add(t, pool, v);
    set_last(t, last, v);
    show(t, v);
}

void real_heal(BTL_RESULT& r, uint8_t* t, bool hp, bool mp) {
    react(t, kReactHealed);
    if (hp)
        recover(t, r.hp_heal_min, r.hp_heal_max, r.hp_heal_crit, r.crit, CHR::OFF_HP_WORK, kLastHpHeal,
                btl_num_add_hp_heal);
    if (mp)
        recover(t, r.mp_heal_min, r.mp_heal_max, r.mp_heal_crit, r.mp_crit, CHR::OFF_MP_WORK, kLastMpHeal,
                btl_num_add_mp_heal);
}

// Runs after each real result and not once at the end, so excess is not carried over: 30 HP under
// 50 damage stands at 0, and a following recovery of 40 gives 40 and not 20.
void clamp_work(uint8_t* u) {
    if (!u) return;
    const struct { uint32_t off, max; } pools[2] = {{CHR::OFF_HP_WORK, kStatHp}, {CHR::OFF_MP_WORK, kStatMp}};
    for (const auto& p : pools) {
        int64_t v = rd(u, p.off);
        if (v < 0) v = 0;
        v = std::min(v, btl_unit::battle_value(u, p.max));
        plat::wr_i64(u, p.off, v);
    }
}

void commit(BTL_RESULT& r, bool real) {
    uint8_t* a = chr_get_by_id(r.actor);
    uint8_t* t = chr_get_by_id(r.target);
    uint8_t* m = chr_get_by_id(r.aimed);
    r.reflect_done = r.reflected;
    // The outcomes are cleared before the target is looked up, so a result whose target is gone
    // leaves nothing for btl_log_after to apply.
    r.crit = r.mp_crit = r.landed = r.hit = r.secondary = r.extra = r.revived = 0;
    r.guarded = r.crit_blocked = r.evaded = 0;
    if (!t) return;

    if (real) roll_hit(r, a, t);
    // Forecasts go through these rolls as well, although only real results roll the hit. The
    // critical roll has to follow roll_hit, because it reads crit_blocked and overrules the hit.
    roll_criticals(r, a);
    r.landed = rand_table_next() % 100 < r.effect_chance;
    // The draw is taken only for a target in this state; for others revived stays 0 and no number
    // is used up.
    if (btl_unit::state(t) == CHR::STATE_ACTED) r.revived = rand_table_next() % 100 < r.revive_chance;
    if (real) {
        plat::wr_i32(t, CHR::OFF_LAST_SKILL_ON, r.skill);
        // Removes the reaction an earlier result left on this unit, so that the last result
        // decides what it shows.
        react(t, kReactNone);
        btl_log_add_affected(r.target);
        // Simulations never turn an effect back.
        if (r.reflect_done && m) {
            plat::wr_u32(m, CHR::OFF_REFLECTED_MARK, 1);
            react(m, kReactTurnedBack);
            btl_log_add_affected(r.aimed);
        }
    }

    switch (r.kind) {
    case BTL_RESULT_HP_DAMAGE:
    case BTL_RESULT_MP_DAMAGE:
    case BTL_RESULT_DAMAGE: {
        const bool hp = r.kind != BTL_RESULT_MP_DAMAGE;
        // An HP result also takes MP when its gain is tied to the MP taken, since that gain is
        // worked out in the MP part.
        const bool mp = r.kind != BTL_RESULT_HP_DAMAGE || r.mp_gain >= 1000;
        if (real) {
            real_damage(r, a, t, hp, mp);
            break;
        }
        if (hp) sim_amounts(t, CHR::OFF_SIM_HP, {r.hp_dmg_min, r.hp_dmg_max, r.hp_dmg_crit}, -1);
        if (mp) sim_amounts(t, CHR::OFF_SIM_MP, {r.mp_dmg_min, r.mp_dmg_max, r.mp_dmg_crit}, -1);
        btl_sim_tally_damaged(r.target);
        break;
    }
    case BTL_RESULT_HP_HEAL:
    case BTL_RESULT_MP_HEAL:
    case BTL_RESULT_HEAL: {
        const bool hp = r.kind != BTL_RESULT_MP_HEAL, mp = r.kind != BTL_RESULT_HP_HEAL;
        if (real) {
            real_heal(r, t, hp, mp);
            break;
        }
        if (hp) sim_amounts(t, CHR::OFF_SIM_HP, {r.hp_heal_min, r.hp_heal_max, r.hp_heal_crit}, 1);
        if (mp) sim_amounts(t, CHR::OFF_SIM_MP, {r.mp_heal_min, r.mp_heal_max, r.mp_heal_crit}, 1);
        btl_sim_tally_healed(r.target);
        break;
    }
    case BTL_RESULT_REVIVAL:
        if (real) {
            react(t, r.revived ? kReactRevived : kReactMissed);
            // A revived unit stands with the HP its revival gives (at least 1; the clamp below keeps it within its
            // maximum), which the after-step makes current.
            if (r.revived) plat::wr_i64(t, CHR::OFF_HP_WORK, std::max<int64_t>(r.revive_amount, 1));
            break;
        }
        sim_mark(t, r.revive_chance);
        btl_sim_tally_revived(r.target);
        break;
    case BTL_RESULT_STATUS:
        if (real) {
            uint32_t code = kReactMissed;
            if (r.landed) {
                // The messages are asked from weakest to strongest: a buff overrides an inflicted
                // status, which overrides a cure, and the call skill overrides them all.
                if (r.message_counts[BTL_MSG_CURED]) code = kReactState3;
                if (r.message_counts[BTL_MSG_INFLICTED]) code = kReactState2;
                if (r.message_counts[BTL_MSG_BUFF]) code = kReactState1;
                if (btl_base_action(plat::rd_i32(t, CHR::OFF_LAST_SKILL_ON)) == kSkillCall) code = kReactCalled;
            }
            react(t, code);
            break;
        }
        sim_mark(t, r.effect_chance);
        // Actor and target on the same side of the stage are tallied apart from opposing ones.
        if (btl_unit::stage_unit(a) == btl_unit::stage_unit(t))
            btl_sim_tally_status_own(r.target);
        else
            btl_sim_tally_status_other(r.target);
        break;
    case BTL_RESULT_INFLICTED:
        if (real) {
            react(t, r.landed ? kReactInflicted : kReactMissed);
            break;
        }
        sim_mark(t, r.effect_chance);
        btl_sim_tally_inflicted(r.target);
        break;
    case BTL_RESULT_STEAL:
        if (real) {
            // Starts as a miss and becomes a robbery only once an item has really been won.
            react(t, kReactMissed);
            // Clearing landed also keeps btl_log_after from applying the landed effects of this
            // steal.
            if (sys_para && sys_para[SP::OFF_DROP_BLOCK] != 0) r.landed = 0;
            // Asked only while the list can take the item, so that no steal is lost.
            if (r.landed && btl_drop_count < BTL_DROP_MAX) {
                const int32_t item = steal_roll(r.actor, r.target);
                if (item != 0) {
                    drop_add(item);
                    react(t, kReactRobbed);
                }
            }
            break;
        }
        sim_mark(t, r.effect_chance);
        btl_sim_tally_stolen(r.target);
        break;
    default:
        break;
    }
    if (real) {
        clamp_work(a);
        clamp_work(t);
    }
}

} // namespace

void btl_exec_actor() {
    btl_log_used_flag = 1;
    btl_exec_sub = BTL_SUB_OWN;
    btl_exec_unit = btl_actor;
    btl_defeat_drop_count = 0;
    // The log is begun before the skill runs, because the number of targets in it afterwards
    // decides the play state: -1 without any, else 10.
    btl_log_begin_real();
    uint8_t* actor = chr_get_by_id(btl_actor);
    btl_skill_execute(actor, chr_active_skill(actor), btl_act_aim, 1);
    btl_play_state = btl_log_real.target_count == 0 ? -1 : 10;
}

void btl_log_commit() {
    BTL_LOG& log = *btl_log_cur;
    const bool real = log.mode == BTL_MODE_REAL;
    log.affected_count = log.other_count = 0;
    btl_drop_count = 0;
    btl_sim_tally_clear();
    // All results are prepared before the first is committed. Doing both in one pass would reset
    // the working HP of a unit hit twice and lose the first blow.
    each_result(log, [&](BTL_RESULT& r) { prepare(r, real); });
    btl_num_reset();
    each_result(log, [&](BTL_RESULT& r) { commit(r, real); });
}

void btl_log_after() {
    BTL_LOG& log = *btl_log_cur;
    const bool real = log.mode == BTL_MODE_REAL;
    each_result(log, [&](BTL_RESULT& r) {
        uint8_t* a = chr_get_by_id(r.actor);
        uint8_t* t = chr_get_by_id(r.target);
        if (real) {
            // Only a result that hit earns recruit points; any other one sets the target's call
            // rate to 0.
            if (r.hit)
                nakama_recruit_points_add(a, t);
            else if (t)
                t[CHR::OFF_CALL_RATE] = 0;
            if (r.landed) btl_result_apply_landed(&r);
            if (r.extra) btl_result_apply_extra(&r);
            if (r.secondary) btl_result_apply_secondary(&r);
            // The working HP was set by the commit; here the unit gets its standing state back,
            // and its extra turn is reset before it is rolled anew.
            if (r.revived && t) {
                plat::wr_u32(t, CHR::OFF_STATE, CHR::STATE_STANDING);
                if (!btl_unit::stage_unit(t)) stat_reaction_count(t);
                btl_auto_skill_next(t);
                btl_again_reset(t);
                btl_again_roll(t);
            }
        }
        // Done after each result, because the effects just applied may have changed the values
        // that the next result reads.
        btl_stats_recompute(a);
        btl_stats_recompute(t);
    });
    // Turns the working pools into the unit's real HP and MP; until this step a real action has
    // changed only the working copies.
    auto make_current = [](int32_t id) {
        uint8_t* u = chr_get_by_id(id);
        if (!u) return;
        plat::wr_i64(u, CHR::OFF_HP, btl_unit::hp_work(u));
        plat::wr_i64(u, CHR::OFF_MP, btl_unit::mp_work(u));
        btl_stats_recompute(u);
    };
    // The commit lists ids for real results only, so after a forecast both loops find nothing and
    // current HP and MP stay as they were. The counts may exceed the arrays and are limited here.
    for (int32_t i = 0; i < std::min(log.affected_count, BTL_LOG_IDS); i++) make_current(log.affected[i]);
    for (int32_t i = 0; i < std::min(log.other_count, BTL_LOG_IDS); i++) make_current(log.others[i]);
}

/*
 * Turns one state action on one target into a filled-in result: status entries on several lists,
 * chances, message counts and a display code. btl_resolve_state gathers the action's status,
 * turns, level and chance into a StateRun, then a switch on the base action runs one of its shared
 * rules or a short sequence of its own. The code writes to the result and the log entry, apart
 * from the HP and MP costs that two cases add to the actor's record. The chance starts at 100,
 * cases lower or replace it, and the special-move bonus comes after the switch, so it scales
 * whatever the case left.
 */
#include "battle/rules/btl_states.hpp"

#include <algorithm>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_buff_levels.hpp"
#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_charge.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_pct.hpp"
#include "battle/rules/btl_resist.hpp"
#include "battle/rules/btl_result_status.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "quest/drops.hpp"

namespace {

// What the pair's line would say.
constexpr int32_t kCodeNone = 0, kCodeHostile = 54, kCodeOwnSide = 55, kCodeEvasion = 57, kCodeTensionGuard = 37;

// One state action on one target.
struct StateRun {
    uint8_t* actor;
    uint8_t* target;
    // The action as given, not its base: it goes onto the result's lists with each status, while
    // the switch works on the base.
    int32_t action;
    BTL_LOG_ENTRY* entry;
    BTL_RESULT* r;
    int32_t St;      // the action's status
    int32_t T;       // its turns, doubled for a special move
    int32_t Lv;      // its level
    int64_t Ch;      // the chance that it lands on the target
    bool spare_held; // the actor spares statuses its target holds, in a simulation

    // A null target holds nothing, since btl_status_count answers 0 for it.
    bool holds(int32_t id) const { return btl_status_count(target, id) > 0; }
    // The repeat rule: a smart actor's simulation gains nothing from a status the target holds already.
    bool repeat(int32_t id) const { return spare_held && holds(id); }
    // A null actor counts as unmarked, which also keeps spare_held false.
    bool actor_marked() const { return actor && actor[CHR::OFF_MADE_FLAGGED] != 0; }
    void code(int32_t c) const { entry->display_code = c; }
    void count(uint32_t c) const { r->message_counts[c]++; }
    void chance(int64_t c) const { r->effect_chance = btl_chance(c); }
    // Puts the display code back to 0, so a rule may set its code first and still end here. The
    // chance is left as it stands.
    void no_effect() const {
        count(BTL_MSG_NO_EFFECT);
        code(kCodeNone);
    }
    // Under the repeat rule with the status held the action has no effect.
    bool r_fail(int32_t id) const {
        if (!repeat(id)) return false;
        // The caller must leave at once on true, before it adds an entry; the chance of 0 and the
        // message are then the whole outcome.
        r->effect_chance = 0;
        no_effect();
        return true;
    }
    void status(int32_t id, int32_t turns, int32_t level) const { btl_result_add_status(r, action, id, turns, level); }
    void inflict(int32_t id, int32_t turns, int32_t level) const {
        btl_result_add_inflicted(r, action, id, turns, level);
    }
    void extra(int32_t id, int32_t turns, int32_t level) const { btl_result_add_extra(r, action, id, turns, level); }
    // A smart actor (in any run) does not put a status on a target that holds it.
    void actor_mark_test() const {
        // Runs after the entry is listed: the entry stays and only the chance falls to 0.
        if (actor_marked() && holds(St)) r->effect_chance = 0;
    }

    // The shared rules.
    void by_chance() const {
        // The repeat test has to come after this, because setting the chance would overwrite its
        // 0.
        chance(Ch);
        status(St, T, Lv);
        count(BTL_MSG_INFLICTED);
        if (repeat(St)) r->effect_chance = 0;
    }
    // Differs from by_chance in the last step alone: a marked actor's chance also drops to 0 in a
    // real run when the target holds the status.
    void by_chance_actor() const {
        chance(Ch);
        status(St, T, Lv);
        count(BTL_MSG_INFLICTED);
        actor_mark_test();
    }
    void sure() const {
        r->effect_chance = 100;
        status(St, T, Lv);
        count(BTL_MSG_BUFF);
        actor_mark_test();
    }
    // Unlike sure, this uses the inflicted list and the repeat rule, so a real run keeps the 100
    // even on a target that holds the status.
    void sure_inflict() const {
        r->effect_chance = repeat(St) ? 0 : 100;
        inflict(St, T, Lv);
        count(BTL_MSG_BUFF);
    }
    // Sets only the extra chance. The effect chance keeps its starting 100, and no message is
    // counted.
    void by_extra() const {
        r->extra_chance = btl_chance(Ch);
        extra(St, T, Lv);
    }
    // A buff that needs room on the target: the room decides whether the entry is added, not its level.
    void buff(int32_t (*room)(const uint8_t*, int32_t), int32_t id, int32_t level) const {
        code(kCodeOwnSide);
        // The room is asked for the level passed in, which need not be Lv: action 105 asks for 4
        // and adds 4.
        const int32_t left = room(target, level);
        if (r_fail(St)) return;
        if (left <= 0) return no_effect();
        inflict(id, T, level);
        count(BTL_MSG_BUFF);
    }
    void debuff(int32_t (*room)(const uint8_t*, int32_t), int32_t id, bool hostile_code) const {
        // Set before the refusals so that r_fail can replace it with 0. With no room left the
        // chance stays, but no entry is listed.
        chance(Ch);
        const int32_t left = room(target, Lv);
        if (r_fail(St)) return;
        if (left <= 0) return no_effect();
        if (hostile_code) code(kCodeHostile);
        inflict(id, T, Lv);
        count(BTL_MSG_INFLICTED);
    }
    void robe() const {
        // Zero turns or level fall back to 5 and 1. The doubling for a special move has been done
        // by now, so 0 turns become 5, not 10.
        const int32_t turns = T != 0 ? T : 5, level = Lv != 0 ? Lv : 1;
        if (r_fail(kStatusRobe)) return;
        code(kCodeOwnSide);
        inflict(kStatusRobe, turns, level);
        count(BTL_MSG_BUFF);
    }
    void tension_down() const {
        code(kCodeHostile);
        // The new level is worked out from the entry the target holds now: level 2 gives an extra
        // entry of level 1 with permanent turns. Without tension only the message is counted, and
        // the hostile code stays.
        const uint8_t* e = btl_status_find(target, kStatusTension);
        if (!e) return count(BTL_MSG_NO_EFFECT);
        const int32_t k = e[STATUS::OFF_LEVEL];
        r->extra_chance = btl_chance(Ch);
        // Level 0 falls to nothing: the entry of 0 turns and level -1 removes the tension.
        if (k == 0)
            extra(kStatusTension, 0, -1);
        else
            extra(kStatusTension, kStatusPermanentTurns, k - 1);
        count(BTL_MSG_INFLICTED);
    }
    void mp_drain(int64_t least, int64_t greatest, int64_t crit, int32_t gain) const {
        chance(Ch);
        const int64_t mp = btl_unit::mp(target);
        // No figure may exceed what the target has: 6, 18 and 36 against 10 MP become 6, 10 and
        // 10.
        least = std::min(least, mp), greatest = std::min(greatest, mp), crit = std::min(crit, mp);
        // Both callers pass crit as the largest of the three, so when it is 0 there is nothing to
        // take, and the result's kind stays as it was.
        if (crit <= 0) return count(BTL_MSG_NO_EFFECT);
        // Set whatever keep_kind says, as in the other cases that choose their own kind.
        r->kind = BTL_RESULT_MP_DAMAGE;
        r->mp_dmg_min = least;
        r->mp_dmg_max = greatest;
        r->mp_dmg_crit = crit;
        r->mp_gain = gain;
    }
    // Status 416 and 1211: a debuff carried on the extra list.
    void extra_debuff(int32_t (*room)(const uint8_t*, int32_t), int32_t id) const {
        r->extra_chance = btl_chance(Ch);
        const int32_t left = room(target, Lv);
        // Does not return, so with room left the entry is still listed, at a chance of 0.
        if (repeat(St)) r->effect_chance = r->extra_chance = 0;
        if (left > 0)
            extra(id, T, Lv);
        else
            r->extra_chance = 0;
    }
    // Picks the new tension level and its chance from the target's present charge. Apart from 482,
    // the base action selects a table and the charge selects the row: at charge 2, 422 gives level
    // 2 at 20, while 459 gives level 2 at 0.
    void tension_up(int32_t b) const {
        struct Step {
            int32_t level, chance;
        };
        constexpr Step k422[5] = {{0, 100}, {1, 100}, {2, 20}, {3, 10}, {3, 0}};
        constexpr Step k459[5] = {{0, 100}, {1, 10}, {2, 0}, {3, 0}, {3, 0}};
        constexpr Step k684[5] = {{0, 100}, {1, 30}, {2, 20}, {3, 10}, {3, 0}};
        // The cap keeps the index inside the five rows. The last row has chance 0 in each table,
        // so a target at 4 or more gains nothing from those actions.
        const int32_t t = std::min(btl_charge_level(target), 4);
        int32_t level;
        if (b == 482) {
            r->effect_chance = 100;
            // Action 482 always has its 100 and draws for the level instead: 2 below charge 3,
            // otherwise 3, with a draw to lift it at charge 1.
            level = t >= 3 ? 3 : 2;
            if (t == 1 && btl_table_below(10)) level = 3;
            if (t == 2) {
                if (btl_table_below(20)) level = 3;
                // This second draw is made whatever the first gave. Either one lifts level 2 to 3,
                // and the cap holds it at 3 when both succeed.
                if (btl_table_below(10)) level = std::min(level + 1, 3);
            }
        } else {
            // Actions without a table of their own here, 422 and 423, use k422.
            const Step& s = (b == 459 ? k459 : b == 684 ? k684 : k422)[t];
            level = s.level;
            r->effect_chance = s.chance;
        }
        status(kStatusTension, kStatusPermanentTurns, level);
        count(BTL_MSG_BUFF);
    }
};

} // namespace

// Does nothing unless log, entry and result are all given. The mark test and the two cost writes
// allow for a null actor.
void btl_resolve_state(uint8_t* actor, uint8_t* target, int32_t action, BTL_LOG* log, BTL_LOG_ENTRY* entry,
                       BTL_RESULT* result, bool keep_kind) {
    if (!log || !entry || !result) return;
    const int32_t b = btl_base_action(action);
    const bool special = btl_is_special_move(action);
    // Filled by position, so the order must match the fields of StateRun. The closing 0 and false
    // are Ch and spare_held, which are set just below.
    StateRun s{
        actor, target, action, entry, result, skl_power_kind(action), skl_state_base(action), skl_value_c(action),
        0,     false};
    // Done before the switch so that the shared rules see the doubled turns. Cases with a fixed
    // number, such as the 6 of action 426, are not extended.
    if (special) s.T *= 2;
    s.Ch = btl_state_chance(actor, target, b, s.St);
    s.spare_held = s.actor_marked() && log->mode != BTL_MODE_REAL;
    if (!keep_kind) result->kind = BTL_RESULT_STATUS;
    // Cases that never touch the chance, such as 40 and 113, leave it at this.
    result->effect_chance = 100;
    BTL_RESULT* r = result;

    switch (b) {
    case 40:
        s.code(kCodeOwnSide);
        // One turn at level 1 is fixed here; the action's own turns and level are not used.
        s.status(kStatusHalve, 1, 1);
        s.count(BTL_MSG_BUFF);
        break;
    case 101:
    case 102:
        s.debuff(btl_defence_room_down, kStatusDefenceDown, true);
        break;
    case 103:
    case 104:
    case 105:
        s.buff(btl_defence_room_up, kStatusDefenceUp, b == 105 ? 4 : s.Lv);
        break;
    case 106:
    case 107:
    case 108:
    case 425:
        s.robe();
        break;
    case 109:
    case 331:
    case 509:
    case 119:
    case 120:
    case 464:
    case 472:
    case 530:
    case 1214:
        s.by_chance();
        break;
    case 110:
    case 180:
    case 181:
    case 440:
        // Action 440 is the same debuff without a display code. For the others, no_effect takes
        // the code back when the target has no room.
        if (b != 440) s.code(kCodeHostile);
        s.debuff(btl_attack_room_down, kStatusAttackDown, false);
        break;
    case 111:
    case 112:
    case 468:
    case 683:
        s.buff(btl_attack_room_up, kStatusAttackUp, s.Lv);
        break;
    case 113:
        // No repeat rule here, unlike 114 and 155 below, which also use the inflicted list instead
        // of the status list.
        s.code(kCodeOwnSide);
        s.status(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 114:
    case 155:
        if (s.r_fail(s.St)) break;
        s.code(kCodeOwnSide);
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 115:
    case 154:
    case 450:
    case 531:
        // The steps of by_chance without its repeat rule: a simulation keeps the chance even if
        // the target holds the status.
        s.code(kCodeHostile);
        s.chance(s.Ch);
        s.status(s.St, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 116:
        s.code(kCodeOwnSide);
        if (s.r_fail(s.St)) break;
        s.chance(s.Ch);
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 117:
    case 118:
    case 460:
    case 461:
    case 526:
    case 528:
    case 529:
    case 587:
    case 681:
    case 452:
    case 527:
        s.code(kCodeHostile);
        s.by_chance();
        break;
    case 121:
    case 122:
        s.buff(btl_speed_room_up, kStatusSpeedUp, s.Lv);
        break;
    case 123:
    case 124:
    case 125:
        s.debuff(btl_speed_room_down, kStatusSpeedDown, false);
        break;
    case 126: {
        s.code(kCodeOwnSide);
        struct Part {
            int32_t (*room)(const uint8_t*, int32_t);
            int32_t room_level, id, level;
        };
        // Room and entry level are separate. Attack is asked for room at a fixed 2 and the other
        // two at the action's level, while the entries go on at 2, 2 and 1.
        const Part parts[] = {{btl_attack_room_up, 2, kStatusAttackUp, 2},
                              {btl_speed_room_up, s.Lv, kStatusSpeedUp, 2},
                              {btl_defence_room_up, s.Lv, kStatusDefenceUp, 1}};
        int32_t added = 0;
        for (const Part& p : parts) {
            // Each part is judged alone, but they share one chance. A held part sets it to 0 for
            // the whole action, even if another part is still added; a part without room is simply
            // passed over.
            if (s.repeat(p.id)) {
                r->effect_chance = 0;
                continue;
            }
            if (p.room(target, p.room_level) <= 0) continue;
            s.inflict(p.id, s.T, p.level);
            s.count(BTL_MSG_BUFF);
            added++;
        }
        // One added part is enough to count as an effect: with room for attack alone there is one
        // entry and one message.
        if (added == 0) s.no_effect();
        break;
    }
    case 127:
    case 470:
        s.mp_drain(6, 18, 36, 1000);
        break;
    case 469:
        s.mp_drain(4, 9, 18, 0);
        break;
    case 128:
    case 433:
    case 439:
    case 522:
        if (s.r_fail(s.St)) break;
        if (b != 439) s.code(kCodeOwnSide);
        s.status(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 129:
    case 130:
    case 631:
        s.sure_inflict();
        break;
    case 131:
        s.code(kCodeHostile);
        s.chance(s.Ch);
        s.status(kStatusErase, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 133:
        r->effect_chance = 100;
        s.inflict(164, 2, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 271:
    case 272:
    case 298:
    case 302:
    case 319:
    case 320:
    case 326:
    case 327:
    case 343:
    case 402:
    case 403:
    case 404:
    case 405:
    case 406:
    case 407:
        s.by_extra();
        break;
    case 296:
        // Close to extra_debuff, but without the repeat rule, and with a display code when there
        // is room.
        r->extra_chance = btl_chance(s.Ch);
        if (btl_defence_room_down(target, s.Lv) > 0) {
            s.code(kCodeHostile);
            s.extra(kStatusDefenceDown, s.T, s.Lv);
        } else {
            r->extra_chance = 0;
        }
        break;
    case 332:
    case 434:
    case 643:
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 334:
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        // The one difference from the group above: a marked actor's chance falls to 0 if the
        // target holds the status.
        s.actor_mark_test();
        break;
    case 401:
        // No entry and no message go with this one; the chance is all the result carries.
        r->effect_chance = btl_unit::call_done(target) ? 0 : 100;
        break;
    case 415:
    case 497:
    case 1210:
        s.tension_down();
        break;
    case 416:
        s.extra_debuff(btl_attack_room_down, kStatusAttackDown);
        break;
    case 1211:
        s.extra_debuff(btl_speed_room_down, kStatusSpeedDown);
        break;
    case 422:
    case 423:
    case 459:
    case 482:
    case 684:
        s.tension_up(b);
        break;
    case 424:
        // btl_status_add_stack never stores this id: it runs the cure at once and uses neither the
        // turns nor the level.
        s.inflict(kStatusCureGroup, 1, 0);
        s.count(BTL_MSG_BUFF);
        break;
    case 426:
    case 466:
        if (s.r_fail(kStatusEvasion)) break;
        s.code(kCodeEvasion);
        s.status(kStatusEvasion, 6, 0);
        s.count(BTL_MSG_BUFF);
        break;
    case 428:
        s.inflict(43, 2, 1);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 437:
        s.code(kCodeOwnSide);
        if (s.r_fail(157)) break;
        s.status(157, s.T, 1);
        s.count(BTL_MSG_BUFF);
        break;
    case 441:
        if (s.r_fail(s.St)) break;
        s.code(kCodeOwnSide);
        // btl_status_tick_turn passes over this status; btl_status_tick_159 counts its two turns
        // down.
        s.status(kStatusPlayback, 2, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 442: {
        r->kind = BTL_RESULT_STEAL;
        // Without system parameters nothing is blocked, and steal_chance decides from the two ids.
        const bool blocked = sys_para && sys_para[SP::OFF_DROP_BLOCK] != 0;
        r->effect_chance = blocked ? 0 : steal_chance(btl_unit::id(actor), btl_unit::id(target));
        break;
    }
    case 453:
    case 454:
    case 455:
        s.by_chance_actor();
        break;
    case 458:
        // The charm chance takes the place of Ch. The repeat test follows it so that its 0 is not
        // overwritten.
        s.chance(btl_charm_chance(actor, target));
        if (s.repeat(kStatusCharmed)) r->effect_chance = 0;
        s.status(kStatusCharmed, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 477:
    case 483:
    case 484:
    case 489:
    case 498:
    case 517:
    case 591:
        s.sure();
        break;
    case 481:
        if (s.r_fail(s.St)) break;
        s.code(kCodeTensionGuard);
        s.status(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 485: {
        // The actor gives a share of its HP, which it pays as the action's HP cost.
        r->kind = BTL_RESULT_HP_HEAL;
        int64_t m = btl_sat_pct(btl_unit::hp(actor), 30);
        // A share below 2 is not given at all: 100 HP give 30, while 3 HP give 0 at chance 0, and
        // the cost then grows by 0.
        r->effect_chance = m < 2 ? 0 : 100;
        if (m < 2) m = 0;
        r->hp_heal_min = r->hp_heal_max = r->hp_heal_crit = m;
        // Added to the cost already on the record rather than replacing it, so the shares of
        // several calls for one actor add up.
        if (actor) plat::wr_i64(actor, CHR::OFF_COST_HP, btl_sat_add(plat::rd_i64(actor, CHR::OFF_COST_HP), m));
        break;
    }
    case 486: {
        r->kind = BTL_RESULT_MP_HEAL;
        r->effect_chance = 100;
        // Gives 20 MP or all the actor has: 12 MP give 12. With 0 MP the chance is still 100 and
        // the heal is 0.
        const int64_t m = std::min<int64_t>(btl_unit::mp(actor), 20);
        r->mp_heal_min = r->mp_heal_max = r->mp_heal_crit = m;
        if (actor) plat::wr_i64(actor, CHR::OFF_COST_MP, btl_sat_add(plat::rd_i64(actor, CHR::OFF_COST_MP), m));
        break;
    }
    case 487:
        s.code(kCodeOwnSide);
        // Only the chance drops for a held status; the entry and the message are added all the
        // same.
        if (s.repeat(s.St)) r->effect_chance = 0;
        s.inflict(s.St, 1, 0);
        s.count(BTL_MSG_BUFF);
        break;
    case 490:
    case 491:
    case 492:
    case 493:
    case 494:
        // One element each: the weapon takes it, and the other imbuements go.
        s.code(kCodeOwnSide);
        // Lists all five ids for removal, without sparing St, before the new status is added.
        for (int32_t id = 93; id <= 97; id++) btl_result_add_removal(r, id);
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 504:
        s.code(kCodeOwnSide);
        // Four entries at level 1 with the action's turns, and no room asked for any of them. The
        // message count rises by two, not four.
        for (int32_t id : {kStatusAttackUp, kStatusDefenceUp, kStatusRobe, 57}) s.inflict(id, s.T, 1);
        s.count(BTL_MSG_BUFF);
        s.count(BTL_MSG_BUFF);
        break;
    case 505:
        r->effect_chance = 100;
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 520:
        if (s.r_fail(s.St)) break;
        s.code(kCodeOwnSide);
        s.status(kStatusDoubleHeal, s.T, s.Lv);
        s.status(86, s.T, s.Lv);
        s.count(BTL_MSG_BUFF);
        s.count(BTL_MSG_BUFF);
        break;
    case 532:
        s.code(kCodeHostile);
        r->effect_chance = s.repeat(kStatusSleep) ? 0 : 100;
        // A ward stops the sleep in a real run as well: no entry is listed and the code goes back
        // to 0, though the chance stays as set.
        if (s.holds(kStatusWard)) {
            s.no_effect();
            break;
        }
        // A stage unit wakes after one turn.
        s.status(kStatusSleep, btl_unit::stage_unit(target) ? 1 : s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 533:
        // In a marked actor's simulation the action is worth nothing on a target without harmful
        // statuses. The entry is listed either way.
        if (s.spare_held && btl_status_harmful_count(target) == 0) r->effect_chance = 0;
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 563:
        if (s.r_fail(82)) break;
        s.code(kCodeOwnSide);
        s.status(82, 2, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 574:
        s.chance(s.Ch);
        s.status(s.St, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 638:
        r->effect_chance = 100;
        s.inflict(kStatusFreeStep, 2, s.Lv);
        s.count(BTL_MSG_BUFF);
        break;
    case 644:
        r->effect_chance = s.repeat(s.St) ? 0 : 100;
        s.inflict(s.St, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    case 750:
        r->effect_chance = 100;
        s.status(s.St, s.T, s.Lv);
        s.count(BTL_MSG_INFLICTED);
        break;
    default:
        // An action with no case ends with no entries and no messages, but with the starting
        // chance of 100.
        break;
    }
    // A special move lands half again as often; its extra effects do not.
    if (special) r->effect_chance = btl_chance(static_cast<int64_t>(r->effect_chance) * 150 / 100);
}

/*
 * Turns battle earnings into experience and gold in two phases. While enemies fall, the
 * pending-add functions scale an amount and add it to the pending fields of the earner's record,
 * or of sys_para when no unit earned it. After the battle, btl_exp_share walks the player records,
 * hands each pending experience to btl_exp_share_unit, sums the gold and clears the pending
 * fields. The multipliers are applied when an amount is noted, so the sharing must not apply them
 * again.
 */
#include "data/growth/battle_exp.hpp"

#include <algorithm>

#include "battle/rules/btl_scene_calls.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/siren.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr uint32_t kRoomTraining = 25;

int64_t i64(const uint8_t* p, uint32_t off) {
    return plat::rd_i64(p, off);
}
void grow(uint8_t* p, uint32_t off, int64_t amount) {
    plat::wr_i64(p, off, add_cap64(i64(p, off), amount));
}
uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
bool in_use(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_IN_USE) != 0;
}
bool player(const uint8_t* u) {
    return in_use(u) && plat::rd_u32(u, CHR::OFF_ROLE) == CHR::ROLE_PLAYER;
}

// The experience and gold percentages of the current situation (0: none).
int64_t world_pct(uint32_t off) {
    // The mission flag selects the second of two adjacent 16-bit percentages, two bytes after the
    // first.
    uint32_t flag = world_u32(SP::OFF_MISSION_FLAG) ? 1 : 0;
    return sys_para ? plat::rd_u16(sys_para, off + 2 * flag) : 0;
}
int64_t percent_of(int64_t x, int64_t pct) {
    // Multiplying before dividing keeps the fraction until the end: 7 at 150 percent is 1050 / 100
    // = 10.
    return mul_clamp64(x, pct) / 100;
}

// The three abilities add 25, 50 and 100 for each time the unit has them. A bonus is returned with
// 100 added, ready for percent_of: the room and one first ability give 25 + 25 + 100 = 150.
// Without a bonus the result stays 0, which callers read as "leave the amount alone".
int64_t bonus_pct(const uint8_t* u, bool room, const int32_t (&abilities)[3]) {
    int64_t pct = room ? 25 : 0;
    pct += 25 * chr_ability_count(u, abilities[0]);
    pct += 50 * chr_ability_count(u, abilities[1]);
    pct += 100 * chr_ability_count(u, abilities[2]);
    return pct != 0 ? pct + 100 : 0;
}

template <typename F> void each_record(F f) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (player(u)) f(u);
    }
}

// Units that may receive shared experience under the rule.
bool recipient(const uint8_t* u) {
    return u && plat::rd_i32(u, CHR::OFF_KIND) != kKindCastle && plat::rd_u32(u, CHR::OFF_EGG_MARK) == 0;
}

// The recipients of a rule (2 and 6 the living deployed units, 3 and 7 the earner's group, 4 everyone).
int32_t gather(int32_t rule, const uint8_t* earner, uint8_t** out) {
    int32_t n = 0;
    if (rule == 2 || rule == 6) {
        if (!sys_para) return 0;
        uint32_t count = std::min(plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT), SP::DEPLOY_MAX);
        for (uint32_t i = 0; i < count; i++) {
            uint8_t* u = chr_get_by_id(plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i));
            // This branch takes the deployed units whatever their role, while each_record below
            // yields player units only.
            if (u && i64(u, CHR::OFF_HP) > 0 && recipient(u)) out[n++] = u;
        }
        return n;
    }
    each_record([&](uint8_t* u) {
        if (!recipient(u)) return;
        if ((rule == 3 || rule == 7) && u[CHR::OFF_GROUP] != earner[CHR::OFF_GROUP]) return;
        out[n++] = u;
    });
    return n;
}

} // namespace

int64_t chr_bonus_pct_a(const uint8_t* unit) {
    return unit ? bonus_pct(unit, siro_chr_has_exp_room(unit), {918, 919, 920}) : 0;
}

int64_t chr_bonus_pct_b(const uint8_t* unit) {
    return unit ? bonus_pct(unit, siro_chr_has_gold_room(unit), {915, 916, 917}) : 0;
}

void btl_exp_pending_add(uint8_t* unit, int64_t x) {
    // The siren and turn bonuses are whole factors, not percentages; a siren bonus of 0 means no
    // factor.
    if (int64_t bonus = siren_bonus_exp()) x = mul_clamp64(x, bonus);
    if (bonus_turn_active()) x = mul_clamp64(x, 2);
    // Both percentages apply one after the other, each rounding down: 10 at 150 and 150 becomes
    // 15, then 22.
    for (uint32_t off : {SP::OFF_EXP_PCT, SP::OFF_EXP_GOLD_PCT})
        if (int64_t q = world_pct(off)) x = percent_of(x, q);
    if (!unit) {
        if (sys_para) grow(sys_para, SP::OFF_PENDING_POOL_EXP, x);
        return;
    }
    if (int64_t pct = chr_bonus_pct_a(unit)) x = percent_of(x, pct);
    // The lifetime total grows by what the unit earned, even if the sharing rule later gives that
    // experience to others.
    grow(unit, CHR::OFF_LIFETIME_EXP, x);
    grow(unit, CHR::OFF_PENDING_EXP, x);
}

void btl_gold_pending_add(uint8_t* unit, int64_t x) {
    if (int64_t bonus = siren_bonus_gold()) x = mul_clamp64(x, bonus);
    if (bonus_turn_active()) x = mul_clamp64(x, 2);
    if (int64_t q = world_pct(SP::OFF_EXP_GOLD_PCT)) x = percent_of(x, q);
    if (!unit) {
        if (sys_para) grow(sys_para, SP::OFF_PENDING_GOLD, x);
        return;
    }
    int32_t acting = chr_active_skill(unit);
    // Only one skill is active at a time, so the factors 2 and 5 never combine.
    if (acting == 451) x = mul_clamp64(x, 2);
    if (acting == 303) x = mul_clamp64(x, 5);
    if (int64_t pct = chr_bonus_pct_b(unit)) x = percent_of(x, pct);
    grow(unit, CHR::OFF_LIFETIME_GOLD, x);
    grow(unit, CHR::OFF_PENDING_GOLD, x);
}

void btl_exp_share_unit(uint8_t* unit, int64_t x) {
    if (!unit || plat::rd_u32(unit, CHR::OFF_BORROWED)) {
        exp_pool_add(x);
        return;
    }
    // On hard difficulties the rule is forced to 0, which reaches the default case: nothing is
    // paid and all of x goes to the pool.
    int32_t rule = diff_is_hard_any() ? 0 : static_cast<int32_t>(world_u32(SP::OFF_EXP_RULE));
    static uint8_t* to[SAVE::CHR_COUNT];
    int32_t n = (rule >= 2 && rule <= 4) || rule == 6 || rule == 7 ? gather(rule, unit, to) : 0;
    // With n = 0 the search range is empty and the earner counts as not included.
    bool earner_in = std::find(to, to + n, unit) != to + n;
    int64_t paid = 0;
    switch (rule) {
    case 1:
        grow(unit, CHR::OFF_EXP, x);
        paid = x;
        break;
    case 5:
        // The unit gets the smaller half: of 7 it takes 3 and the pool receives 4.
        grow(unit, CHR::OFF_EXP, x / 2);
        paid = x / 2;
        break;
    case 2:
    case 3:
    case 4: {
        if (n == 0) break;
        // The earner takes the remainder of an even split: 10 among 3 gives 3 each and 1 more to
        // the earner. With 2 among 5 the share is raised to 1 and the remainder is 0.
        int64_t share = x / n, rest;
        if (share == 0) {
            share = 1;
            rest = std::max<int64_t>(x - n, 0);
        } else {
            rest = x - share * n;
        }
        for (int32_t i = 0; i < n; i++) grow(to[i], CHR::OFF_EXP, share);
        if (earner_in) grow(unit, CHR::OFF_EXP, rest);
        // Under rule 3 an earner outside the list leaves the remainder to the pool: 10 among 3
        // pays 9 and pools 1.
        paid = rule == 3 && !earner_in ? share * n : x;
        break;
    }
    case 6:
    case 7: {
        if (n == 0) break;
        // Half of x is split and the rest is pooled: 100 among 3 gives 16 each, so 48 is paid and
        // 52 goes to the pool.
        int64_t share = x / 2 / n;
        if (share == 0) share = 1;
        for (int32_t i = 0; i < n; i++) grow(to[i], CHR::OFF_EXP, share);
        paid = share * n;
        break;
    }
    default:
        break;
    }
    // The minimum share of 1 can pay out more than was earned; the pool never pays for that.
    if (x - paid > 0) exp_pool_add(x - paid);
}

void btl_exp_share() {
    if (!sys_para) return;
    int64_t pool_part = i64(sys_para, SP::OFF_PENDING_POOL_EXP);
    exp_pool_add(pool_part);
    // Experience noted without a unit goes to the pool; gold has no pool, and what was noted without a unit (a
    // defeat that no unit dealt) is cleared with the rest, unpaid. Only the units' gold is paid.
    int64_t exp_sum = pool_part, gold_sum = 0;
    each_record([&](uint8_t* u) {
        gold_sum = add_cap64(gold_sum, i64(u, CHR::OFF_PENDING_GOLD));
        int64_t x = i64(u, CHR::OFF_PENDING_EXP);
        // Shares land in the experience field, not in the pending one, so a unit visited later
        // does not share out again what it just received.
        if (x != 0) {
            btl_exp_share_unit(u, x);
            exp_sum = add_cap64(exp_sum, x);
        }
        plat::wr_i64(u, CHR::OFF_PENDING_GOLD, 0);
        plat::wr_i64(u, CHR::OFF_PENDING_EXP, 0);
    });
    // The sum counts the experience noted, not what the sharing paid out. The call is made even
    // for a sum of 0.
    pool_exp_bonus(exp_sum);
    gold_add(gold_sum);
    plat::wr_i64(sys_para, SP::OFF_PENDING_POOL_EXP, 0);
    plat::wr_i64(sys_para, SP::OFF_PENDING_GOLD, 0);
}

void pool_exp_bonus(int64_t x) {
    if (world_u32(SP::OFF_MISSION_FLAG) || world_u32(SP::OFF_DEFENCE_FLAG)) return;
    // Each unit in training gets the whole bonus, undivided: 300 gives 15 to each, and 10 would
    // round to 0 but is raised to 1.
    int64_t b = std::max<int64_t>(percent_of(x, 5), 1);
    each_record([&](uint8_t* u) {
        if (plat::rd_u32(u, CHR::OFF_STATE) == CHR::STATE_READY && plat::rd_u32(u, CHR::OFF_ROOM_TYPE) == kRoomTraining)
            grow(u, CHR::OFF_EXP, b);
    });
}

// Buffs, debuffs and states by action: what each action leaves on its target once resolved, committed and applied,
// and the chances and amounts the special rows write.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"

namespace states_test {

constexpr int32_t kSpecial = 16384;

// A status entry as the target holds it: id, turns, level.
using Entry = std::array<int32_t, 3>;
std::vector<Entry> statuses(const uint8_t* u) {
    std::vector<Entry> out;
    const uint32_t n = plat::rd_u32(u, CHR::OFF_STATUS_COUNT);
    for (uint32_t i = 0; i < n && i < CHR::STATUS_MAX; i++) {
        const uint8_t* e = u + CHR::OFF_STATUS + STATUS::SIZE * i;
        if (e[STATUS::OFF_ID] != 0 && e[STATUS::OFF_EXPIRED] == 0)
            out.push_back({e[STATUS::OFF_ID], e[STATUS::OFF_TURNS], e[STATUS::OFF_LEVEL]});
    }
    return out;
}

class States : public RulesWorld {
protected:
    // The result of the action resolved on the pair, in the current log started afresh (a pair's entry keeps the
    // skill it was made with).
    const BTL_RESULT& resolve(const uint8_t* actor, const uint8_t* target, int32_t action) {
        btl_log_reset(btl_log_cur, btl_log_cur->mode, btl_log_cur->sub_mode);
        btl_log_resolve_pair(unit_id(actor), unit_id(target), action);
        const BTL_LOG_ENTRY* e = btl_log_find_entry(btl_log_cur, unit_id(actor), unit_id(target));
        return e->results[e->result_count - 1];
    }
};

// The table of buff, debuff and state actions: each resolved on a target, committed (every draw 0: hits and lands)
// and applied, and the statuses the target is left with.
TEST_F(States, TheStatusesEachActionLeaves) {
    struct Case {
        const char* what;
        int32_t action;
        int32_t status, turns, level; // the action's status, turns and level
        std::vector<Entry> before;    // the target's statuses
        std::vector<Entry> after;
        uint8_t effect = 8; // 1 for the actions whose status rides on a blow
        bool automatic = false;
    };
    const Case cases[] = {
        {"defence up", 103, 17, 3, 2, {}, {{17, 3, 2}}},
        {"105 adds a level-4 defence up", 105, 17, 3, 1, {}, {{17, 3, 4}}},
        {"a special move lasts twice as long", kSpecial + 103, 17, 3, 2, {}, {{17, 6, 2}}},
        {"at two levels up there is no room", 104, 17, 3, 1, {{17, 100, 2}}, {{17, 100, 2}}},
        {"one level of room still adds the level asked", 103, 17, 3, 2, {{17, 100, 1}}, {{17, 100, 1}, {17, 3, 2}}},
        {"defence down", 101, 18, 2, 1, {}, {{18, 2, 1}}},
        {"attack up", 111, 9, 3, 1, {}, {{9, 3, 1}}},
        {"attack down", 110, 10, 3, 2, {}, {{10, 3, 2}}},
        {"speed up", 121, 12, 3, 1, {}, {{12, 3, 1}}},
        {"speed down", 123, 13, 3, 1, {}, {{13, 3, 1}}},
        {"the robe: 5 turns and level 1 when the action names none", 106, 59, 0, 0, {}, {{59, 5, 1}}},
        {"126: attack, speed and defence", 126, 0, 4, 1, {}, {{9, 4, 2}, {12, 4, 2}, {17, 4, 1}}},
        {"126 skips a stat without room", 126, 0, 4, 1, {{12, 100, 2}}, {{12, 100, 2}, {9, 4, 2}, {17, 4, 1}}},
        {"40", 40, 0, 0, 0, {}, {{88, 1, 1}}},
        {"426: evasion for 6 turns", 426, 0, 0, 0, {}, {{71, 6, 0}}},
        {"437", 437, 0, 4, 3, {}, {{157, 4, 1}}},
        {"441", 441, 0, 4, 3, {}, {{kStatusPlayback, 2, 3}}},
        {"563", 563, 0, 4, 2, {}, {{82, 2, 2}}},
        {"133", 133, 0, 4, 2, {}, {{164, 2, 2}}},
        {"638", 638, 0, 4, 2, {}, {{165, 2, 2}}},
        {"520: both magic powers", 520, 85, 3, 1, {}, {{85, 3, 1}, {86, 3, 1}}},
        {"504: four buffs at level 1", 504, 0, 3, 2, {}, {{9, 3, 1}, {17, 3, 1}, {59, 3, 1}, {57, 3, 1}}},
        {"490: the element replaces another", 490, 95, 3, 1, {{93, 100, 1}}, {{95, 3, 1}}},
        {"113 refreshes its status", 113, 58, 3, 1, {{58, 1, 1}}, {{58, 3, 1}}},
        {"a chance row", 109, 58, 3, 2, {}, {{58, 3, 2}}},
        {"422 from no tension: level 0", 422, 69, 0, 0, {}, {{69, 100, 0}}},
        {"422 from level 0: level 1", 422, 69, 0, 0, {{69, 100, 0}}, {{69, 100, 1}}},
        {"482 from none: level 2", 482, 69, 0, 0, {}, {{69, 100, 2}}},
        {"482 from level 0 with a draw below 10: level 3", 482, 69, 0, 0, {{69, 100, 0}}, {{69, 100, 3}}},
        {"sleep", 532, 37, 3, 1, {}, {{37, 3, 1}}},
        {"sleep on an automatic unit: 1 turn", 532, 37, 3, 1, {}, {{37, 1, 1}}, 8, true},
        {"no sleep under status 55", 532, 37, 3, 1, {{55, 100, 1}}, {{55, 100, 1}}},
        {"424 cures", 424, 0, 0, 0, {{35, 100, 1}, {9, 3, 1}}, {{9, 3, 1}}},
        {"tension down on a blow", 415, 69, 0, 0, {{69, 100, 2}}, {{69, 100, 1}}, 1},
        {"from level 0 it takes the tension away", 415, 69, 0, 0, {{69, 100, 0}}, {}, 1},
        {"an extra status on a blow", 271, 24, 3, 1, {}, {{24, 3, 1}}, 1},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        action(c.action).effect(c.effect).status(c.status).turns(c.turns).level(c.level);
        const uint8_t* actor = BattleUnit(8).cell(3, 3).make();
        BattleUnit t(9);
        t.cell(4, 3);
        for (const Entry& s : c.before) t.status(s[0], s[1], s[2]);
        if (c.automatic) t.automatic();
        uint8_t* target = unguarded(t.make());
        btl_log_begin_real();
        RandomScript script;
        script.rnd(std::vector<uint16_t>(40, 0)).table(std::vector<int32_t>(40, 0));
        resolve(actor, target, c.action);
        btl_log_commit();
        btl_log_after();
        EXPECT_EQ(statuses(target), c.after) << c.what;
    }
}

// A smart unit (made flagged) spares, in its simulations, the statuses its target holds already.
TEST_F(States, TheRepeatRule) {
    struct Case {
        const char* what;
        int32_t action;
        uint32_t mode;
        bool marked;
        int32_t chance;
        uint32_t listed, no_effect;
    };
    const Case cases[] = {
        {"a chance row keeps its entry at chance 0", 109, BTL_MODE_SIM, true, 0, 1, 0},
        {"an R-fail row has no effect", 128, BTL_MODE_SIM, true, 0, 0, 1},
        {"not in a real action", 128, BTL_MODE_REAL, true, 100, 1, 0},
        {"not for an unmarked actor", 128, BTL_MODE_SIM, false, 100, 1, 0},
        {"the actor's own test holds in any run", 453, BTL_MODE_REAL, true, 0, 1, 0},
        {"a special move's half again stays 0", kSpecial + 109, BTL_MODE_SIM, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        action(c.action).effect(8).status(58).turns(3).level(1);
        uint8_t* actor = BattleUnit(8).cell(3, 3).make();
        actor[CHR::OFF_MADE_FLAGGED] = c.marked ? 1 : 0;
        uint8_t* target = BattleUnit(9).cell(4, 3).status(58).make();
        btl_log_reset(c.mode == BTL_MODE_REAL ? &btl_log_real : &btl_log_sim, c.mode, 0);
        const BTL_RESULT& r = resolve(actor, target, c.action);
        EXPECT_EQ(r.effect_chance, c.chance) << c.what;
        EXPECT_EQ(r.status_list.count, c.listed) << c.what;
        EXPECT_EQ(r.message_counts[BTL_MSG_NO_EFFECT], c.no_effect) << c.what;
    }
}

TEST_F(States, ChancesAndAmountsOfTheSpecialRows) {
    uint8_t* actor = BattleUnit(8).cell(3, 3).hp(81).mp(30).stat(1, 30).make();
    uint8_t* target = unguarded(BattleUnit(30).side(2).cell(4, 3).mp(10).make());

    // MP drain: 6, 18, 36 held to the target's MP, the damage drained.
    action(127).effect(8);
    const BTL_RESULT& drain = resolve(actor, target, 127);
    EXPECT_EQ(drain.kind, BTL_RESULT_MP_DAMAGE);
    EXPECT_EQ(drain.mp_dmg_min, 6);
    EXPECT_EQ(drain.mp_dmg_max, 10);
    EXPECT_EQ(drain.mp_dmg_crit, 10);
    EXPECT_EQ(drain.mp_gain, 1000);
    action(469).effect(8);
    const BTL_RESULT& burn = resolve(actor, target, 469);
    EXPECT_EQ(burn.mp_dmg_min, 4);
    EXPECT_EQ(burn.mp_dmg_crit, 10);
    EXPECT_EQ(burn.mp_gain, 0);
    plat::wr_i64(target, CHR::OFF_MP, 0);
    const BTL_RESULT& dry = resolve(actor, target, 127);
    EXPECT_EQ(dry.kind, BTL_RESULT_STATUS) << "nothing to drain: it fails";
    EXPECT_EQ(dry.message_counts[BTL_MSG_NO_EFFECT], 1u);

    // 485 gives 3/10 of the actor's HP, which it pays; 486 up to 20 MP.
    action(485).effect(8);
    const BTL_RESULT& give = resolve(actor, target, 485);
    EXPECT_EQ(give.kind, BTL_RESULT_HP_HEAL);
    EXPECT_EQ(give.hp_heal_min, 24);
    EXPECT_EQ(give.hp_heal_crit, 24);
    EXPECT_EQ(give.effect_chance, 100);
    EXPECT_EQ(plat::rd_i64(actor, CHR::OFF_COST_HP), 24);
    action(486).effect(8);
    const BTL_RESULT& mp = resolve(actor, target, 486);
    EXPECT_EQ(mp.kind, BTL_RESULT_MP_HEAL);
    EXPECT_EQ(mp.mp_heal_max, 20);
    EXPECT_EQ(plat::rd_i64(actor, CHR::OFF_COST_MP), 20);
    plat::wr_i64(actor, CHR::OFF_HP, 6);
    EXPECT_EQ(resolve(actor, target, 485).effect_chance, 0) << "below 2 HP to give it fails";

    // The steal: the steal chance, none while drops are blocked.
    action(442).effect(8);
    const BTL_RESULT& steal = resolve(actor, target, 442);
    EXPECT_EQ(steal.kind, BTL_RESULT_STEAL);
    EXPECT_EQ(steal.effect_chance, 20);
    sys_para[SP::OFF_DROP_BLOCK] = 1;
    EXPECT_EQ(resolve(actor, target, 442).effect_chance, 0);

    // 401 fails on a unit that has called already.
    action(401).effect(8);
    EXPECT_EQ(resolve(actor, target, 401).effect_chance, 100);
    plat::wr_u32(target, CHR::OFF_FIXED_FLAG, 1);
    EXPECT_EQ(resolve(actor, target, 401).effect_chance, 0);

    // Tension up: the chance falls with the level reached.
    action(459).effect(8);
    const int32_t by_level[5] = {100, 10, 0, 0, 0};
    for (int32_t held = -1; held <= 3; held++) {
        btl_status_clear_all(target);
        if (held >= 0) btl_status_add(target, kStatusTension, 100, held, 0);
        EXPECT_EQ(resolve(actor, target, 459).effect_chance, by_level[held + 1]) << held;
    }
    btl_status_clear_all(target);

    // A special move raises the effect chance by half, not the extra chance.
    action(271).effect(8).status(kStatusBlind).turns(2).level(1);
    const BTL_RESULT& extra = resolve(actor, target, kSpecial + 271);
    EXPECT_EQ(extra.effect_chance, 150);
    EXPECT_EQ(extra.extra_chance, 100);
    ASSERT_EQ(extra.extra_list.count, 1u);
    EXPECT_EQ(extra.extra_list.turns[0], 4u);

    // A debuff carried as an extra effect needs room; without it, its chance is 0.
    action(296).effect(8).level(1);
    plat::wr_u32(target, CHR::OFF_STATUS_COUNT, 0);
    btl_status_add_stack(target, kStatusDefenceDown, 100, 2, 0);
    EXPECT_EQ(resolve(actor, target, 296).extra_chance, 0);
}

} // namespace states_test

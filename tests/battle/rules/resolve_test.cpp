// Resolution of one strike: who is really hit, the amounts of each striking class with their factors, the passive
// effects a blow may carry, and amounts that saturate near the cap instead of wrapping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"
#include "shell/common/numbers.hpp"

namespace resolve_test {

// Added to an action id it makes the special-move form. RulesWorld::action() takes it off again to
// find the record, so strike(kSpecial + kBlow, ...) writes record 300, while the resolution is
// handed 16684 and so treats the action as a special move.
constexpr int32_t kSpecial = 16384;
constexpr int32_t kBlow = 300; // a physical action with no rule of its own
// Large enough for a factor to leave 64 bits: 1e16 x 500 is 5e18 and still fits below about
// 9.2e18, but 1e16 x 1000 is 1e19 and would wrap.
constexpr int64_t kHuge = 10000000000000000LL;

using Prepare = std::function<void(ActionSpec&, BattleUnit& actor, BattleUnit& target)>;

// A test states just what differs from the plain blow, compares the amounts in the returned
// result, and finds the side effects in the records behind actor_ and target_. Tests that need
// several targets, neighbours or a trial log build their units themselves.
class Resolve : public RulesWorld {
protected:
    // The action (effect class 1 unless the setup says otherwise) by a party unit at (4, 3) with attack 200 on an
    // enemy at (5, 3) with defence 0, resolved once into a fresh real log.
    const BTL_RESULT& strike(int32_t id, const Prepare& set) {
        // Clearing comes first so that units of an earlier strike take no part. The setup runs
        // after it and may place bystanders of its own, as the rows with kinds 708 and 694 do.
        battle_world_clear();
        // action() zeroes the record, so a field the setup leaves alone is 0. The plain row of
        // ThePhysicalAmounts shows that a blow without any power percent still has its full base
        // of 100.
        ActionSpec a = action(id);
        a.effect(1);
        BattleUnit actor(8), target(30);
        actor.cell(4, 3).stat(2, 200);
        target.side(2).cell(5, 3);
        set(a, actor, target);
        // The units are made after the setup has run, so a setup's stat(2, 0) takes the place of
        // the default attack of 200.
        actor_ = actor.make();
        // Full percentages keep the expected numbers free of the target's own resistances; this
        // writes into the finished record, so it has to follow make().
        target_ = unguarded(target.make());
        btl_log_begin_real();
        btl_log_resolve_pair(unit_id(actor_), unit_id(target_), id);
        // The reference points into the first slot of the real log, which the next strike fills
        // anew, so a caller compares the fields before striking again.
        return btl_log_real.entries[0].results[0];
    }
    // Null until the first strike, then set again by each one. They point to the made records,
    // which stay readable after the builders inside strike() are gone.
    uint8_t* actor_ = nullptr;
    uint8_t* target_ = nullptr;
};

// For rows where the defaults or the action id alone bring in the rule under test.
const Prepare kNone = [](ActionSpec&, BattleUnit&, BattleUnit&) {};

// Stats at 1e16 with the largest factors: every amount stops at the cap, none wraps; and the floor of a blow.
TEST_F(Resolve, DamageNearTheCapSaturatesAndNeverWraps) {
    // The blow committed at the end leaves 1 of 1e16 HP, so the cap lies one below kHuge and such
    // a stat is over it before any factor is applied.
    constexpr int64_t kCap = SAT_CAP;
    struct Case {
        const char* what;
        int32_t action;
        uint8_t effect;
        Prepare set;
        // The least damage is worked out from the amount already capped: a blow loses a sixteenth,
        // a spell and a strike by level a tenth, one by MP a quarter, one by HP half. If the cap
        // came last, the least would stand at the cap as well.
        int64_t least, greatest, crit;
        bool heal = false;
    };
    // The rows capture this by reference, so it must live as long as the table. The third argument
    // is the level of the charge.
    auto charged = [](BattleUnit& u) { u.status(kStatusTension, 100, 3); }; // 750 %
    const Case cases[] = {
        {"physical, every factor at its largest, a sure critical", kBlow, 1,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
             // Power, damage percent, buff, charge and the target's status all multiply an attack
             // that is too large by itself. Stat 15 at 100 makes the critical sure, which lifts
             // least and greatest to the critical amount, so no sixteenth is lost here.
             a.power_pct(1000).damage_pct(500).user_rate();
             u.stat(2, kHuge).stat(15, 100).status(kStatusAttackUp, 100, 2);
             charged(u);
             t.status(kStatusExposed);
         },
         kCap, kCap, kCap},
        {"physical without the critical", kBlow, 1,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit&) {
             a.power_pct(1000).damage_pct(500).user_rate();
             u.stat(2, kHuge);
             charged(u);
         },
         kCap - kCap / 16, kCap, kCap},
        {"a spell", 48, 6,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit&) {
             a.power_pct(1000).user_rate();
             u.stat(4, kHuge).status(86);
             charged(u);
         },
         kCap * 90 / 100, kCap, kCap},
        {"by level", 400, 9,
         [](ActionSpec& a, BattleUnit& u, BattleUnit&) {
             // 1e9 per level at level 1e16 is 1e25, far outside 64 bits, so the product itself has
             // to saturate; limiting the finished amount would come too late.
             a.level_power(1000000000);
             u.level(kHuge);
         },
         kCap * 90 / 100, kCap, kCap},
        {"by MP", 400, 17, [](ActionSpec&, BattleUnit& u, BattleUnit&) { u.level(kHuge).stat(1, kHuge); },
         kCap * 75 / 100, kCap, kCap},
        {"by HP, a special move", kSpecial + 400, 18, [](ActionSpec&, BattleUnit& u, BattleUnit&) { u.stat(0, kHuge); },
         kCap * 50 / 100, kCap, kCap},
        {"a recovery, a charged special move", kSpecial + 84, 2,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit&) {
             a.power_add(1000000000).user_rate();
             u.stat(5, kHuge);
             charged(u);
         },
         kCap, kCap * 90 / 100, kCap, true},
        {"a blow far below the target's defence deals 1", kBlow, 1,
         [](ActionSpec&, BattleUnit& u, BattleUnit& t) { u.stat(2, 0), t.stat(3, kHuge); }, 1, 1, 2},
    };
    for (const Case& c : cases) {
        // The row's effect class replaces the class 1 that strike() has set, and the row's own
        // setup comes last so that it can override everything before it.
        const BTL_RESULT& r = strike(c.action, [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
            a.effect(c.effect);
            c.set(a, u, t);
        });
        EXPECT_EQ(c.heal ? r.hp_heal_min : r.hp_dmg_min, c.least) << c.what;
        EXPECT_EQ(c.heal ? r.hp_heal_max : r.hp_dmg_max, c.greatest) << c.what;
        EXPECT_EQ(c.heal ? r.hp_heal_crit : r.hp_dmg_crit, c.crit) << c.what;
    }

    // Committed on a target of 1e16 HP, the capped blow leaves it 1 and is shown and kept as it is.
    strike(kBlow, [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
        // With a sure critical the least, greatest and critical amounts are all the cap, so
        // whatever the commit draws between them, the amount shown is the same.
        a.power_pct(1000).user_rate();
        u.stat(2, kHuge).stat(15, 100);
        charged(u);
        t.stat(0, kHuge);
    });
    // Installed after the strike, so it feeds the commit alone. The twenty zeros for each source
    // are a supply and not a count: what is left over is not checked.
    RandomScript script;
    script.rnd(std::vector<uint16_t>(20, 0)).table(std::vector<int32_t>(20, 0));
    btl_log_commit();
    EXPECT_EQ(plat::rd_i64(target_, CHR::OFF_HP_WORK), kHuge - kCap);
    EXPECT_EQ(plat::rd_i64(actor_, CHR::OFF_BEST_DAMAGE), kCap);
    // An assertion that stops the test, since the next line reads entry 0 and means nothing when
    // the queue is empty.
    ASSERT_EQ(btl_num_count, 1);
    EXPECT_EQ(btl_num_queue[0].amount, kCap);
}

// A physical blow of base 100 (attack 200, defence 0): least 94, greatest 100, critical 200, and what each rule
// makes of it.
TEST_F(Resolve, ThePhysicalAmounts) {
    // The base is attack / 2 - defence / 4, the least a sixteenth lower in whole numbers, the
    // critical twice the base without the defence. Defence 40 gives 100 - 10 = 90, least 90 - 5 =
    // 85, critical still 200. Power goes in before the halving, (200 x 150 % + 10) / 2 = 155, but
    // the power per level after it: 100 + 3 x 10 = 130.
    struct Case {
        const char* what;
        int32_t action;
        Prepare set;
        int64_t least, greatest, crit;
        int32_t crit_chance = 0, hit_chance = 90;
    };
    // What a rule leaves alone matters as much as what it changes. The damage percent halves least
    // and greatest but keeps the critical at 200, while status 88 halves that too. The rules of
    // one more give 95 and 101 and do not touch the critical. Status 52 divides the finished
    // amounts, so 94 becomes 9.
    const Case cases[] = {
        {"plain", kBlow, kNone, 94, 100, 200},
        {"a sure critical makes them all the critical", kBlow,
         [](ActionSpec&, BattleUnit& u, BattleUnit&) { u.stat(15, 100); }, 200, 200, 200, 100},
        {"the power percent and add", kBlow,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.power_pct(150).power_add(10); }, 146, 155, 310},
        {"the power per level", kBlow, [](ActionSpec& a, BattleUnit& u, BattleUnit&) { a.level_power(3), u.level(10); },
         122, 130, 260},
        {"a special move: half again, no critical", kSpecial + kBlow,
         [](ActionSpec&, BattleUnit& u, BattleUnit&) { u.stat(15, 100); }, 141, 150, 300},
        {"the damage percent", kBlow, [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.damage_pct(50); }, 47, 50, 200},
        {"a broken armour counts for nothing", kBlow,
         [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.stat(3, 40).status(kStatusArmourBroken, 100, 3); }, 94, 100,
         200},
        {"a worn one still does", kBlow,
         [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.stat(3, 40).status(kStatusArmourBroken, 100, 2); }, 85, 90,
         200},
        {"status 75 doubles the base", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusExposed); },
         188, 200, 400},
        {"status 88 halves", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusHalve); }, 47, 50,
         100},
        {"status 52 leaves a tenth", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusTenth); }, 9,
         10, 20},
        {"status 55: all 1", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusWard); }, 1, 1, 1},
        {"a side-12 target: all 1", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.side(12); }, 1, 1, 1},
        {"955 against 952: one more and a critical chance of 5", kBlow,
         [](ActionSpec&, BattleUnit& u, BattleUnit& t) { u.specials({955}), t.specials({952}); }, 95, 101, 200, 5},
        {"219: one more", 219, kNone, 95, 101, 200},
        {"the minimum-damage flag: one more", kBlow, [](ActionSpec&, BattleUnit& u, BattleUnit&) { u.counter(18, 1); },
         95, 101, 200},
        {"624: always 10, always hitting", 624, kNone, 10, 10, 10, 0, 200},
        {"624 under status 55: 1", 624, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusWard); }, 1, 1, 1,
         0, 200},
        {"274 on a poisoned target", 274, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusPoison); }, 141,
         150, 300},
        {"277 on a sleeping one", 277, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusSleep); }, 188,
         200, 400},
        {"295: critical 50, half the hit", 295, kNone, 94, 100, 200, 50, 45},
        {"413: a sure critical and hit", 413, kNone, 200, 200, 200, 100, 100},
        {"418: a sure critical, a sure hit", 418, kNone, 200, 200, 200, 100, 200},
        {"476 alone: 400 / 2", 476, kNone, 188, 200, 400},
        {"against an enemy while kind 708 is present: half", kBlow,
         [](ActionSpec&, BattleUnit&, BattleUnit&) { BattleUnit(708).side(2).cell(9, 0).make(); }, 47, 50, 100},
        {"against the party while kind 694 is present: double", kBlow,
         [](ActionSpec&, BattleUnit&, BattleUnit& t) {
             // strike() puts its target on side 2, and this rule is about blows on the party, so
             // the target changes sides. The unit of kind 694 merely has to be present; it stands
             // far off at (9, 0) and takes no part.
             t.side(1);
             BattleUnit(694).side(2).cell(9, 0).make();
         },
         188, 200, 400},
    };
    for (const Case& c : cases) {
        // The row for 476 expects the figure for a single target, so the global total is set
        // before the strike instead of relying on what an earlier test left in it.
        btl_target_total = 1;
        const BTL_RESULT& r = strike(c.action, c.set);
        EXPECT_EQ(r.kind, BTL_RESULT_HP_DAMAGE) << c.what;
        EXPECT_EQ(r.hp_dmg_min, c.least) << c.what;
        EXPECT_EQ(r.hp_dmg_max, c.greatest) << c.what;
        EXPECT_EQ(r.hp_dmg_crit, c.crit) << c.what;
        EXPECT_EQ(r.crit_chance, c.crit_chance) << c.what;
        EXPECT_EQ(r.hit_chance, c.hit_chance) << c.what;
    }
}

// Skill 347 drains MP by the share of the target's maximum HP its least amount takes (least 94 here), within a cap
// that grows with the target's level; a target with no maximum HP gives the share 0.
TEST_F(Resolve, Skill347GainsMpByTheShareItTakes) {
    struct Case {
        const char* what;
        int64_t max_hp, level;
        bool absorbs; // the actor's MP-absorb equipment adds 15 first
        int32_t gain;
    };
    // The gain is 5 plus a third of the share, the third being capped. 94 of 1000 HP is 9 %, so 5
    // + 3 = 8. 94 of 100 is 94 %, a third is 31, held at 10 for a level-1 target (15 in all) and
    // at 25 for level 150 (30). The fixed 5 lies outside the cap and remains when the share is 0.
    const Case cases[] = {
        {"9 % of the maximum: 5 + 3", 1000, 1, false, 8},        {"94 %: 31, held at 10", 100, 1, false, 15},
        {"a level-150 target: held at 25", 100, 150, false, 30}, {"on top of the equipment's 15", 1000, 1, true, 23},
        {"no maximum HP: the share is 0", 0, 1, false, 5},
    };
    for (const Case& c : cases) {
        const BTL_RESULT& r = strike(347, [&](ActionSpec&, BattleUnit& u, BattleUnit& t) {
            if (c.absorbs) u.counter(25, 1);
            t.stat(0, c.max_hp).level(c.level);
        });
        // The gains are worked out from this 94, so a change in the spread of blows shows up here
        // first and not just as an unexplained gain.
        EXPECT_EQ(r.hp_dmg_min, 94) << c.what;
        EXPECT_EQ(r.mp_gain, c.gain) << c.what;
    }
}

// A boomerang sweeps on with less for each further pair of the log (its own pair included), a whip with much less, a
// spear the same for all; a skill that needs the weapon keeps a little more.
TEST_F(Resolve, TheSweepOfAWeaponByTheLogsEntries) {
    // Item ids that follow the helper's 10 and 11. The 12 here is not weapon category 12, which is
    // the boomerang's; the categories of these two are the last arguments of item_of below.
    constexpr int32_t kWhip = 12, kSpear = 13;
    struct Case {
        const char* what;
        int32_t weapon, skill;
        std::vector<int64_t> greatest; // on five targets, then a second strike on the first
    };
    // The base is 100, so the numbers read as percentages. The boomerang starts at 70 and loses 10
    // a pair down to 40, its skill runs 10 higher throughout, and the whip loses 20 a pair down to
    // 10.
    const Case cases[] = {
        {"a boomerang's plain attack", kBoomerang, 1, {70, 60, 50, 40, 40, 40}},
        {"a boomerang skill", kBoomerang, kBoomerangSkill, {80, 70, 60, 50, 50, 50}},
        {"a whip", kWhip, 1, {70, 50, 30, 10, 10, 10}},
        {"a spear", kSpear, 1, {60, 60, 60, 60, 60, 60}},
        {"a staff", kStaff, 1, {100, 100, 100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        boomerangs_and_staves();
        md.item_of(kWhip, "鞭", 1, 16);
        md.item_of(kSpear, "槍", 1, 15);
        action(1).effect(1);
        // action() wipes the record, including the weapon requirement that boomerangs_and_staves()
        // has just written, so category 12 has to be given again. Without it the skill would count
        // as one that needs no weapon.
        action(kBoomerangSkill).effect(1).weapon(12);
        const int32_t a = unit_id(BattleUnit(8).cell(0, 3).stat(2, 200).equip({c.weapon}).make());
        std::vector<int32_t> targets;
        for (int32_t i = 0; i < 5; i++) targets.push_back(unit_id(BattleUnit(30).side(2).cell(5 + i, 3).make()));
        // One log is begun for the whole sweep. Beginning it again for each target would leave one
        // entry every time, and all five would take the first factor.
        btl_log_begin_real();
        std::vector<int64_t> got;
        for (int32_t t : targets) {
            btl_log_resolve_pair(a, t, c.skill);
            // The pair just resolved is the newest entry, hence the last one.
            got.push_back(btl_log_real.entries[btl_log_real.entry_count - 1].results[0].hp_dmg_max);
        }
        // The pair is already in the log, so this adds a second result to entry 0 and the log
        // stays at five entries. The boomerang therefore deals 40 here and not the 70 of its first
        // strike on the same target: the number of entries counts, not the target's place.
        btl_log_resolve_pair(a, targets[0], c.skill);
        got.push_back(btl_log_real.entries[0].results[1].hp_dmg_max);
        EXPECT_EQ(got, c.greatest) << c.what;
    }
}

// The attack buff strengthens only the actor's first strike on a target in a log; a debuff wins over a buff.
TEST_F(Resolve, TheAttackBuffOfTheFirstStrike) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> statuses; // id, level
        int64_t first;
    };
    const Case cases[] = {
        {"attack up 1", {{9, 1}}, 150},   {"attack up 2", {{9, 2}}, 200},
        {"attack down 1", {{10, 1}}, 75}, {"down wins over up", {{9, 2}, {10, 2}}, 100},
        {"attack down 2", {{10, 2}}, 50},
    };
    for (const Case& c : cases) {
        strike(kBlow, [&](ActionSpec&, BattleUnit& u, BattleUnit&) {
            for (auto [id, level] : c.statuses) u.status(id, 100, level);
        });
        // Resolved in the log that strike() began, so it becomes results[1] of the same entry. It
        // gives the plain 100 in all rows, which means that the weakening from attack down is also
        // confined to the first strike.
        btl_log_resolve_pair(unit_id(actor_), unit_id(target_), kBlow);
        EXPECT_EQ(btl_log_real.entries[0].results[0].hp_dmg_max, c.first) << c.what;
        EXPECT_EQ(btl_log_real.entries[0].results[1].hp_dmg_max, 100) << c.what;
    }
}

// A unit beside the target holding status 78 takes a blow for it, one of several at random; nobody takes a
// recovery.
TEST_F(Resolve, AProtectorStepsIn) {
    action(kBlow).effect(1);
    action(700).effect(2);
    const int32_t a = unit_id(BattleUnit(8).cell(3, 3).stat(2, 200).make());
    const int32_t t = unit_id(BattleUnit(30).side(2).cell(5, 3).make());
    BattleUnit(30).side(2).cell(6, 3).status(kStatusProtector).make(); // right: the first candidate
    BattleUnit(30).side(2).cell(4, 3).make();                          // left, but no protector
    // Directly above the target. The left neighbour lacks the status and the lower one is on the
    // other side, which leaves two candidates: the right one as 0 and this one as 1.
    const int32_t second = unit_id(BattleUnit(30).side(2).cell(5, 2).status(kStatusProtector).make());
    BattleUnit(8).cell(5, 4).status(kStatusProtector).make(); // below, of the other side
    {
        // The block ends this script before the empty one further down is installed.
        RandomScript script;
        script.rnd({1, 0, 0}); // the pick of the second candidate, then the passive searches
        btl_log_resolve_pair(a, t, kBlow);
        EXPECT_EQ(script.rnd_left(), 0u);
    }
    // These checks have to come before the next btl_log_begin_real(), because the reference points
    // into the log that it starts anew.
    const BTL_RESULT& r = btl_log_real.entries[0].results[0];
    EXPECT_EQ(r.target, second);
    EXPECT_EQ(r.aimed, t);
    // The entry stays filed under the unit aimed at, and just the result names the one really hit.
    // Code that looks up a pair by its aimed target still finds it.
    EXPECT_EQ(btl_log_real.entries[0].target, t);
    // The effect class is written to the record of the protector, the unit that takes the blow.
    EXPECT_EQ(chr_get_by_id(second)[CHR::OFF_EFFECT_CLASS], 1);

    btl_log_begin_real();
    RandomScript none;
    // No draws are provided: a recovery neither picks a protector nor searches for passive
    // effects.
    none.rnd({});
    btl_log_resolve_pair(a, t, 700);
    EXPECT_EQ(btl_log_real.entries[0].results[0].target, t);
}

// A spell turned back falls on the actor, against its own guard; a trial run never turns it back.
TEST_F(Resolve, ASpellTurnedBack) {
    action(48).effect(6);
    uint8_t* a = BattleUnit(8).cell(3, 3).stat(4, 200).make();
    // The magic defence of 100 tells the two outcomes apart: 200 - 100 = 100 if the spell lands
    // here, 200 if it falls on the actor, whose defence is 0.
    uint8_t* t = BattleUnit(30).side(2).cell(5, 3).stat(6, 100).status(kStatusReflect).make();
    btl_log_begin_real();
    btl_log_resolve_pair(unit_id(a), unit_id(t), 48);
    const BTL_RESULT& r = btl_log_real.entries[0].results[0];
    EXPECT_EQ(r.reflected, 1);
    EXPECT_EQ(r.target, unit_id(a));
    EXPECT_EQ(r.aimed, unit_id(t));
    EXPECT_EQ(r.hp_dmg_max, 200) << "against the actor's magic defence of 0";

    // The same units are used, with the reflecting status still on the target, so the kind of log
    // is all that differs. The trial's result is found in btl_log_sim.
    btl_log_begin_sim();
    btl_log_resolve_pair(unit_id(a), unit_id(t), 48);
    const BTL_RESULT& sim = btl_log_sim.entries[0].results[0];
    EXPECT_EQ(sim.reflected, 0);
    EXPECT_EQ(sim.target, unit_id(t));
    EXPECT_EQ(sim.hp_dmg_max, 100);
}

// The other striking classes: spells against magic defence and elements, by level, by MP and by HP.
TEST_F(Resolve, TheOtherStrikingClasses) {
    constexpr int32_t kClass3 = 988, kClass2 = 989, kClass0 = 990; // element abilities by the class they give
    struct Case {
        const char* what;
        int32_t action;
        uint8_t effect;
        Prepare set;
        int64_t least, greatest, crit;
        uint8_t target_class;
    };
    // Writes the element into the ability's record and returns the id, so it fits inside
    // specials({...}). The rows call it from their setup, and the wiped record keeps no element of
    // an earlier row. A status id such as kStatusKill can stand in the same field.
    auto resisting = [this](int32_t ability, int32_t element) {
        action(ability).element(element);
        return ability;
    };
    // A spell deals magic - defence, at least nine tenths of it: 200 - 40 = 160 and 144. An
    // element class changes the defence, not the amount: 40 becomes 80, 4 or 120, leaving 120, 196
    // or 80. By MP, 80 at level 10 gives (10 + 5) x 10 = 150, x 104 % = 156, and three quarters of
    // that is 117.
    const Case cases[] = {
        {"a spell: magic - magic defence", 48, 6,
         [](ActionSpec&, BattleUnit& u, BattleUnit& t) { u.stat(4, 200), t.stat(6, 40); }, 144, 160, 320, 2},
        {"against element class 2: the defence doubled", 48, 6,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
             a.element(1), u.stat(4, 200), t.stat(6, 40).specials({resisting(kClass2, 1)});
         },
         108, 120, 240, 2},
        {"against class 0: a tenth of it", 48, 6,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
             a.element(1), u.stat(4, 200), t.stat(6, 40).specials({resisting(kClass0, 1)});
         },
         176, 196, 392, 2},
        {"against class 3: three times", 48, 6,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
             a.element(1), u.stat(4, 200), t.stat(6, 40).specials({resisting(kClass3, 1)});
         },
         72, 80, 160, 2},
        {"element 4 halved by 95, then by 94", 48, 6,
         [](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
             a.element(4), u.stat(4, 200), t.stat(6, 40).status(95).status(94);
         },
         36, 40, 100, 2},
        {"status 86 doubles", 48, 6,
         [](ActionSpec&, BattleUnit& u, BattleUnit& t) { u.stat(4, 200).status(86), t.stat(6, 40); }, 288, 320, 640, 2},
        {"by level: per level x level + add", 400, 9,
         [](ActionSpec& a, BattleUnit& u, BattleUnit&) { a.level_power(20).power_add(5), u.level(10); }, 184, 205, 205,
         3},
        {"against ability 952: a hundredth", 400, 9,
         [](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
             // Both amounts are divided in whole numbers: 184 / 100 = 1 and 205 / 100 = 2.
             a.level_power(20).power_add(5), u.level(10), t.specials({952});
         },
         1, 2, 2, 3},
        {"by MP: (MP / 8 + 5) x level, x (MP / 20 + 100) %", 400, 17,
         [](ActionSpec&, BattleUnit& u, BattleUnit&) { u.level(10).stat(1, 80); }, 117, 156, 312, 2},
        {"halved by ability 987", 400, 17,
         [](ActionSpec&, BattleUnit& u, BattleUnit& t) { u.level(10).stat(1, 80), t.specials({987}); }, 58, 78, 156, 2},
        {"by HP: HP x the chance of instant death", 400, 18, kNone, 50, 100, 200, 0},
        {"a resistance of class 3 to it leaves 1", 400, 18,
         [&](ActionSpec&, BattleUnit&, BattleUnit& t) { t.specials({resisting(kClass3, kStatusKill)}); }, 0, 1, 2, 0},
        {"an imbued blow takes the last element held", kBlow, 1,
         [&](ActionSpec&, BattleUnit& u, BattleUnit& t) {
             // Status 96 is given after 93, and its element 7 is the one used: the target's class
             // 0 to element 7 doubles the blow from 94 and 100 to 188 and 200.
             u.status(93).status(96), t.specials({resisting(kClass0, 7)});
         },
         188, 200, 400, 1},
        {"a guarding state halves it again", kBlow, 1,
         [&](ActionSpec&, BattleUnit& u, BattleUnit& t) {
             u.status(96), t.specials({resisting(kClass0, 7)}).status(96);
         },
         94, 100, 200, 1},
    };
    for (const Case& c : cases) {
        const BTL_RESULT& r = strike(c.action, [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
            a.effect(c.effect);
            c.set(a, u, t);
        });
        EXPECT_EQ(r.hp_dmg_min, c.least) << c.what;
        EXPECT_EQ(r.hp_dmg_max, c.greatest) << c.what;
        EXPECT_EQ(r.hp_dmg_crit, c.crit) << c.what;
        // The target's record keeps a coarser class than the action: 1 for a blow, 2 for a spell
        // or a strike by MP, 3 by level, 0 by HP.
        EXPECT_EQ(target_[CHR::OFF_EFFECT_CLASS], c.target_class) << c.what;
    }
}

// Statuses a blow may carry beside its damage: the abilities' passives, instant death, and the weapon's attribute.
TEST_F(Resolve, PassiveEffectsOfABlow) {
    struct Case {
        const char* what;
        int32_t action;
        Prepare set;
        std::vector<uint16_t> rnd;
        std::vector<uint32_t> secondary;
        int32_t skill;
    };
    // Gives the ability's record the blinding status and returns the id for use in
    // specials({...}). It does not make the actor own the ability.
    auto blinding = [this](int32_t ability) {
        action(ability).status(kStatusBlind);
        return ability;
    };
    // The draws are listed in the order they are used. In the first row 24 passes the chance and
    // 25 in the second does not; after a pass one more draw follows, and 99 still lands because
    // strike() gives the target full percentages. A failed chance skips that draw, so the second
    // row is one shorter.
    const Case cases[] = {
        {"ability 972, tried first, lands",
         kBlow,
         [&](ActionSpec&, BattleUnit& u, BattleUnit&) { u.specials({blinding(972)}); },
         {4, 24, 99, 0},
         {24},
         972},
        {"a draw of 25 does not",
         kBlow,
         [&](ActionSpec&, BattleUnit& u, BattleUnit&) { u.specials({blinding(972)}); },
         {4, 25, 0},
         {},
         kBlow},
        {"instant death", 275, kNone, {0, 99, 0}, {kStatusKill}, 275},
        {"282 dispels", 282, kNone, {0, 0}, {kStatusDispelGroup}, 282},
        {"a worn attribute 3 gives 974's status",
         kBlow,
         [&](ActionSpec&, BattleUnit& u, BattleUnit&) {
             // Just the record of 974 is prepared; the actor does not hold the ability. Counter 3
             // brings the effect in, and the result keeps the blow as its skill, unlike the row
             // for 972.
             blinding(974);
             u.counter(3, 1);
         },
         {0, 5, 24, 99},
         {24},
         kBlow},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        RandomScript script;
        script.rnd(c.rnd);
        const BTL_RESULT& r = strike(c.action, c.set);
        // Having used up the script exactly is part of the expectation: a search or chance roll
        // that was dropped would leave draws behind.
        EXPECT_EQ(script.rnd_left(), 0u) << c.what;
        EXPECT_EQ(std::vector<uint32_t>(r.secondary_list.ids, r.secondary_list.ids + r.secondary_list.count),
                  c.secondary)
            << c.what;
        EXPECT_EQ(r.skill, c.skill) << c.what;
        EXPECT_EQ(r.kind, BTL_RESULT_HP_DAMAGE) << c.what;
    }
}

TEST_F(Resolve, WakingTheCallAndTheSpentCharge) {
    // A blow on a sleeping, confused unit of the other kind (an automatic enemy) wakes it half the time each.
    {
        RandomScript script;
        // Two zeros for the passive searches, then one draw for each state: 49 breaks the sleep,
        // 50 leaves the confusion.
        script.rnd({0, 0, 49, 50});
        strike(kBlow, [](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
            a.call_add(30);
            u.stat(20, 80).status(kStatusTension, 100, 0);
            t.status(kStatusSleep).status(kStatusConfused);
        });
        EXPECT_EQ(script.rnd_left(), 0u);
    }
    EXPECT_EQ(target_[CHR::OFF_ACT_FLAGS + 1], 1) << "sleep broken";
    EXPECT_EQ(target_[CHR::OFF_ACT_FLAGS + 2], 0) << "confusion kept";
    EXPECT_EQ(target_[CHR::OFF_CALL_RATE], 100) << "30 + 80, at most 100";
    EXPECT_EQ(actor_[CHR::OFF_ACT_FLAGS], 1) << "the charged actor spends its tension";
    EXPECT_EQ(plat::rd_i32(target_, CHR::OFF_LAST_ATTACKER), unit_id(actor_));

    // Of its own kind always; no call while striking back.
    RandomScript script;
    // Nothing beyond the two passive searches is supplied, since waking a unit of the actor's own
    // kind needs no draw.
    script.rnd({0, 0});
    strike(kBlow, [](ActionSpec& a, BattleUnit&, BattleUnit& t) {
        // Set inside the setup because strike() clears the world first. It is a global, so the
        // test puts it back to BTL_SUB_OWN right after the strike.
        btl_exec_sub = BTL_SUB_COUNTERS;
        a.call_add(30);
        t.side(1).status(kStatusSleep);
    });
    btl_exec_sub = BTL_SUB_OWN;
    EXPECT_EQ(target_[CHR::OFF_ACT_FLAGS + 1], 1);
    EXPECT_EQ(target_[CHR::OFF_CALL_RATE], 0);
    EXPECT_EQ(actor_[CHR::OFF_ACT_FLAGS], 0);
}

} // namespace resolve_test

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

namespace {

constexpr int32_t kSpecial = 16384;
constexpr int32_t kBlow = 300; // a physical action with no rule of its own
constexpr int64_t kHuge = 10000000000000000LL;

using Prepare = std::function<void(ActionSpec&, BattleUnit& actor, BattleUnit& target)>;

class Resolve : public RulesWorld {
protected:
    // The action (effect class 1 unless the setup says otherwise) by a party unit at (4, 3) with attack 200 on an
    // enemy at (5, 3) with defence 0, resolved once into a fresh real log.
    const BTL_RESULT& strike(int32_t id, const Prepare& set) {
        battle_world_clear();
        ActionSpec a = action(id);
        a.effect(1);
        BattleUnit actor(8), target(30);
        actor.cell(4, 3).stat(2, 200);
        target.side(2).cell(5, 3);
        set(a, actor, target);
        actor_ = actor.make();
        target_ = unguarded(target.make());
        btl_log_begin_real();
        btl_log_resolve_pair(unit_id(actor_), unit_id(target_), id);
        return btl_log_real.entries[0].results[0];
    }
    uint8_t* actor_ = nullptr;
    uint8_t* target_ = nullptr;
};

const Prepare kNone = [](ActionSpec&, BattleUnit&, BattleUnit&) {};

// Stats at 1e16 with the largest factors: every amount stops at the cap, none wraps; and the floor of a blow.
TEST_F(Resolve, DamageNearTheCapSaturatesAndNeverWraps) {
    constexpr int64_t kCap = SAT_CAP;
    struct Case {
        const char* what;
        int32_t action;
        uint8_t effect;
        Prepare set;
        int64_t least, greatest, crit;
        bool heal = false;
    };
    auto charged = [](BattleUnit& u) { u.status(kStatusTension, 100, 3); }; // 750 %
    const Case cases[] = {
        {"physical, every factor at its largest, a sure critical", kBlow, 1,
         [&](ActionSpec& a, BattleUnit& u, BattleUnit& t) {
             a.power_pct(1000).damage_pct(500).user_rate();
             u.stat(2, kHuge).stat(15, 100).status(9, 100, 2);
             charged(u);
             t.status(75);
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
        a.power_pct(1000).user_rate();
        u.stat(2, kHuge).stat(15, 100);
        charged(u);
        t.stat(0, kHuge);
    });
    RandomScript script;
    script.rnd(std::vector<uint16_t>(20, 0)).table(std::vector<int32_t>(20, 0));
    btl_log_commit();
    EXPECT_EQ(plat::rd_i64(target_, CHR::OFF_HP_WORK), kHuge - kCap);
    EXPECT_EQ(plat::rd_i64(actor_, CHR::OFF_BEST_DAMAGE), kCap);
    ASSERT_EQ(btl_num_count, 1);
    EXPECT_EQ(btl_num_queue[0].amount, kCap);
}

// A physical blow of base 100 (attack 200, defence 0): least 94, greatest 100, critical 200, and what each rule
// makes of it.
TEST_F(Resolve, ThePhysicalAmounts) {
    struct Case {
        const char* what;
        int32_t action;
        Prepare set;
        int64_t least, greatest, crit;
        int32_t crit_chance = 0, hit_chance = 90;
    };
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
         [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.stat(3, 40).status(74, 100, 3); }, 94, 100, 200},
        {"a worn one still does", kBlow,
         [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.stat(3, 40).status(74, 100, 2); }, 85, 90, 200},
        {"status 75 doubles the base", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(75); }, 188, 200,
         400},
        {"status 88 halves", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(88); }, 47, 50, 100},
        {"status 52 leaves a tenth", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(52); }, 9, 10, 20},
        {"status 55: all 1", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(55); }, 1, 1, 1},
        {"a side-12 target: all 1", kBlow, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.side(12); }, 1, 1, 1},
        {"955 against 952: one more and a critical chance of 5", kBlow,
         [](ActionSpec&, BattleUnit& u, BattleUnit& t) { u.specials({955}), t.specials({952}); }, 95, 101, 200, 5},
        {"219: one more", 219, kNone, 95, 101, 200},
        {"the minimum-damage flag: one more", kBlow, [](ActionSpec&, BattleUnit& u, BattleUnit&) { u.counter(18, 1); },
         95, 101, 200},
        {"624: always 10, always hitting", 624, kNone, 10, 10, 10, 0, 200},
        {"624 under status 55: 1", 624, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(55); }, 1, 1, 1, 0, 200},
        {"274 on a poisoned target", 274, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(35); }, 141, 150, 300},
        {"277 on a sleeping one", 277, [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(37); }, 188, 200, 400},
        {"295: critical 50, half the hit", 295, kNone, 94, 100, 200, 50, 45},
        {"413: a sure critical and hit", 413, kNone, 200, 200, 200, 100, 100},
        {"418: a sure critical, a sure hit", 418, kNone, 200, 200, 200, 100, 200},
        {"476 alone: 400 / 2", 476, kNone, 188, 200, 400},
        {"against an enemy while kind 708 is present: half", kBlow,
         [](ActionSpec&, BattleUnit&, BattleUnit&) { BattleUnit(708).side(2).cell(9, 0).make(); }, 47, 50, 100},
        {"against the party while kind 694 is present: double", kBlow,
         [](ActionSpec&, BattleUnit&, BattleUnit& t) {
             t.side(1);
             BattleUnit(694).side(2).cell(9, 0).make();
         },
         188, 200, 400},
    };
    for (const Case& c : cases) {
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

} // namespace

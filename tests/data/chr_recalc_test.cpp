// The recalculation of a unit: base values from the kind or the job, the level curve, jobs, equipment, skills,
// percentages and the ceiling; an item's effects; the one-time set-up of stage units.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "record_fields.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"

namespace {

// Final stats lie in one row of 64-bit values, so stat 2 stands 16 bytes after stat 0. The result
// is an offset into a unit record, to be read with an eight-byte read.
constexpr uint32_t F(uint32_t stat) {
    return CHR::OFF_FINAL + 8 * stat;
}

// The tests share these templates and change single records where they need to. At level 1 the
// curve adds nothing, so a unit without gear or skills shows its template's base values (MP gets
// the level on top), and whatever goes beyond them comes from the rule under test.
class Recalc : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        // The enemy-making switch is global and some tests turn it on. Left on, it would add job
        // mastery to the humans of the tests that follow.
        enemy_make_flag_clear();
        // The set-up of stage units draws skills and abilities at random. Starting from the same
        // state makes those draws repeat from run to run.
        rnd_state = {};
        // A monster and an adventurer (class 11) with round template values, and the job 512.
        md.kind_of(600, "ぷるぷる")
            .curve({100, 50, 60, 40, 30, 30, 30, 50, 40, 20})
            .base({50, 10, 20, 15, 10, 10, 10, 12, 11, 5})
            .skills({1, 40})
            .specials({855})
            .learnable({48, 49, 84, 85, 101, 212, 87, 89, 222})
            .cost(10, 25)
            .accessories(1, 0);
        // With 20 in every place of the curve and mostly 10 as base, sums stay easy to follow:
        // attack is 10 at level 1 and 10 + 20 at level 100. Dword 26 holds the revival turns plus
        // one, so 3 stands for 2 turns.
        md.kind_of(2, "まほうつかい")
            .cls(11)
            .curve({20, 20, 20, 20, 20, 20, 20, 20, 20, 20})
            .base({30, 20, 10, 10, 10, 10, 10, 10, 10, 10})
            .dword(26, 3)
            .cost(20, 500)
            .accessories(2, 0)
            .weapon_groups({1});
        // As a job, this record replaces the kind's own base values: a unit of kind 2 with job 512
        // has 80 HP at level 1, not 30.
        md.kind_of(512, "ぶとうか")
            .curve({10, 10, 10, 10, 10, 10, 10, 10, 10, 10})
            .base({80, 5, 40, 30, 1, 1, 1, 20, 20, 1});
        md.item_of(10, "どうのつるぎ", 1, 1).bonus(2, 8).second(2, 10).cost(5);
        // Kind 2 may not wear this armour. Its large defence bonus makes a wrongly accepted item
        // show at once: defence would be 60 and not 10.
        md.item_of(60, "おとこのよろい", 2, 27).bonus(3, 50).cost(7); // male adventurers only
        // Skill pairs ({bonus stat, percent}) and stat abilities (their value at +768).
        pair(md.skill(212), 3, 20);
        // The stat number of a skill pair counts from 1, unlike the index of a final stat: 3 here
        // raises attack, which is F(2), and 4 raises defence, F(3). Item bonuses count from 0.
        pair(md.skill(213), 4, 10);
        // How the value at +768 is used depends on the skill: 855 gives 15 % attack and 860 gives
        // 100 % defence, but 913 adds a flat 2 to movement.
        plat::wr_i32(md.skill(855), SKL::OFF_RECALC_768, 15);
        plat::wr_i32(md.skill(860), SKL::OFF_RECALC_768, 100);
        plat::wr_i32(md.skill(913), SKL::OFF_RECALC_768, 2);
        // These values are the tiers by which a stage unit's random skills are picked. Skill 222
        // gets 5, one above the highest tier allowed, so the kind can learn it but it must not be
        // drawn.
        for (int32_t id : {48, 49, 84, 85, 101, 212, 222})
            plat::wr_i32(md.skill(id), SKL::OFF_VALUE_D, id == 222 ? 5 : 2);
        md.item(2399, "はずす", 0, 0);
        ASSERT_TRUE(md.bind());
    }
    // Fills the first bonus pair of a skill record. The stat number is one higher than the index
    // that F() takes.
    static void pair(uint8_t* skill, int32_t stat, int32_t percent) {
        plat::wr_i32(skill, SKL::OFF_RECALC_824, 1);
        plat::wr_i32(skill, SKL::OFF_BONUS_STAT, stat);
        plat::wr_i32(skill, SKL::OFF_BONUS_VALUE, percent);
    }
    MasterData md;
};

// One expected field of a unit. Fields are taken as 64-bit values unless u32 is set, which a
// four-byte field needs: an eight-byte read would take in the bytes of the field after it.
struct Want {
    const char* field;
    uint32_t off;
    int64_t value;
    bool u32 = false;
};

// A unit's level is the percentage of its kind's curve below level 100: the curve is read at the level itself.
TEST_F(Recalc, TheLevelCurveIsReadAtTheLevel) {
    // Only attack has a curve value, and the base values are left out, so final attack is the
    // curve alone. At level 50 the curve stands at 4,763 of 10,000: 1000 * 4763 / 10000 = 476, cut
    // down to a whole number. From level 100 on it is the level in percent, so 101 gives 1,010.
    md.kind_of(601, "かかし").curve({0, 0, 1000, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(md.bind());
    struct Case {
        int64_t level, attack;
    } cases[] = {{1, 0}, {2, 3}, {3, 7}, {49, 463}, {50, 476}, {80, 800}, {99, 990}, {100, 1000}, {101, 1010}};
    for (const Case& c : cases) {
        world_clear();
        uint8_t* u = UnitSpec(601).level(c.level).recalc().make();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(plat::rd_i64(u, F(2)), c.attack) << "level " << c.level;
    }
}

// What a worn item adds: the finished record's values, with the features its stars have woken (a sword whose
// first feature is physical range + 1), and its forging points as its cost, which forging raises. Base forging
// value 100 and cap 500 put the first star at 220 points.
TEST_F(Recalc, AWornItemAddsItsWokenFeaturesAndCostsItsForgingPoints) {
    // The flat attack bonus is there to show that a star wakes the feature only: attack stays at
    // 18 in all three cases, while range and cost change.
    uint8_t* sword = md.item_of(11, "ながいけん", 1, 1).bonus(2, 8).cost(100).record();
    plat::wr_i32(sword, ITEMD::OFF_FORGE_CAP, 500);
    plat::wr_i32(sword, ITEMD::OFF_FEATURES, 1056); // physical range
    plat::wr_i32(sword, ITEMD::OFF_FEATURES + 4, 1);
    ASSERT_TRUE(md.bind());
    struct Case {
        const char* what;
        uint16_t forged; // points forged into the instance
        int64_t attack, range, cost;
    } cases[] = {
        {"no star: the feature sleeps", 0, 10 + 8, 0, 100},
        {"one point short of the star", 119, 10 + 8, 0, 219},
        {"one star: physical range + 1", 120, 10 + 8, 1, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_clear();
        uint8_t* u = UnitSpec(2).equip({11}).make();
        ASSERT_NE(u, nullptr);
        const uint32_t h = plat::rd_u32(u, chr_equip_slot_off(u, 0));
        ASSERT_NE(bag_handle_resolve(h), nullptr);
        // The points go straight into the bag's instance, which alone changes nothing in the unit.
        // Only the recalculation that follows carries them over: 119 points make a cost of 100 +
        // 119 = 219, one short of the star.
        plat::wr_u16(bag_handle_resolve(h), IINST::OFF_FORGE, c.forged);
        chr_recalc(u);
        EXPECT_EQ(plat::rd_i64(u, F(2)), c.attack);
        EXPECT_EQ(plat::rd_i64(u, F(13)), c.range);
        EXPECT_EQ(plat::rd_i64(u, CHR::OFF_COST_USED), c.cost);
    }
}

// Each case holds a function and not a finished unit, because the loop clears the world before
// every case and the unit has to be built after that. Divisions cut off at each step: attack in
// the first case is 60 * 4763 / 10000 = 28, then (20 + 28) * 115 / 100 = 55. The level's share in
// MP stops at 100, so level 150 adds 100.
TEST_F(Recalc, TableOfCases) {
    struct Case {
        const char* what;
        std::function<uint8_t*()> unit;
        std::vector<Want> want;
    } cases[] = {
        {"a monster's level curve at level 50; its special skill 855 adds 15 % attack",
         [] { return UnitSpec(600).level(50).recalc().make(); },
         {{"HP", F(0), 50 + 100 * 4763 / 10000},     // curve[50] = 4,763
          {"MP", F(1), 10 + 50 * 4763 / 10000 + 50}, // + the level below 100
          {"attack", F(2), (20 + 60 * 4763 / 10000) * 115 / 100},
          {"speed", F(7), 12 + 50 * 4763 / 10000}}},
        {"linear from 100 %",
         [] { return UnitSpec(600).level(150).recalc().make(); },
         {{"HP", F(0), 50 + 150}, {"MP", F(1), 10 + 75 + 100}, {"attack", F(2), (20 + 90) * 115 / 100}}},
        {"the job's template instead of the kind's",
         [] { return UnitSpec(2).job(512).recalc().make(); },
         {{"HP", F(0), 80}, {"MP", F(1), 5 + 1}, {"attack", F(2), 40}, {"speed", F(7), 20}}},
        {"equipment: flat and percent; a refused item adds its cost only",
         [] {
             // Percentages apply after the flat bonuses: (10 + 8) * 110 / 100 = 19. The refused
             // armour leaves defence at 10, but its 7 still counts, which makes the cost 12.
             return UnitSpec(2).equip({10, 60}).recalc().make();
         },
         {{"attack", F(2), (10 + 8) * 110 / 100}, {"defence", F(3), 10}, {"cost in use", CHR::OFF_COST_USED, 5 + 7}}},
        {"skill pairs, a special move's pair doubled, stat abilities",
         [] {
             // Adding 16384 to a skill id in a set marks the entry as a special move, and the pair
             // of 213 then counts twice: 10 * 120 / 100 = 12 defence. Percentages for one stat are
             // summed before they are applied, so 212 and 855 give 135 % and attack 13, not two
             // steps one after the other.
             return UnitSpec(2).skills({212, 16384 + 213, 855}).specials({913}).recalc().make();
         },
         {{"attack", F(2), 10 * (100 + 20 + 15) / 100},
          {"defence", F(3), 10 * (100 + 2 * 10) / 100},
          {"movement", F(12), 0 + 2}}},
        {"negative growth and bonus of a companion count as the ceiling",
         [] {
             // The unit is made first and recalculated by hand, since the growth and bonus values
             // have to be in the record before chr_recalc reads them. The positive bonus of 40
             // shows that ordinary values are simply added.
             uint8_t* u = UnitSpec(2).make();
             plat::wr_i64(u, CHR::OFF_GROWTH + 8 * 0, -1);
             plat::wr_i64(u, CHR::OFF_PERMANENT + 8 * 1, -3);
             plat::wr_i64(u, CHR::OFF_PERMANENT + 8 * 2, 40);
             chr_recalc(u);
             return u;
         },
         {{"HP", F(0), SAT_CAP},
          {"MP", F(1), SAT_CAP},
          {"MP bonus written back", CHR::OFF_PERMANENT + 8, SAT_CAP},
          {"attack", F(2), 10 + 40}}},
        {"a stage unit's negative growth stays negative",
         [] {
             uint8_t* u = UnitSpec(600).side(2).make();
             // Marking the unit as already scaled keeps the one-time set-up from running, so
             // attack comes from the template's 20 and the growth of -5 alone, without random
             // abilities or a level bonus.
             plat::wr_u32(u, CHR::OFF_STAGE_SCALED, 1);
             plat::wr_i64(u, CHR::OFF_GROWTH + 8 * 2, -5);
             chr_recalc(u);
             return u;
         },
         {{"attack", F(2), 20 - 5}}},
        {"ability 952 triples both defences, not at the ceiling",
         [] {
             uint8_t* u = UnitSpec(2).skills({860}).specials({952}).make();
             // Defence goes 10, then 20 through the 100 % of 860, then 60 through the tripling.
             // Magic defence is brought to the ceiling beforehand and must stay exactly there:
             // multiplying it would carry it beyond the largest value a stat may have.
             plat::wr_i64(u, CHR::OFF_PERMANENT + 8 * 6, SAT_CAP);
             chr_recalc(u);
             return u;
         },
         {{"defence", F(3), 10 * 200 / 100 * 3}, {"magic defence", F(6), SAT_CAP}}},
        {"the castle: HP from the level, MP 999",
         [] { return UnitSpec(kKindCastle).level(40).recalc().make(); },
         {{"HP", F(0), 40}, {"MP", F(1), 999}}},
        {"level 0 becomes 1",
         [] { return UnitSpec(600).level(0).recalc().make(); },
         {{"level", CHR::OFF_LEVEL, 1}, {"creation level", CHR::OFF_CREATION_LEVEL, 1}, {"HP", F(0), 50}}},
        {"a human at level 150 made at 1: cost + 2 x 100, one more accessory slot",
         [] { return UnitSpec(2).level(150).created_at(1).recalc().make(); },
         {{"cost limit", CHR::OFF_COST_LIMIT, 20 + 2 * 100}, {"accessories", CHR::OFF_ACC_USABLE, 2 + 1, true}}},
        {"a monster's cost stops at its ceiling, limit-break marks add 1,000 each",
         [] {
             uint8_t* u = UnitSpec(600).level(150).created_at(1).make();
             // Two marks that are not neighbours show that each is counted wherever it stands.
             // Their 2,000 is added after the kind's ceiling of 25 has been applied; otherwise the
             // limit would stop at 25.
             u[CHR::OFF_LIMIT_BREAK_MARKS] = u[CHR::OFF_LIMIT_BREAK_MARKS + 3] = 1;
             chr_recalc(u);
             return u;
         },
         {{"cost limit", CHR::OFF_COST_LIMIT, 25 + 2000}, {"accessories", CHR::OFF_ACC_USABLE, 1 + 1, true}}},
        {"a thousand levels: two more slots, three at most for a monster",
         [] { return UnitSpec(600).level(1001).created_at(1).recalc().make(); },
         {{"accessories", CHR::OFF_ACC_USABLE, 3, true}}},
        {"enemy making: a human counts as master of every job",
         [] {
             // The switch has to be on while recalc() runs inside the chain, and it goes off again
             // before the function returns, so that later cases are not counted as masters. HP
             // comes to 30 + 20 + 1 + 800 = 851, the 800 being the sum of the mastery column.
             enemy_make_flag_set();
             uint8_t* u = UnitSpec(2).level(100).recalc().make();
             enemy_make_flag_clear();
             return u;
         },
         {// own curve 20 at 100 %; job 512's curve 10 x 8 / 8 x 11 %; the mastery rows' columns summed
          {"HP", F(0),
           30 + 20 + 10 * 11 / 100 + (100 + 80 + 20 + 20 + 40 + 40 + 40 + 100 + 100 + 40 + 40 + 30 + 40 + 40 + 70)},
          {"MP", F(1), 20 + 20 + 100 + 8 * 15 + (0 + 0 + 10 + 10 + 0 + 0 + 0 + 0 + 5 + 15 + 10 + 10 + 5 + 5 + 10)},
          {"attack", F(2),
           10 + 20 + 10 * 11 / 100 + (100 + 100 + 20 + 20 + 40 + 40 + 30 + 100 + 80 + 30 + 60 + 30 + 30 + 50 + 70)}}},
    };
    for (const Case& c : cases) {
        world_clear();
        uint8_t* u = c.unit();
        ASSERT_NE(u, nullptr) << c.what;
        for (const Want& w : c.want) {
            // The unsigned value widens to 64 bits without a change of sign, so both kinds of
            // field can be compared with the same expected type.
            int64_t got = w.u32 ? plat::rd_u32(u, w.off) : plat::rd_i64(u, w.off);
            EXPECT_EQ(got, w.value) << c.what << ": " << w.field;
        }
    }
}

TEST_F(Recalc, HardDifficulties) {
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    enemy_make_flag_set(); // no job counts on the hard difficulties
    // Skill 212 would raise attack from 30 to 36 and job mastery would raise HP far above 50.
    // Neither may show here, although the switch for mastery is on.
    uint8_t* u = UnitSpec(2).level(100).skills({212}).recalc().make();
    enemy_make_flag_clear();
    EXPECT_EQ(plat::rd_i64(u, F(0)), 30 + 20);
    EXPECT_EQ(plat::rd_i64(u, F(2)), 10 + 20);                   // no skill pairs either
    // The template alone would give 3 - 1 = 2 turns, so the 5 can only come from the lower bound
    // of the hard difficulties.
    EXPECT_EQ(plat::rd_i64(u, F(17)), 5);                        // revival turns at least 5
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_ACC_USABLE), 2u + 1 + 6); // level 99 above the first: one more slot
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 3);
    // The same unit is computed again under normal difficulty. Nothing from the hard run may
    // remain: the six extra accessory slots and the raised revival turns both go.
    chr_recalc(u);
    EXPECT_EQ(plat::rd_i64(u, F(17)), 3 - 1);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_ACC_USABLE), 2u + 1);
    // The fixed limit replaces the computed one entirely, whatever the kind's cost value and the
    // unit's level would give.
    sys_para[SP::OFF_COST_LIMIT_FIXED] = 1;
    chr_recalc(u);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_COST_LIMIT), 9999);
}

TEST_F(Recalc, ABorrowedSetLeavesTheValuesAndNullIsNothing) {
    // No calculation from kind 2's template would give 1,234 HP, so the value survives only if the
    // recalculation leaves the borrowed unit alone. The two forwarding calls have to keep the same
    // rule.
    uint8_t* u = UnitSpec(2).stat(0, 1234).make();
    plat::wr_u32(u, CHR::OFF_BORROWED, 1);
    chr_recalc(u);
    EXPECT_EQ(plat::rd_i64(u, F(0)), 1234);
    chr_recalc(nullptr);
    chr_recalc_fwd(u);
    chr_recalc_fwd2(u);
    EXPECT_EQ(plat::rd_i64(u, F(0)), 1234);
}

TEST_F(Recalc, AnItemsFlagsAbilitiesResistancesAndAttribute) {
    // The first four ability places feed list A and the last four list B, with zeros skipped and
    // no gaps left: A becomes 900, 901 and B becomes 902, 903, 904.
    md.item_of(11, "ぼうぐ", 1, 1)
        .flags(1, -2, 3)
        .abilities({900, 0, 901, 0, 902, 903, 0, 904})
        .resist(0, 1)   // full resistance
        .resist(1, 50)  // halved
        .resist(2, 101) // full resistance too
        .resist(3, -20) // a weakness: flat
        .resist(13, 50) // 13 and 16 are combined
        .attribute(5);
    md.item_of(12, "ぶき", 1, 1).attribute(37); // 2 and 37 count nowhere
    uint8_t* u = UnitSpec(2).make();
    // The handle is kept because the item is later passed to chr_recalc_item directly, together
    // with a missing unit.
    uint32_t h = bag_add(11);
    soubi_equip(u, h, 0);
    soubi_equip(u, bag_add(12), 1);
    chr_recalc(u);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_EQUIP_COUNTERS), 1);
    // The counter is 16 bits wide and is read back unsigned, so -2 arrives as 65534 until the cast
    // restores its sign.
    EXPECT_EQ(static_cast<int16_t>(plat::rd_u16(u, CHR::OFF_EQUIP_COUNTERS + 2)), -2);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_EQUIP_COUNTERS + 4), 3);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_A_COUNT), 2);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_A), 900);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_A + 2), 901);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_B_COUNT), 3);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_B + 4), 904);
    // The stored percentage is what still gets through: 0 for full resistance, 100 where the item
    // changes nothing. The -20 of resistance 3 leaves its percentage at 100 and appears as 20 in
    // the flat row instead.
    const uint16_t pct[] = {0, 50, 0, 100, 100};
    for (uint32_t k = 0; k < 5; k++) EXPECT_EQ(plat::rd_u16(u, CHR::OFF_RESIST_PCT + 2 * k), pct[k]) << k;
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_RESIST_FLAT + 2 * 3), 20);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_RESIST_PCT + 2 * 13), 50);
    // The item names only resistance 13, yet 16 carries the same 50.
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_RESIST_PCT + 2 * 16), 50);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * 5), 1);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * 37), 0);
    // Recomputed from scratch: nothing doubles.
    chr_recalc(u);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_A_COUNT), 2);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * 5), 1);
    // Nothing for a missing unit or handle, or an item the unit may not wear.
    chr_recalc_item(nullptr, h);
    chr_recalc_item(u, 0);
    chr_recalc_item(u, bag_add(60));
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * 5), 1);
}

TEST_F(Recalc, AbilityListsStopAtTheirThirtyTwoPlaces) {
    // All eight ability places are filled, so each worn copy gives four ids to either list. Ten
    // copies in slots 4 to 13 offer 40 for 32 places, and the last eight must be dropped.
    md.item_of(11, "ぼうぐ", 5, 33).abilities({900, 901, 902, 903, 904, 905, 906, 907});
    uint8_t* u = UnitSpec(2).make();
    for (uint32_t s = 4; s < 14; s++) soubi_equip(u, bag_add(11), static_cast<int32_t>(s)); // 40 ids per list
    // The planted value has to give way to 0. The check therefore fails if the counter is not
    // cleared, and also if an id runs over from a full list into the counters.
    plat::wr_u16(u, CHR::OFF_ATTR_COUNTERS, 0xBEEF);
    chr_recalc(u);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_A_COUNT), 32);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ABILITY_B_COUNT), 32);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_ATTR_COUNTERS), 0); // the counters after the lists are untouched by them
}

// p is the bonus in percent of the base value: HP gets all of it, attack half. On normal
// difficulty it follows from q, three quarters of the level, by a slope that flattens in steps and
// ends at 300: at level 20,000 the last slope alone would give 600.
TEST_F(Recalc, StageUnitScalingByLevel) {
    struct Case {
        int64_t level;
        uint32_t difficulty;
        uint32_t world_flag;
        int64_t p;
    } cases[] = {
        {100, 3, 0, 0},     {101, 3, 0, 0}, // q = 75: (75 - 100) / 2 is below 1
        {600, 3, 0, 158},                   // q = 450: (450 - 400) / 6 + 150
        {1400, 3, 0, 251},                  // q = 1,050: (1,050 - 1,000) / 40 + 250
        {20000, 3, 0, 300}, {49, 4, 0, 0},  {80, 4, 0, 30}, {20000, 6, 0, 9950}, {10, 3, 1, 500},
    };
    for (const Case& c : cases) {
        world_clear();
        // Difficulty and flag must be in place before the unit is created, since creation already
        // runs the one-time set-up and a later change would no longer reach it.
        plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, c.difficulty);
        plat::wr_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG, c.world_flag);
        uint8_t* u = chr_get_by_id(chr_create_stage_unit(600, 0, c.level));
        ASSERT_NE(u, nullptr) << c.level;
        int64_t base0 = plat::rd_i64(u, CHR::OFF_BASE);
        int64_t base2 = plat::rd_i64(u, CHR::OFF_BASE + 16);
        EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PERMANENT), base0 * c.p / 100) << c.level;
        // The percentage is halved as a whole number before it is applied: 251 gives 125, not
        // 125.5.
        EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PERMANENT + 16), base2 * (c.p / 2) / 100) << c.level;
        // The mark is set even where the bonus is 0, so a unit too weak for scaling also counts as
        // set up.
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STAGE_SCALED), 1u);
    }
}

TEST_F(Recalc, AStageUnitAtLevel600IsSetUpOnce) {
    uint8_t* u = chr_get_by_id(chr_create_stage_unit(600, 0, 600));
    ASSERT_NE(u, nullptr);
    // Base HP: the template's 50 and its curve 100 at 600 %; the bonus 158 % of it, the others 79 %.
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_BASE), 50 + 600);
    // 650 * 158 / 100 = 1,027. The base value itself stays free of the bonus, which is kept in its
    // own row.
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PERMANENT), (50 + 600) * 158 / 100);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PERMANENT + 16), (20 + 60 * 6) * 79 / 100);
    // Three skills of tier 4 or less from the template (skill 40 made room), none of them 87, 89 or tier 5.
    const std::set<int32_t> allowed = {48, 49, 84, 85, 101, 212};
    std::set<int32_t> picked;
    EXPECT_EQ(plat::rd_i32(u, CHR::skillset_entry(0, 0)), 1);
    // Place 0 keeps the template's first skill. The three picks are spread over the other four
    // places, so one of them stays empty and is passed over.
    for (uint32_t e = 1; e < 5; e++) {
        int32_t id = plat::rd_i32(u, CHR::skillset_entry(0, e));
        if (!id) continue;
        picked.insert(id);
        EXPECT_TRUE(allowed.count(id)) << id;
    }
    // A set drops repeats, so a size of 3 also proves that the three picks differ.
    EXPECT_EQ(picked.size(), 3u);
    // Abilities of the first two rows go to the empty places of the special list (a draw of a place already
    // drawn leaves its place empty); 855 closes itself.
    const std::set<int32_t> rows = {855, 860, 865, 870, 875, 880, 885, 890, 895, 900, 953, 10,  955,
                                    956, 856, 861, 866, 871, 876, 881, 886, 891, 896, 901, 915, 918,
                                    937, 938, 939, 940, 941, 942, 943, 944, 945, 946, 947, 949};
    std::set<int32_t> abilities;
    int32_t drawn = 0;
    // Place 0 already holds the template's 855, so the drawn abilities can only stand in places 1
    // to 4. Because repeated draws leave gaps, their number varies and only a lower bound is
    // checked.
    for (uint32_t e = 1; e < 5; e++) {
        int32_t id = plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e);
        if (!id) continue;
        drawn++;
        abilities.insert(id);
        EXPECT_NE(id, 855);
        EXPECT_TRUE(rows.count(id)) << id;
    }
    EXPECT_GE(drawn, 1);
    EXPECT_EQ(abilities.size(), static_cast<size_t>(drawn)); // no ability twice
    // A second recomputation changes none of it, whatever the random numbers.
    const std::vector<uint8_t> before(u, u + CHR::SIZE);
    // With another random state, a set-up that ran a second time would very likely pick other
    // skills and abilities, and the comparison of the whole record would show it.
    rnd_state.v = 12345;
    chr_recalc(u);
    EXPECT_RECORD_EQ(kChrParaFields, std::span<const uint8_t>(u, CHR::SIZE), before);
    // Growth comes only from level 1,001 on.
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_GROWTH + 8 * 10), 0);
    uint8_t* strong = chr_get_by_id(chr_create_stage_unit(600, 0, 20000)); // k = 40
    int64_t parts = 0;
    // Each of the three growth values may reach 20, half of k, but together they must stay below
    // k: 20 + 20 + 0 would already be too much.
    for (uint32_t s : {10u, 15u, 16u}) {
        int64_t g = plat::rd_i64(strong, CHR::OFF_GROWTH + 8 * s);
        EXPECT_GE(g, 0);
        EXPECT_LE(g, 20);
        parts += g;
    }
    EXPECT_LT(parts, 40);
}

} // namespace

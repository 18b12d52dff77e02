// What the battle reads of a unit: resistance classes and maps, the attribute table and the percentage tables, the
// battle values, rest after a knock-out and display states; making enemies and the probe; who may be deployed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/rules/btl_status.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/battle_values.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/growth/unit_state.hpp"
#include "data/units/chr_records.hpp"
#include "growth_world.hpp"

namespace {

using namespace growth_test;

// Number of the kind whose record SetUp writes. The tests make their units from it and also use it
// as an index, for instance into the seen marks at SP::OFF_KIND_SEEN.
constexpr int32_t kEnemy = 700;

// Each test starts from World's setup plus the kinds, abilities and charm written here. The tests
// then make units with UnitSpec or chr_make_enemy, call the function under test, and compare its
// result or the raw fields at the CHR offsets. Changing a number in SetUp therefore changes what
// several tests expect.
class BattleValues : public World {
protected:
    void SetUp() override {
        World::SetUp();
        // The order of the skills matters: MakingAnEnemy expects entry 0 (skill 1) to be selected
        // at first, and entry 1 to lead to skill 48 and its class 4.
        md.kind_of(kEnemy, "てき").cls(3).base({200, 30, 40}).skills({1, 48, 402});
        // The two bytes differ so that the attribute table test would notice them being swapped on
        // their way into the unit.
        md.kind(kEnemy)[KIND::OFF_BYTE29] = 7;
        md.kind(kEnemy)[KIND::OFF_BYTE30] = 9;
        md.skill(48)[SKL::OFF_CLASS] = 4;
        md.kind_of(1, "せんし").cls(10);
        md.kind_of(2, "まほうつかい").cls(11);
        // Element abilities: 988 (class 3) and 989 (class 2) for element 5; 1120 (class 3) worn for element 7.
        for (int32_t id : {988, 989}) plat::wr_i32(md.skill(id), SKL::OFF_STAT_INDEX, 5);
        plat::wr_i32(md.skill(1120), SKL::OFF_STAT_INDEX, 7);
        // Both abilities cover kind 50. ResistanceClasses adds 1026 first and 1025 second, and the
        // class rises from 2 to 3.
        plat::wr_i32(md.skill(1025), SKL::OFF_POWER_KIND, 50);
        plat::wr_i32(md.skill(1026), SKL::OFF_POWER_KIND, 50);
        // A charm whose one feature is awake (a cap equal to its base gives three stars).
        uint8_t* charm = md.item_of(18, "おまもり", 5, 33).record();
        // Features lie 8 bytes apart, with the id first and the amount 4 bytes after it: 1120 is
        // in the first place, 1174 with amount 40 in the second.
        plat::wr_i32(charm, ITEMD::OFF_FEATURES, 1120);
        plat::wr_i32(charm, ITEMD::OFF_FEATURES + 8, 1174);
        plat::wr_i32(charm, ITEMD::OFF_FEATURES + 12, 40);
        plat::wr_i32(charm, ITEMD::OFF_FORGE_BASE, 100);
        plat::wr_i32(charm, ITEMD::OFF_FORGE_CAP, 100);
        // A failed bind is fatal here, so googletest skips the test body instead of running it on
        // unbound data.
        ASSERT_TRUE(md.bind());
    }
};

TEST_F(BattleValues, MakingAnEnemy) {
    plat::wr_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG, 1);
    int32_t id = chr_make_enemy(kEnemy, 12);
    uint8_t* u = chr_get_by_id(id);
    ASSERT_NE(u, nullptr);
    EXPECT_GE(id, 3072);
    EXPECT_EQ(u, chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST)); // bank 1
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_ROLE), CHR::ROLE_STAGE);
    EXPECT_EQ(u[CHR::OFF_GROUP], 11);
    EXPECT_EQ(i64(u, CHR::OFF_LEVEL), 12);
    EXPECT_GT(i64(u, CHR::OFF_FINAL), 0);
    // A new enemy starts with full HP and MP: the current values equal the final values of stat 0
    // and stat 1, which is 8 bytes further on.
    EXPECT_EQ(i64(u, CHR::OFF_HP), i64(u, CHR::OFF_FINAL));
    EXPECT_EQ(i64(u, CHR::OFF_MP), i64(u, CHR::OFF_FINAL + 8));
    EXPECT_EQ(u[CHR::OFF_MADE_FLAGGED], 1);
    // One byte per kind. Making a real enemy sets it, while the probe in the next test must leave
    // it 0.
    EXPECT_EQ(sys_para[SP::OFF_KIND_SEEN + kEnemy], 1);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 1);
    // Its battle values are computed from its final values (with no aura or status the stats stay the same).
    for (uint32_t s = 0; s < 10; s++)
        EXPECT_EQ(i64(u, CHR::OFF_BATTLE + 8 * s), i64(u, CHR::OFF_FINAL + 8 * s)) << "battle value " << s;

    // The selected entry's skill and class; a special roll draws once and changes nothing.
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 1);
    plat::wr_u32(sys_para, SP::OFF_FORCE_SPECIAL, 1); // every new enemy rolls its special form
    // The draw counter is 16 bits wide and may wrap. The subtraction is done in int, so a step
    // from 65535 to 0 gives -65535, and the cast back to uint16_t turns that into 1.
    uint16_t calls_before = rnd_state.n;
    enemy_pick_skill(id);
    EXPECT_EQ(static_cast<uint16_t>(rnd_state.n - calls_before), 1);
    // Entries count from 0, so entry 1 is the kind's second skill, 48. Its class 4 comes from the
    // skill record in SetUp.
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 48);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_CLASS), 4);

    // A full bank makes nothing.
    for (int32_t slot = CHR_SLOTS::STAGE1_FIRST; slot <= CHR_SLOTS::STAGE1_LAST; slot++)
        plat::wr_u32(chr_get_by_slot(slot), CHR::OFF_IN_USE, 1);
    EXPECT_EQ(chr_make_enemy(kEnemy, 12), -1);
}

TEST_F(BattleValues, TheProbeIsCopiedOutAndItsSlotsLeftEmpty) {
    // A value other than 0, so that the check at the end can tell a run kind left as it was from
    // one that was cleared.
    plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 2);
    static uint8_t out[CHR::SIZE];
    // Filled with a pattern so that a zero found later, such as the stage marker, must have been
    // written by the probe.
    std::memset(out, 0xAB, sizeof(out));
    tizu_power_probe(kEnemy, 42, out);
    EXPECT_EQ(plat::rd_u32(out, CHR::OFF_IN_USE), 1u);
    EXPECT_EQ(plat::rd_i32(out, CHR::OFF_KIND), kEnemy);
    EXPECT_EQ(i64(out, CHR::OFF_LEVEL), 42);
    EXPECT_GT(i64(out, CHR::OFF_FINAL), 0);
    EXPECT_EQ(plat::rd_u32(out, CHR::OFF_STAGE_MARKER), 0u); // never as a boss
    // Every byte of the slots is checked, not just the in-use mark, so leftovers of the temporary
    // unit would fail here.
    for (int32_t slot = CHR_SLOTS::STAGE1_FIRST; slot <= CHR_SLOTS::PROBE_LAST; slot++) {
        const uint8_t* r = chr_get_by_slot(slot);
        EXPECT_TRUE(std::all_of(r, r + CHR::SIZE, [](uint8_t b) { return b == 0; })) << slot;
    }
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_RUN_KIND), 2u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PROBE_MODE), 0u);
    EXPECT_EQ(sys_para[SP::OFF_KIND_SEEN + kEnemy], 0); // a probe is nothing the player has seen
}

TEST_F(BattleValues, ResistanceConversionsRoundTrip) {
    int32_t mapped = 0;
    for (int32_t r = 0; r < 34; r++) {
        int32_t a = resist_to_attr(r);
        // 0 stands for "no attribute", so such a resistance has no way back to test. The count
        // after the loop keeps this skip from hiding a map that returns 0 everywhere.
        if (a == 0) continue;
        mapped++;
        EXPECT_EQ(attr_to_resist(a), r) << r;
    }
    EXPECT_EQ(mapped, 32); // all but 0 and 31
    for (int32_t id = 102; id <= 122; id++) EXPECT_EQ(id_map_102_inv(id_map_102(id)), id) << id;
    EXPECT_EQ(id_map_102(101), 0);
    EXPECT_EQ(id_map_102_inv(0), 0);
    // Since resist_to_attr returns a single attribute, the round trip can hold for every mapped
    // resistance but not for both attributes that share resistance 30.
    EXPECT_EQ(attr_to_resist(61), 30); // two attributes share a resistance
    EXPECT_EQ(attr_to_resist(80), 0);
    EXPECT_EQ(resist_to_attr(34), 0);
}

TEST_F(BattleValues, PercentageTablesUnderTheConditions) {
    // b picks the table, and f1 to f3 are conditions that redirect the row. The numbers fit
    // conditions applied in turn: from row 2, column 2, f1 leads to row 3 (20), f2 from there back
    // to row 2 (40), and f3 on to row 1 (50). Row 15 and column 9 lie outside table A and give 0.
    struct Case {
        bool b;
        int32_t row, column, f1, f2, f3, pct;
    } cases[] = {
        {false, 4, 0, 0, 0, 0, 130}, {false, 3, 1, 0, 1, 0, 70}, // f2: row 3's column 6 is row 2
        {false, 2, 1, 0, 0, 1, 80},                              // f3: row 2's column 5 is row 1
        {false, 2, 2, 1, 0, 0, 20},                              // f1: row 2's column 7 is row 3
        {false, 2, 2, 1, 1, 0, 40},  {false, 2, 2, 1, 1, 1, 50}, {true, 12, 1, 0, 0, 0, 25}, {true, 9, 3, 0, 0, 0, 20},
        {true, 6, 4, 1, 0, 0, 15},   {false, 15, 0, 0, 0, 0, 0}, {false, 0, 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t v = c.b ? chr_tbl_lookup_b(c.row, c.column, c.f1, c.f2, c.f3)
                        : chr_tbl_lookup_a(c.row, c.column, c.f1, c.f2, c.f3);
        EXPECT_EQ(v, c.pct) << (c.b ? "B " : "A ") << c.row << "," << c.column;
    }
}

TEST_F(BattleValues, ResistanceClasses) {
    // Without a matching ability the classes are 1, 1 and 0. A null unit gets the same answers as
    // this one from chr_resist_a and chr_resist_c.
    uint8_t* u = UnitSpec(kEnemy).make();
    EXPECT_EQ(chr_resist_a(u, 5), 1);
    EXPECT_EQ(chr_resist_b(u, 50), 1);
    EXPECT_EQ(chr_resist_c(u, 7), 0);
    EXPECT_EQ(chr_resist_a(nullptr, 5), 1);
    EXPECT_EQ(chr_resist_c(nullptr, 7), 0);

    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS, 989);
    EXPECT_EQ(chr_resist_a(u, 5), 2);
    // 988 stands behind 989 in the unit's list and still wins, so the order of the unit's own
    // abilities does not decide.
    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 4, 988);
    EXPECT_EQ(chr_resist_a(u, 5), 3); // the first of the table that the unit has
    EXPECT_EQ(chr_resist_a(u, 6), 1);

    soubi_equip(u, bag_add(18), 4);
    EXPECT_EQ(chr_resist_c(u, 7), 3);
    EXPECT_EQ(chr_bonus150_a(u), 40); // the worn feature 1174's amount

    // Effects: the table's best class, 987's floor of 2 on the listed kinds, 1054 and 1055 stop them outright.
    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 8, 1026);
    EXPECT_EQ(chr_resist_b(u, 50), 2);
    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 12, 1025);
    EXPECT_EQ(chr_resist_b(u, 50), 3);
    // A new unit, because the first one already has 1025 and 1026. Kind 11 gets the floor of 2,
    // while its neighbours 10 and 12 stay at 1.
    uint8_t* v = UnitSpec(kEnemy).specials({987}).make();
    EXPECT_EQ(chr_resist_b(v, 11), 2);
    EXPECT_EQ(chr_resist_b(v, 10), 1);
    EXPECT_EQ(chr_resist_b(v, 12), 1);
    plat::wr_i32(v, CHR::OFF_SPECIAL_SKILLS + 4, 1054);
    // 1054 covers kind 24 but not kind 10, which stays at 1 until 1055 is added.
    EXPECT_EQ(chr_resist_b(v, 24), 3);
    EXPECT_EQ(chr_resist_b(v, 10), 1);
    plat::wr_i32(v, CHR::OFF_SPECIAL_SKILLS + 8, 1055);
    EXPECT_EQ(chr_resist_b(v, 10), 3);
}

TEST_F(BattleValues, TheAttributeTableOfStageAndPlayerUnits) {
    uint8_t* stage = UnitSpec(kEnemy).side(2).make();
    // Dirties everything from the first percentage table up to, but not including, the status
    // count, so the zeros expected below prove that chr_resist_init clears the block.
    std::memset(stage + CHR::OFF_ATTR_PCT_A, 0x5A, CHR::OFF_STATUS_COUNT - CHR::OFF_ATTR_PCT_A);
    chr_resist_init(stage);
    EXPECT_EQ(stage[CHR::OFF_KIND_BYTE29], 7);
    EXPECT_EQ(stage[CHR::OFF_KIND_BYTE30], 9);
    const uint8_t* t = stage + CHR::OFF_ATTR_TABLE;
    // The two lists meet at the edges of the ranges: 11 and 13 hold 4 while 12 between them holds
    // 0, and 43 and 54 hold 4 while 44 and 53 hold 0.
    for (int32_t a : {10, 11, 13, 18, 33, 43, 54, 61, 74, 79}) EXPECT_EQ(t[a], 4) << a;
    for (int32_t a : {0, 12, 44, 53, 173}) EXPECT_EQ(t[a], 0) << a;
    EXPECT_EQ(stage[CHR::OFF_ATTR_PCT_A], 0);
    EXPECT_EQ(stage[CHR::OFF_ATTR_EXTRA + 255], 0);
    EXPECT_EQ(plat::rd_u32(stage, CHR::OFF_STATUS_COUNT), 0u);

    // Made without side(2), so the table differs by attribute (2 at 10, 3 at 54) instead of
    // holding the stage units' 4.
    uint8_t* male = UnitSpec(1).make();
    chr_resist_init(male);
    EXPECT_EQ(male[CHR::OFF_KIND_BYTE29], 18);
    EXPECT_EQ(male[CHR::OFF_ATTR_TABLE + 10], 2);
    EXPECT_EQ(male[CHR::OFF_ATTR_TABLE + 54], 3);
    uint8_t* female = UnitSpec(2).make();
    chr_resist_init(female);
    EXPECT_EQ(female[CHR::OFF_KIND_BYTE29], 19);
}

TEST_F(BattleValues, ValuesFromAbilitiesAndEquipmentCounters) {
    uint8_t* u = UnitSpec(kEnemy).level(30).stat(0, 500).stat(1, 80).make();
    auto counter = [&](uint32_t t, uint16_t v) { plat::wr_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * t, v); };
    // The same getters are read before any ability or counter is set: level 30 and HP 500 alone
    // give 0.
    EXPECT_EQ(chr_btl_value_957(u), 0);
    EXPECT_EQ(chr_btl_value_959(u), 0);
    EXPECT_EQ(chr_level_div5(u), 0);
    EXPECT_FALSE(chr_flag_9268(u));
    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS, 957);
    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 4, 958);
    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 8, 959);
    plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 12, 960);
    for (uint32_t t : {9u, 10u, 15u, 18u, 22u, 23u, 26u, 27u, 31u}) counter(t, 1);
    EXPECT_EQ(chr_btl_value_957(u), 30 + 50 + 90);
    EXPECT_EQ(chr_btl_value_959(u), 5 + 8 + 10);
    EXPECT_EQ(chr_level_div5(u), 6);
    EXPECT_EQ(chr_flag_9252(u), 1);
    EXPECT_TRUE(chr_flag_9268(u));
    EXPECT_EQ(chr_bonus150_a(u), 150);
    EXPECT_EQ(chr_bonus150_b(u), 150);
    // Stays 0 with all nine counters set, so none of them feeds this bonus.
    EXPECT_EQ(chr_bonus150_c(u), 0);
    EXPECT_EQ(chr_bonus150_g(u), 150);
    EXPECT_EQ(chr_bonus150_h(u), 150);
    EXPECT_EQ(chr_btl_value_818(u), 0); // no whip
    EXPECT_EQ(chr_btl_zero(u), 0);
    EXPECT_EQ(chr_btl_value_957(nullptr), 0);

    // Statuses 35 and 36 give the level and a tenth of the HP; statuses 162 and 170 stop the listed effects.
    uint8_t* v =
        UnitSpec(kEnemy).level(30).stat(0, 500).status(kStatusPoison).status(kStatusDeadlyPoison).status(162).make();
    // Level 30 plus a tenth of 500 HP. The unit u has the same level and HP but neither status,
    // and gets 0.
    EXPECT_EQ(chr_btl_value_35(v), 30 + 50);
    EXPECT_EQ(chr_btl_value_35(u), 0);
    EXPECT_EQ(chr_resist_b(v, 10), 3);
    EXPECT_EQ(chr_resist_b(u, 10), 1);
}

TEST_F(BattleValues, RestAfterAKnockOutAndWhatTheScreensShow) {
    // Bit 20 is set on top of the base 4. Without the mask the rest would come out as 1048580
    // turns instead of 4.
    uint8_t* u = UnitSpec(1).stat(17, (1 << 20) + 4).make(); // the rest base is the low 20 bits
    // The turns fit a base of 4 plus 3 per code: code 1 gives 7 and code 10 gives 34. In room 24
    // the extra stops at 10, so code 10 gives 14 while code 1 still gives 7. At difficulty 4
    // without that room nothing is added.
    struct Case {
        uint32_t difficulty, room;
        int32_t code;
        int64_t turns;
    } cases[] = {{3, 0, 0, 4},  {3, 0, 1, 7},  {3, 0, 10, 34}, {3, 24, 10, 14},
                 {3, 24, 1, 7}, {4, 0, 10, 4}, {6, 24, 10, 14}};
    for (const Case& c : cases) {
        set_difficulty(c.difficulty);
        castle_seat_set(u, static_cast<int32_t>(c.room));
        EXPECT_EQ(chr_ko_rest_turns(u, c.code), c.turns) << c.difficulty << " " << c.room << " " << c.code;
    }
    plat::wr_i64(u, CHR::OFF_REST_NEEDED, 5);
    plat::wr_i64(u, CHR::OFF_REST_PASSED, 2);
    EXPECT_EQ(chr_rest_left(u), 3);
    // More turns passed than needed gives 0, not -4.
    plat::wr_i64(u, CHR::OFF_REST_PASSED, 9);
    EXPECT_EQ(chr_rest_left(u), 0);

    chr_best_damage(u, 120);
    chr_best_damage(u, 80);
    EXPECT_EQ(i64(u, CHR::OFF_BEST_DAMAGE), 120);

    // The room changes what is shown for a ready unit but not whether it is free: in room 9 it is
    // shown resting and still counts as free. A unit that is really resting keeps its state and is
    // not free.
    struct Shown {
        uint32_t state, room, disp;
        bool free;
    } shown[] = {
        {CHR::STATE_READY, 9, CHR::STATE_SHOWN_RESTING, true}, {CHR::STATE_READY, 25, CHR::STATE_SHOWN_TRAINING, true},
        {CHR::STATE_READY, 0, CHR::STATE_READY, true},         {CHR::STATE_RESTING, 9, CHR::STATE_RESTING, false},
        {CHR::STATE_OFFERED, 0, CHR::STATE_OFFERED, false},    {21, 0, 21, true}};
    for (const Shown& s : shown) {
        plat::wr_u32(u, CHR::OFF_STATE, s.state);
        plat::wr_u32(u, CHR::OFF_ROOM_TYPE, s.room);
        EXPECT_EQ(chr_disp_state(u), s.disp) << s.state << " " << s.room;
        EXPECT_EQ(chr_is_free(u), s.free) << s.state;
    }
    EXPECT_EQ(chr_disp_state(nullptr), 0u);
}

TEST_F(BattleValues, WhoMayJoinTheDeployment) {
    uint8_t* dead = UnitSpec(1).stat(0, 0).make();
    plat::wr_i64(dead, CHR::OFF_HP, 0);
    uint8_t* alive = UnitSpec(2).stat(0, 30).make();
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST, id_of(dead));
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4, id_of(alive));
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 2);
    EXPECT_EQ(deploy_first_alive_id(), id_of(alive));
    // The living unit is still in the list's second place, but the count now ends the search
    // before it, and 0 means nobody was found.
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 1);
    EXPECT_EQ(deploy_first_alive_id(), 0);

    uint8_t* male = UnitSpec(1).make();
    uint8_t* monster = UnitSpec(kEnemy).make();
    // Three rooms of deployment: two deployed units leave room for a third, three fill it.
    castle_rooms_set(3, 3);
    // The list still holds the dead and the living unit from above. Both count towards the limit,
    // although one has no HP.
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 2);
    EXPECT_EQ(deploy_count_fwd(), 2);
    EXPECT_EQ(deploy_cap_fwd(), 3);
    EXPECT_EQ(deploy_join_barred(male), 0);
    plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 8, id_of(monster));
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 3);
    EXPECT_EQ(deploy_count_fwd(), 3);
    EXPECT_EQ(deploy_join_barred(male), 1); // full
    // Emptied so that a full deployment cannot be the reason for the refusals that follow.
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 0);
    uint8_t* ban = trial(10); // no male units
    EXPECT_EQ(deploy_join_barred(male), 1);
    EXPECT_EQ(deploy_join_barred(alive), 0);
    EXPECT_EQ(deploy_join_barred(monster), 0);
    // Rewrites the running trial in place, which swaps the answers for the male unit and the
    // monster.
    plat::wr_i32(ban, QUEST::OFF_TRIAL_KIND, 11); // no monsters
    EXPECT_EQ(deploy_join_barred(monster), 1);
    EXPECT_EQ(deploy_join_barred(male), 0);
    // Ends the trial, so the refusal below can come only from the enemy's aura. That enemy merely
    // has to exist on side 2.
    plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, 0);
    UnitSpec(699).side(2).make(); // an enemy whose aura bars female units
    EXPECT_EQ(deploy_join_barred(alive), 1);
    EXPECT_EQ(deploy_join_barred(male), 0);
}

} // namespace

// The enemy AI's choices on the home strip: where a unit walks and whom it strikes, the home-edge rules, the foes it
// heads for, and a run of decisions with seeded random sources that repeats byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai_world.hpp"
#include "battle/rules/ai/btl_ai_choice.hpp"
#include "battle/rules/ai/btl_ai_simulate.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_path.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_walk.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "random_script.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace {

std::vector<int32_t> cells_of(const int32_t* map) {
    std::vector<int32_t> out;
    for (int32_t c = 0; c < BTL_CELL_MAP; c++)
        if (map[c] != 0) out.push_back(c);
    return out;
}

class Choice : public AiWorld {
protected:
    static constexpr int32_t kSweep = 2; // three cells across, laid beyond the aim
    // Three foes in reach of an enemy's blow of reach 2: A keeps 76 of 100 HP, B (24 HP) falls for sure, C (25 HP)
    // may fall. The enemy acts, its targets listed.
    struct ThreeInReach {
        uint8_t* e;
        int32_t a;
        uint8_t *b, *c;
    };
    static ThreeInReach three_in_reach() {
        ThreeInReach t{enemy(9, 3, 3, 2), unit_id(member(8, 3)), member(10, 3), member(9, 2)};
        plat::wr_i64(t.b, CHR::OFF_HP, 24);
        plat::wr_i64(t.c, CHR::OFF_HP, 25);
        acting(t.e);
        return t;
    }
};

// A 16 x 7 home strip: an enemy at (12, 3) with movement 3 and a blow of reach 1, a party unit at (4, 3).
TEST_F(Choice, AnEnemyWalksTowardThePartyOnTheHomeStrip) {
    uint8_t* e = enemy(12, 3);
    uint8_t* p = member(4, 3);
    acting(e);

    // The move range: the 24 cells within 3 steps.
    std::vector<int32_t> range;
    for (int32_t row = 0; row < 7; row++)
        for (int32_t col = 0; col < 16; col++)
            if (std::abs(col - 12) + std::abs(row - 3) <= 3 && !(col == 12 && row == 3))
                range.push_back(btl_cell(col, row));
    EXPECT_EQ(cells_of(btl_move_map), range);
    EXPECT_EQ(btl_target_list.count, 0);
    EXPECT_TRUE(cells_of(btl_mark_map).empty());

    // The party unit is the foe it heads for: along the row, as near it as 3 steps go. The draws are the pick of
    // that foe and of the one cell nearest it.
    {
        RandomScript script;
        script.rnd({0, 0});
        EXPECT_EQ(btl_ai_target_cell(), btl_cell(9, 3));
        EXPECT_EQ(script.rnd_left(), 0u);
    }
    EXPECT_EQ(plat::rd_i32(e, CHR::OFF_AI_TARGET), unit_id(p));
    EXPECT_EQ(e[CHR::OFF_AI_HOLD], 0);

    // The walk: the path's next step is (11, 3); at 60 frames a second it arrives on the twelfth frame.
    btl_act_goal = btl_cell(9, 3);
    btl_walk_start();
    ASSERT_EQ(btl_path.steps, 3);
    EXPECT_EQ(btl_path.cells[0], btl_cell(11, 3));
    measured_fps = 60;
    int32_t frames = 1;
    while (btl_walk_step() == 0 && frames < 100) {
        EXPECT_EQ(btl_unit::state(e), CHR::STATE_WALKING);
        frames++;
    }
    measured_fps = 0;
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(btl_unit::state(e), CHR::STATE_STANDING);
    EXPECT_EQ(btl_cell(btl_unit::col(e), btl_unit::row(e)), btl_cell(9, 3));
    EXPECT_EQ(e[CHR::OFF_MOVED], 1);
}

TEST_F(Choice, TheTargetPicked) {
    const auto [e, a, b, c] = three_in_reach();
    ASSERT_EQ(btl_target_list.count, 3);
    const std::vector<int32_t> listed(btl_target_list.ids, btl_target_list.ids + btl_target_list.count);

    // The first sure kill, after the list was shuffled (the battle scene's shuffle): the same units.
    EXPECT_EQ(btl_ai_pick_target(), unit_id(b));
    std::vector<int32_t> shuffled(btl_target_list.ids, btl_target_list.ids + btl_target_list.count);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), listed.begin(), listed.end()));
    // A remembered target that may still fall stays the choice, unshuffled, though B is surer.
    plat::wr_i32(e, CHR::OFF_AI_TARGET, unit_id(c));
    EXPECT_EQ(btl_ai_pick_target(), unit_id(c));
    EXPECT_EQ(std::vector<int32_t>(btl_target_list.ids, btl_target_list.ids + btl_target_list.count), shuffled);
    // One that would keep most of its HP does not; nor does one out of reach.
    plat::wr_i32(e, CHR::OFF_AI_TARGET, a);
    EXPECT_EQ(btl_ai_pick_target(), unit_id(b));
    const int32_t far = unit_id(member(2, 0));
    plat::wr_i32(e, CHR::OFF_AI_TARGET, far);
    EXPECT_EQ(btl_ai_pick_target(), unit_id(b));
    // Without a sure kill, the first that may fall; without either, the last in the list.
    plat::wr_i64(b, CHR::OFF_HP, 100);
    EXPECT_EQ(btl_ai_pick_target(), unit_id(c));
    plat::wr_i64(c, CHR::OFF_HP, 100);
    const int32_t picked = btl_ai_pick_target();
    EXPECT_EQ(picked, btl_target_list.ids[btl_target_list.count - 1]) << "the last in the order it was shuffled to";
    // Nobody in reach, or no acting unit: nobody.
    btl_target_list.count = 0;
    EXPECT_EQ(btl_ai_pick_target(), -1);
    btl_actor = -1;
    btl_target_list.count = 3;
    EXPECT_EQ(btl_ai_pick_target(), -1);
}

// The remembered target stays the pick only while the blow reaches it and it may still fall. A unit beyond reach
// never stays: a trial blow aimed at its cell fells it all the same (the trial does not ask the reach), but the blow
// cannot be aimed there, and struck at it from here it would land beyond the reach.
TEST_F(Choice, TheRememberedTargetStaysOnlyWhileInReach) {
    const auto [e, a, b, c] = three_in_reach();
    uint8_t* far = member(2, 0);
    ASSERT_EQ(btl_target_list.count, 3);
    const struct Case {
        const char* what;
        int32_t remembered;
        int64_t far_hp;
        int32_t picked;
    } cases[] = {
        {"nobody remembered: the first sure kill", -1, 100, unit_id(b)},
        {"in reach and may fall: it stays, though B is surer", unit_id(c), 100, unit_id(c)},
        {"in reach and sure to fall: it stays", unit_id(b), 100, unit_id(b)},
        {"in reach but keeps most of its HP: the first sure kill", a, 100, unit_id(b)},
        {"beyond reach and would fall: the first sure kill", unit_id(far), 24, unit_id(b)},
        {"beyond reach and would not fall: the first sure kill", unit_id(far), 100, unit_id(b)},
        {"an id no unit holds: the first sure kill", 9999, 100, unit_id(b)},
    };
    for (const Case& k : cases) {
        plat::wr_i64(far, CHR::OFF_HP, k.far_hp);
        plat::wr_i32(e, CHR::OFF_AI_TARGET, k.remembered);
        EXPECT_EQ(btl_ai_pick_target(), k.picked) << k.what;
    }

    // Why the unit beyond reach goes: with 24 HP its trial says it falls, yet it is no cell to aim at from here.
    plat::wr_i64(far, CHR::OFF_HP, 24);
    EXPECT_LT(btl_ai_rate_target(e, far), 2);
    EXPECT_FALSE(btl_targets_from_cell(e, btl_cell(2, 0)));
    EXPECT_TRUE(btl_targets_from_cell(e, btl_cell(10, 3)));
}

// A sweep struck at the hero from two cells off: aimed at his own cell it lands beyond him on the member behind, so
// the aim is the cell before him, whose sweep covers him.
TEST_F(Choice, TheAimCoversTheTargetNotWhoeverStandsBeyondIt) {
    action(kBlow).effect(1).area(kSweep).target_kind(3);
    uint8_t* e = enemy(6, 3);
    const int32_t hero = unit_id(member(4, 3));
    member(3, 3);
    acting(e);
    EXPECT_EQ(btl_ai_aim_covering(hero), btl_cell(5, 3));
}

// Beside the hero, the cell behind taken, a sweeping enemy finds the nearest cells its sweep strikes him from two
// steps off: with a movement of 2 it walks to one, with 1 to none (a walk cut short would strike nobody).
TEST_F(Choice, AStandToStrikeFromLiesWithinTheMovement) {
    action(kBlow).effect(1).area(kSweep).target_kind(3);
    for (const int64_t move : {1, 2}) {
        battle_world_clear();
        const int32_t hero = unit_id(member(5, 3));
        uint8_t* e = enemy(6, 3, move);
        enemy(7, 3);
        acting(e);
        int32_t target = -1;
        const int32_t stand = btl_ai_stand_to_strike(&target);
        if (move == 1) {
            EXPECT_EQ(stand, -1) << "no cell one step off strikes him";
            continue;
        }
        ASSERT_GE(stand, 0);
        EXPECT_EQ(target, hero);
        EXPECT_EQ(btl_dist_blocked[stand], 2);
        btl_strike_reach_lay(e);
        EXPECT_TRUE(btl_strike_covers(stand, btl_cell(5, 3)));
    }
}

TEST_F(Choice, TheHomeEdge) {
    // In column 2 with fewer than 20 defenders at the castle: held there, it stays.
    uint8_t* e = enemy(2, 3);
    member(12, 3);
    acting(e);
    EXPECT_EQ(btl_ai_target_cell(), -1);
    EXPECT_EQ(e[CHR::OFF_AI_HOLD], 1);
    // With 20 defenders it goes on toward column 2's nearest cell, the upper one.
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, 20);
    EXPECT_EQ(btl_ai_target_cell(), btl_cell(2, 2));
    EXPECT_EQ(e[CHR::OFF_AI_HOLD], 0);

    // A unit in columns 0..7 heads for the home edge, 3 cells of the way.
    battle_world_clear();
    e = enemy(7, 3);
    member(12, 3);
    acting(e);
    EXPECT_EQ(btl_ai_edge_target(e), btl_cell(4, 3));
    EXPECT_EQ(btl_ai_target_cell(), btl_cell(4, 3));
    EXPECT_EQ(plat::rd_i32(e, CHR::OFF_AI_TARGET), -1);
    // Not in a mission: the edge is no goal there.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    EXPECT_EQ(btl_ai_edge_target(e), -1);
    EXPECT_EQ(e[CHR::OFF_AI_HOLD], 0);

    // Heading for column 2 within its movement: held once it gets there.
    battle_world_clear();
    e = enemy(4, 3);
    member(12, 3);
    acting(e);
    EXPECT_EQ(btl_ai_edge_target(e), btl_cell(2, 3));
    EXPECT_EQ(e[CHR::OFF_AI_HOLD], 1);
}

TEST_F(Choice, TheFoesItHeadsFor) {
    // A decoy within 3 cells draws the blow ahead of everyone: the cell next to it on the way.
    uint8_t* e = enemy(12, 3);
    const int32_t decoy = unit_id(unguarded(BattleUnit(8).side(1).cell(9, 3).status(kStatusDecoy).make()));
    member(12, 0);
    acting(e);
    {
        RandomScript script;
        script.rnd({0, 0}); // the decoy of one, the cell of one
        EXPECT_EQ(btl_find_decoy(e), decoy);
        script.rnd({0});
        EXPECT_EQ(btl_ai_target_cell(), btl_cell(10, 3));
    }
    EXPECT_EQ(plat::rd_i32(e, CHR::OFF_AI_TARGET), decoy);

    // Without a decoy the two foes 3 cells off are equal: one is drawn; with any 0 neither counts.
    battle_world_clear();
    e = enemy(12, 3);
    const int32_t upper = unit_id(member(12, 0));
    const int32_t left = unit_id(member(9, 3));
    member(4, 3);
    acting(e);
    {
        RandomScript script;
        script.rnd({0, 1});
        EXPECT_EQ(btl_ai_move_target(e, 1), upper);
        EXPECT_EQ(btl_ai_move_target(e, 1), left);
        EXPECT_EQ(btl_ai_move_target(e, 0), -1);
        EXPECT_EQ(script.rnd_left(), 0u);
    }
    // A unit holding status 171 counts with any 0, however far.
    battle_world_clear();
    e = enemy(12, 3);
    member(12, 0);
    const int32_t drawing = unit_id(unguarded(BattleUnit(8).side(1).cell(4, 3).status(171).make()));
    acting(e);
    {
        RandomScript script;
        script.rnd({0, 0});
        EXPECT_EQ(btl_ai_target_cell(), btl_cell(9, 3));
    }
    EXPECT_EQ(plat::rd_i32(e, CHR::OFF_AI_TARGET), drawing);
    EXPECT_EQ(btl_ai_no_foe_ahead(e), 0);
    EXPECT_EQ(btl_ai_no_foe_ahead(enemy(3, 6)), 1);
}

TEST_F(Choice, ATargetInReachKeepsTheUnitWhereItStands) {
    uint8_t* e = enemy(10, 3, 3, 2);
    const int32_t weak = unit_id(member(9, 3));
    member(10, 1);
    plat::wr_i64(chr_get_by_id(weak), CHR::OFF_HP, 30);
    acting(e);
    EXPECT_EQ(btl_ai_weakest_target(), weak);
    EXPECT_EQ(btl_ai_target_cell(), -1);
    EXPECT_EQ(plat::rd_i32(e, CHR::OFF_AI_TARGET), weak);
    btl_target_list.count = 0;
    EXPECT_EQ(btl_ai_weakest_target(), -1);
}

// A skill that does not harm heads for no foe in particular: the reachable cell nearest one, the first of the ties
// (every coin says keep).
TEST_F(Choice, ASkillThatDoesNotHarmWalksTowardTheFoes) {
    action(84).effect(2).area(5).target_kind(3);
    uint8_t* e = enemy(12, 3);
    plat::wr_i32(e, CHR::OFF_SEL_SKILL, 84);
    member(6, 3);
    acting(e);
    ASSERT_EQ(btl_target_list.count, 0);
    RandomScript script;
    script.crt(std::vector<int>(40, 0));
    EXPECT_EQ(btl_ai_target_cell(), btl_cell(6, 2));
    EXPECT_EQ(plat::rd_i32(e, CHR::OFF_AI_TARGET), -1);
}

// Ten enemy decisions as the battle scene makes them: the cell to move to, a walk there, the target picked where
// the unit stands and its blow for real. One line for each, and the whole save block afterwards.
struct Decisions {
    std::string lines;
    std::vector<uint8_t> block;
};

class GoldenRun : public AiWorld {
protected:
    static int32_t cell_of(const uint8_t* u) { return btl_cell(btl_unit::col(u), btl_unit::row(u)); }
    static std::string decide(uint8_t* u) {
        acting(u);
        const int32_t from = cell_of(u);
        const int32_t goal = btl_ai_target_cell();
        int32_t target = btl_target_list.count > 0 ? btl_ai_pick_target() : -1;
        if (target < 0 && goal >= 0) {
            btl_act_goal = goal;
            btl_walk_start();
            for (int32_t f = 0; f < 200 && btl_walk_step() == 0; f++) {}
            acting(u);
            if (btl_target_list.count > 0) target = btl_ai_pick_target();
        }
        int64_t hp = -1;
        if (target >= 0) {
            const uint8_t* t = chr_get_by_id(target);
            btl_act_aim = cell_of(t);
            btl_exec_actor();
            btl_log_commit();
            btl_log_after();
            hp = btl_unit::hp(t);
            // A felled party unit leaves the map, as the battle scene takes it off.
            if (hp <= 0) chr_leave_map_ko(target);
        }
        char line[160];
        std::snprintf(line, sizeof line, "%d: %d -> %d at %d, strikes %d (hp %lld), remembers %d, hold %d\n",
                      unit_id(u), from, goal, cell_of(u), target, static_cast<long long>(hp),
                      plat::rd_i32(u, CHR::OFF_AI_TARGET), u[CHR::OFF_AI_HOLD]);
        return line;
    }
    Decisions run() {
        battle_world_clear();
        rnd_state = {};
        rnd_state.v = 0x1234;
        rnd_state.a = 0x0bad;
        crt_rand_state = 20240;
        rand_table_pos = 0; // the kept table is refilled from rnd_get at its first roll
        measured_fps = 60;
        for (auto [col, row] : {std::pair{6, 1}, {7, 3}, {6, 5}, {9, 4}}) member(col, row);
        uint8_t* enemies[] = {enemy(12, 1, 3, 1), enemy(12, 3, 2, 2), enemy(11, 5, 4, 1), enemy(15, 6, 3, 1),
                              enemy(10, 2, 2, 1)};
        Decisions r;
        for (int32_t round = 0; round < 2; round++)
            for (uint8_t* u : enemies) r.lines += decide(u);
        r.block.assign(game_para, game_para + SAVE::GAME_PARA_SIZE);
        measured_fps = 0;
        return r;
    }
};

TEST_F(GoldenRun, TenEnemyDecisionsWithSeededRandomSourcesRepeatByteForByte) {
    const Decisions first = run();
    const RND_STATE rnd_after = rnd_state;
    const uint32_t crt_after = crt_rand_state;
    const Decisions second = run();
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_TRUE(first.block == second.block) << "the save blocks differ";
    EXPECT_EQ(std::memcmp(&rnd_after, &rnd_state, sizeof rnd_state), 0);
    EXPECT_EQ(crt_after, crt_rand_state);
    // The decisions themselves: the enemies close in on the party, strike the unit at (9, 4) down, then turn to the
    // others.
    EXPECT_EQ(first.lines, "3072: 34 -> 31 at 31, strikes -1 (hp -1), remembers 256, hold 0\n"
                           "3073: 78 -> 99 at 99, strikes 259 (hp 76), remembers 259, hold 0\n"
                           "3074: 121 -> 98 at 98, strikes 259 (hp 52), remembers 259, hold 0\n"
                           "3075: 147 -> 123 at 123, strikes -1 (hp -1), remembers 259, hold 0\n"
                           "3076: 54 -> 75 at 75, strikes 259 (hp 28), remembers 259, hold 0\n"
                           "3072: 31 -> 29 at 29, strikes 256 (hp 76), remembers 256, hold 0\n"
                           "3073: 99 -> -1 at 99, strikes 259 (hp 4), remembers 259, hold 0\n"
                           "3074: 98 -> -1 at 98, strikes 259 (hp 0), remembers 259, hold 0\n"
                           "3075: 123 -> 120 at 120, strikes -1 (hp -1), remembers 258, hold 0\n"
                           "3076: 75 -> 74 at 74, strikes 257 (hp 76), remembers 257, hold 0\n");
}

} // namespace

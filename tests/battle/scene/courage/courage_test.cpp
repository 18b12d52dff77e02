// Courage: the price and the offer of each action by the castle's rooms, when an action may be bought, the points
// gained (progress, the cap, the maximum, the sealing aura), the turn's gain and the bonus turns, the counters of a
// defeat, the castle strike's power, and the window's boards dimmed while their action may not be bought.
#include <algorithm>
#include <vector>

#include "../turn/act_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "castle_rooms.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "drawn_quads.hpp"
#include "gfx/game.hpp"
#include "gfx/window_pool.hpp"

namespace courage_test {
namespace {

using turn_test::ActWorld;

class Courage : public ActWorld {
protected:
    void SetUp() override {
        ActWorld::SetUp();
        if (HasFatalFailure()) return;
        castle_rooms_set(1, 3); // a maximum of three points
    }
    void TearDown() override {
        yuki_win_close();
        ActWorld::TearDown();
    }
    static int32_t points() { return plat::rd_i32(sys_para, SP::OFF_COURAGE_POINTS); }
    static int32_t progress() { return plat::rd_i32(sys_para, SP::OFF_COURAGE_PROGRESS); }
    static void set_points(int32_t p, int32_t prog = 0) {
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, static_cast<uint32_t>(p));
        plat::wr_u32(sys_para, SP::OFF_COURAGE_PROGRESS, static_cast<uint32_t>(prog));
    }
    static std::vector<int32_t> each(int32_t (*f)(int32_t)) {
        std::vector<int32_t> out;
        for (int32_t id = 0; id < kYukiActions; id++) out.push_back(f(id));
        return out;
    }
};

TEST_F(Courage, PricesAndOffersByTheCastlesRooms) {
    const struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> rooms; // type, count
        std::vector<int32_t> costs, offered;
    } cases[] = {
        {"no rooms", {}, {0, 3, 3, 3, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5}, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"one of each",
         {{5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}},
         {0, 3, 3, 3, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5},
         {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"more rooms, lower prices; four advance rooms reach five columns",
         {{5, 2}, {6, 3}, {7, 4}, {8, 1}, {9, 5}},
         {0, 2, 1, 3, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (int32_t type : {5, 6, 7, 8, 9}) castle_rooms_set(type, 0);
        for (const auto& [type, n] : c.rooms) castle_rooms_set(type, n);
        EXPECT_EQ(each(yuki_action_cost), c.costs) << c.what;
        EXPECT_EQ(each(yuki_action_available), c.offered) << c.what;
    }
    EXPECT_EQ(yuki_action_cost(14), 0);
    EXPECT_EQ(yuki_action_available(-1), 0);
}

// Bought only with the points to pay, and by the field's situation: acting again, moving and the power charge not
// during a stage (but during a defence battle), the advances only on the home field while the courage step is due,
// the strikes only on the home field. An aura enemy of kind 691 seals them all.
TEST_F(Courage, WhenAnActionMayBeBought) {
    for (int32_t type : {5, 6, 7, 8, 9}) castle_rooms_set(type, 5);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 10);
    set_points(3);
    EXPECT_EQ(each(yuki_action_allowed), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0}));
    set_points(0);
    EXPECT_EQ(each(yuki_action_allowed), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    set_points(5);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    EXPECT_EQ(each(yuki_action_allowed), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    EXPECT_EQ(each(yuki_action_allowed), (std::vector<int32_t>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 0);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 100); // no courage step at the hundredth level
    EXPECT_EQ(yuki_action_allowed(kYukiAdvance1), 0);
    EXPECT_EQ(yuki_action_allowed(kYukiStrike1), 1);
    unit_at(12, 3, 2, 691);
    EXPECT_EQ(each(yuki_action_allowed), std::vector<int32_t>(kYukiActions, 0)) << "the sealing aura";
}

// Progress makes a point at 10,000 up to the maximum, and stops at 10,000; no room of type 1, no point; an aura
// enemy of kind 692 stops all income. An action of a party unit brings 250, a stage unit's nothing.
TEST_F(Courage, PointsFromProgress) {
    set_points(0, 9900);
    yuki_gain(250);
    EXPECT_EQ(points(), 1);
    EXPECT_EQ(progress(), 150);
    set_points(3, 9900);
    yuki_gain(500);
    EXPECT_EQ(points(), 3) << "at the maximum";
    EXPECT_EQ(progress(), 10000) << "the progress waits, full";
    yuki_gain(500);
    EXPECT_EQ(progress(), 10000);
    castle_rooms_set(1, 0);
    set_points(0, 9999);
    yuki_gain(1);
    EXPECT_EQ(points(), 0) << "no maximum, no point";
    castle_rooms_set(1, 3);
    set_points(0, 0);
    uint8_t* party = unit_at(3, 3);
    uint8_t* enemy = unit_at(12, 3, 2, 30);
    yuki_action_gain(party);
    yuki_action_gain(enemy);
    EXPECT_EQ(progress(), 250);
    unit_at(12, 4, 2, 692);
    yuki_gain(10000);
    yuki_action_gain(party);
    EXPECT_EQ(progress(), 250) << "the aura stops the income";
    EXPECT_EQ(points(), 0);
}

// A new turn brings a point a room of type 2 (none during a stage), and the progress's point with it; the power
// charge's three turns count down on the home field and in a defence battle, and count as over during a stage.
TEST_F(Courage, TheTurnsGainAndTheBonusTurns) {
    castle_rooms_set(1, 5);
    castle_rooms_set(2, 2);
    set_points(1, 10000);
    yuki_turn_gain();
    EXPECT_EQ(points(), 4);
    EXPECT_EQ(progress(), 0);
    yuki_turn_gain();
    EXPECT_EQ(points(), 5) << "never past the maximum";
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    set_points(1);
    yuki_turn_gain();
    EXPECT_EQ(points(), 1) << "no rooms' gain during a stage";

    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    bonus_turn_start();
    EXPECT_EQ(bonus_turn_active(), 1);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    EXPECT_EQ(bonus_turn_active(), 0) << "a stage's battles are not doubled";
    yuki_turn_gain();
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_BONUS_TURNS), 3u) << "and its turns do not count";
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    EXPECT_EQ(bonus_turn_active(), 1);
    for (int turn = 0; turn < 3; turn++) yuki_turn_gain();
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_BONUS_TURNS), 0u);
    EXPECT_EQ(bonus_turn_active(), 0);
}

// A stage enemy's defeat counts for its killer and the game, by its kind's class (the sixteen the counters hold),
// for the boss mark and the special kinds, for the trial and the stage's goal, and brings 500 progress. A unit not
// made for the stage counts only as a stage defeat.
TEST_F(Courage, TheCountersOfADefeat) {
    md.kind_of(30, "テキ").cls(3);
    md.kind_of(31, "テキ").cls(200);
    md.kind_of(242, "トクベツ").cls(3);
    ASSERT_TRUE(md.bind());
    uint8_t* killer = unit_at(3, 3);
    uint8_t* plain = unit_at(12, 3, 2, 30);
    uint8_t* odd = unit_at(12, 4, 2, 31);
    uint8_t* special = unit_at(12, 5, 2, 242);
    plat::wr_u32(special, CHR::OFF_STAGE_MARKER, 5);
    btl_enemy_defeated_stats(killer, plain);
    // A class past the sixteen counters is counted by no class: of the game's block and the killer's record only the
    // counts of every defeat (and the courage they bring) change, wherever a counter of class 200 would lie.
    const std::vector<uint8_t> game(sys_para, sys_para + SP::SIZE), own(killer, killer + CHR::SIZE);
    btl_enemy_defeated_stats(killer, odd);
    struct Field {
        uint32_t off, width;
    };
    const auto changed_outside = [](const std::vector<uint8_t>& before, const uint8_t* now, std::vector<Field> fields) {
        std::vector<uint32_t> outside;
        for (uint32_t i = 0; i < before.size(); i++) {
            const auto in = [i](const Field& f) { return i >= f.off && i < f.off + f.width; };
            if (before[i] != now[i] && std::none_of(fields.begin(), fields.end(), in)) outside.push_back(i);
        }
        return outside;
    };
    EXPECT_EQ(changed_outside(game, sys_para,
                              {{SP::OFF_COUNT_DEFEATS, 4},
                               {SP::OFF_GOAL_DEFEATS, 4},
                               {SP::OFF_STAT_DEFEATS, 8},
                               {SP::OFF_COURAGE_PROGRESS, 8}}),
              std::vector<uint32_t>{});
    EXPECT_EQ(changed_outside(own, killer, {{CHR::OFF_ENEMIES_DEFEATED, 8}}), std::vector<uint32_t>{});
    btl_enemy_defeated_stats(nullptr, special);
    EXPECT_EQ(plat::rd_i64(killer, CHR::OFF_CLASS_DEFEATS + 8 * 3), 1);
    EXPECT_EQ(plat::rd_i64(killer, CHR::OFF_ENEMIES_DEFEATED), 2);
    EXPECT_EQ(plat::rd_i64(killer, CHR::OFF_MARKED_DEFEATS), 0);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_CLASS_DEFEATS + 8 * 3), 2);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_DEFEATS), 3);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_SPECIAL_DEFEATS), 1);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_COUNT_DEFEATS), 3u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_GOAL_DEFEATS), 3u);
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(progress(), 1500);
    uint8_t* marked_killer = unit_at(4, 3);
    btl_enemy_defeated_stats(marked_killer, special);
    EXPECT_EQ(plat::rd_i64(marked_killer, CHR::OFF_MARKED_DEFEATS), 1);
    EXPECT_EQ(plat::rd_i64(marked_killer, CHR::OFF_SPECIAL_DEFEATS), 1);

    uint8_t* guest = unit_at(5, 3);
    btl_enemy_defeated_stats(killer, guest);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_KO_STAGE), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_DEFEATS), 4) << "unchanged by a unit not of the stage";
}

// The castle strike's power: the gunners' levels and three times the adventure level, never past the 64-bit range.
TEST_F(Courage, TheCastleStrikesPower) {
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 40);
    EXPECT_EQ(btl_room_bonus_value(), 120);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, INT64_MAX / 2);
    EXPECT_EQ(btl_room_bonus_value(), INT64_MAX);
}

// The window's fourteen boards are dimmed while their action may not be bought: all of them beside the sealing aura.
TEST_F(Courage, TheWindowDimsWhatMayNotBeBought) {
    mount_demo();
    for (int32_t type : {5, 6, 7, 8, 9}) castle_rooms_set(type, 1);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 10);
    set_points(1);
    yuki_win_open();
    ASSERT_NE(yuki_waku, nullptr);
    ASSERT_EQ(yuki_waku->hit->count, kYukiActions);
    auto boards = [] {
        nd()->clear_draws();
        yuki_win_draw(yuki_waku->surface, yuki_waku);
        std::vector<uint32_t> colours;
        for (const Drawn& d : drawn_quads(nd()->draws()))
            if (d.w == 256 && d.h == 96) colours.push_back(d.colour);
        return colours;
    };
    std::vector<uint32_t> want(kYukiActions, 0xFF808080);
    for (int32_t id : {0, 4, 9}) want[id] = 0xFFFFFFFF; // closing, one column, one row: one point each
    EXPECT_EQ(boards(), want);
    unit_at(12, 3, 2, 691);
    std::vector<uint32_t> sealed(kYukiActions, 0xFF808080);
    EXPECT_EQ(boards(), sealed);
}

} // namespace
} // namespace courage_test

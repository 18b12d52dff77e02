// The party's advance as a player starts it from the command bar, and the end of the day: the level, the strip's
// first column, the enemies and the courage after a column; the castle trampling its third column; the quarter
// markers that stop a longer advance and start the encounters and the chapter boss; the day's end and its cost.
#include <vector>

#include "battle/scene/turn/btl_player.hpp"
#include "data/units/chr_records.hpp"
#include "flow_world.hpp"
#include "quest/encounter.hpp"
#include "quest/screens/map_draw.hpp"

namespace flow_test {
namespace {

constexpr int32_t kComAdvance = 7;

class Walk : public FlowWorld {
protected:
    // The field entered at the level with courage to spend; the enemies of the strip gone.
    void field_at(int64_t lvl, uint32_t courage) {
        new_field();
        set_i64(SP::OFF_ADVENTURE_LEVEL, lvl);
        set_u32(SP::OFF_COURAGE_POINTS, courage);
        // The companions the walk meets by themselves have joined already.
        for (int32_t kind : {35, 11, 51, 217, 231, 219}) UnitSpec(kind).make();
        hero_at(4, 3);
    }
    // The advance of n columns, as the courage window starts it.
    void advance(int32_t n) {
        btl_advance_count = n;
        btl_phase = kPhaseWalkPrep;
        ASSERT_TRUE(run_to_rest());
    }
};

// One column from the command bar: the level and the first visible column move on by one, the enemies one column
// left, and one point of courage is spent.
TEST_F(Walk, OneColumnFromTheCommandBar) {
    field_at(10, 2);
    uint8_t* e = enemy_at(8, 2);
    enter_field();
    ASSERT_EQ(first_column(), 1u) << "laid at level 1";
    const int64_t highest = i64(SP::OFF_HIGHEST_LEVEL);
    press_command(kComAdvance);
    ASSERT_TRUE(run_to_rest());
    EXPECT_EQ(phases, (std::vector<int32_t>{kPhasePlayer, kPhaseWalkPrep, kPhaseWalk})) << "and the player's again";
    EXPECT_EQ(level(), 11);
    EXPECT_EQ(i64(SP::OFF_HIGHEST_LEVEL), std::max<int64_t>(highest, 11));
    EXPECT_EQ(first_column(), 11u);
    EXPECT_EQ(col_of(e), 7);
    EXPECT_EQ(u32(SP::OFF_COURAGE_POINTS), 1u);
    EXPECT_EQ(btl_map_ofs_x, 0);
    for (TEX_DATA* t : map_asi_mov_tex) EXPECT_EQ(t, nullptr) << "the footsteps given back";
    EXPECT_EQ(plat::rd_u32(hero_unit_get(), CHR::OFF_TRIP_ADVANCES), 1u);
}

// The castle's third column is trampled before it moves: the unit there falls and leaves the field.
TEST_F(Walk, TheThirdColumnIsTrampled) {
    field_at(10, 2);
    uint8_t* e = enemy_at(2, 5);
    const int32_t id = unit_id(e);
    enter_field();
    const int64_t trampled = i64(SP::OFF_STAT_CASTLE_TRAMPLES);
    advance(1);
    EXPECT_EQ(i64(SP::OFF_STAT_CASTLE_TRAMPLES), trampled + 1);
    EXPECT_TRUE(chr_get(id) == nullptr || btl_unit::state(e) != CHR::STATE_STANDING) << "gone from the field";
    EXPECT_EQ(level(), 11);
}

// A longer advance walks column after column while courage lasts, and stops at a quarter marker of the hundred;
// the marker starts its special encounter.
TEST_F(Walk, SeveralColumnsStopAtAQuarterMarker) {
    const struct {
        int64_t from;
        int32_t columns;
        uint32_t courage;
        int64_t to;
        int32_t encounter;
    } cases[] = {
        {10, 3, 5, 13, 0}, // as many as asked
        {10, 3, 2, 12, 0}, // courage runs out
        {23, 5, 5, 25, 1}, // the marker at 25
        {48, 5, 5, 50, 2}, {73, 5, 5, 75, 3},
    };
    for (const auto& c : cases) {
        main_term();
        field_at(c.from, c.courage);
        enter_field();
        advance(c.columns);
        EXPECT_EQ(level(), c.to) << c.from;
        EXPECT_EQ(encounter_kind(), c.encounter) << c.from;
        EXPECT_EQ(u32(SP::OFF_COURAGE_POINTS), c.courage - static_cast<uint32_t>(c.to - c.from)) << c.from;
    }
}

// Reaching a level of the hundreds brings the chapter boss: spawned, its room cleared, seen.
TEST_F(Walk, TheHundredthLevelBringsTheChapterBoss) {
    md.kind_of(1197, "ボス").cls(3).rank(8);
    field_at(99, 1);
    enter_field();
    advance(1);
    EXPECT_EQ(level(), 100);
    EXPECT_EQ(encounter_kind(), 4);
    EXPECT_EQ(u32(SP::OFF_ENCOUNTER_BOSS_STATE), 2u) << "seen";
    EXPECT_NE(chr_get(static_cast<int32_t>(u32(SP::OFF_ENCOUNTER_BOSS_ID))), nullptr);
}

// Reaching level 3 the first of the walk's companions comes, the merchant: the walk fades out, her joining event
// plays (the demo's event adds her to the party) and the walk ends with the field faded in again.
TEST_F(Walk, ACompanionJoinsOnTheWalk) {
    md.kind_of(35, "しょうにん").cls(10).rank(2).curve({30, 10}).base({46, 6});
    new_field();
    set_i64(SP::OFF_ADVENTURE_LEVEL, 2);
    set_u32(SP::OFF_COURAGE_POINTS, 1);
    hero_at(4, 3);
    enter_field();
    btl_advance_count = 1;
    btl_phase = kPhaseWalkPrep;
    std::vector<int32_t> events;
    for (int i = 0; i < 3000 && !resting(); i++) {
        if (ingame_state != kInGameMain && (events.empty() || events.back() != event_queue.ids[0]))
            events.push_back(event_queue.ids[0]);
        frame(ingame_state != kInGameMain && i % 8 == 0 ? KEY_ENTER : 0); // her lines read
    }
    ASSERT_TRUE(resting());
    EXPECT_EQ(level(), 3);
    EXPECT_EQ(events, std::vector<int32_t>{357});
    EXPECT_TRUE(chr_kind_is_hired(35));
    EXPECT_EQ(kind_pool_count(35), 1);
}

// The day's end waits for a confirm, then clears and fills the field again and charges its price.
TEST_F(Walk, TheDaysEnd) {
    field_at(3, 0);
    set_i64(SP::OFF_RATED_POINTS, -1);
    enter_field();
    btl_phase = kPhaseDayEnd;
    for (int i = 0; i < 5; i++) frame();
    EXPECT_EQ(btl_phase, kPhaseDayEnd) << "waits for the player";
    confirm();
    ASSERT_TRUE(run_to_rest());
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(i64(SP::OFF_RATED_POINTS), 0) << "-1 halved toward zero";
    EXPECT_EQ(i64(SP::OFF_DAYS_PASSED), 1);
    EXPECT_GT(enemies_here(), 0) << "columns 15 down to 7 filled again";
    EXPECT_EQ(plat::rd_i64(hero_unit_get(), CHR::OFF_HP), plat::rd_i64(hero_unit_get(), CHR::OFF_FINAL));

    const struct { int64_t from, to; } levels[] = {{6, 1}, {7, 2}, {1, 1}, {0, 1}, {120, 115}};
    for (const auto& l : levels) {
        set_i64(SP::OFF_ADVENTURE_LEVEL, l.from);
        btl_day_end();
        EXPECT_EQ(level(), l.to) << l.from;
    }
}

} // namespace
} // namespace flow_test

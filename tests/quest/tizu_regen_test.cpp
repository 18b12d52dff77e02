// Regeneration: the difficulty, the three clocks, the battle hooks and the repair after loading.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/clock.hpp"
#include "fake_clock.hpp"
#include "quest/tizu_fixup.hpp"
#include "quest/tizu_regen.hpp"
#include "shell/common/sys_save.hpp"
#include "tizu_world.hpp"

namespace {

using namespace tizu_test;

constexpr uint64_t kMinute = 600'000'000ull; // file-time units
constexpr uint64_t kNoon = 133'000'000'000'000'000ull;

// Time stands still here until a test calls stamp_at(), so the minute clock, the turns and the
// advances can each be moved on alone.
class TizuRegen : public World {
protected:
    void SetUp() override {
        World::SetUp();
        stamp_at(kNoon, kNoon);
    }
    // The stamp taken at that local time, with the latest time seen.
    void stamp_at(uint64_t stamp, uint64_t latest) {
        // The fake clock is set before the stamp is taken from it. The latest time is written
        // last, so the value asked for stands whatever the stamping does to that field; above the
        // stamp, it plays a clock set back.
        clock.set_local_filetime(stamp);
        clock_stamp_now();
        plat::wr_u64(sys_save, OFF_SYS_SAVE_LATEST_TIME, latest);
    }
    void stamp_at(uint64_t stamp) { stamp_at(stamp, stamp); }
    // A regenerating map of length d minutes.
    FakeClock clock;
    uint8_t* regenerating(int32_t d) {
        uint8_t* r = blank_map();
        tizu_regen_start(r);
        // Written after the start call, so that it replaces whatever length that call chose for
        // the map.
        plat::wr_i32(r, TIZU::OFF_LENGTH, d);
        return r;
    }
};

struct DifficultyCase {
    int64_t plus;
    uint8_t ranks[5];
    int32_t kind, stars, prefix, minutes;
};

TEST_F(TizuRegen, Difficulty) {
    // The minutes build up in steps: 30, 5 for each plus point, the mean of the set ranks without
    // its fraction, and 60 for a demon-king map, at most 600. One star then adds a quarter and two
    // stars a half, again up to 600. Some prefixes add a fixed time on top, outside that limit.
    // Plus 200 gives 1,030, cut to 600, and prefix 30 adds 600 more. Ranks 1 and 2 have the mean
    // 1.5, counted as 1, hence 31.
    const DifficultyCase cases[] = {
        {0, {}, 0, 0, 1, 30},
        {0, {4, 8, 0, 0, 0}, 0, 0, 1, 36},         // the mean of the ranks that are set
        {0, {}, 1, 1, 1, 112},                     // (30 + 60) x 125 %
        {10, {}, 0, 2, 28, 480},                   // 80 x 150 % + 360
        {200, {}, 0, 0, 30, 1200},                 // 600 at most, then the nest of the fourth metal
        {100, {15, 15, 15, 15, 15}, 1, 3, 1, 600}, // 600 at most after the stars as well
        {99'999'999, {}, 0, 3, 23, 900},
        {0, {1, 0, 0, 0, 2}, 0, 0, 31, 31 + 180},
    };
    for (const DifficultyCase& c : cases) {
        uint8_t* r = blank_map(c.kind, c.stars);
        plat::wr_i64(r, TIZU::OFF_PLUS, c.plus);
        for (uint32_t k = 0; k < 5; k++) r[TIZU::class_rank(k)] = c.ranks[k];
        r[TIZU::OFF_PREFIX] = static_cast<uint8_t>(c.prefix);
        EXPECT_EQ(tizu_difficulty(r), c.minutes) << c.plus << " " << c.prefix;
    }
}

// Three clocks run side by side, and the first to finish ends the regeneration. A turn stands for
// 5 minutes and an advance for 60. Each part makes a fresh map, so the ticks spent on the one
// before do not count for it.
TEST_F(TizuRegen, SixHundredMinutesEndAfterHundredTwentyTurnsOrTenAdvances) {
    const int32_t id = id_of(regenerating(600));
    EXPECT_EQ(tizu_regen_minutes(id), 600);
    EXPECT_EQ(tizu_regen_turns(id), 120);
    EXPECT_EQ(tizu_regen_advances(id), 10);
    for (int i = 0; i < 119; i++) tizu_tick_turn();
    EXPECT_FALSE(tizu_is_regenerated(id));
    EXPECT_EQ(tizu_regen_turns_left(id), 1);
    EXPECT_EQ(tizu_regen_minutes_left(id), 600); // no real time passed
    tizu_tick_turn();
    EXPECT_TRUE(tizu_is_regenerated(id));

    const int32_t by_advance = id_of(regenerating(600));
    for (int i = 0; i < 9; i++) tizu_tick_advance();
    EXPECT_FALSE(tizu_is_regenerated(by_advance));
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1); // advances of a mission do not count
    tizu_tick_advance();
    EXPECT_FALSE(tizu_is_regenerated(by_advance));
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    tizu_tick_advance();
    EXPECT_TRUE(tizu_is_regenerated(by_advance));

    const int32_t by_clock = id_of(regenerating(30));
    EXPECT_EQ(tizu_regen_turns(by_clock), 6);
    // Half an advance counts as a whole one: 30 / 60 gives 1, not 0.
    EXPECT_EQ(tizu_regen_advances(by_clock), 1);
    stamp_at(kNoon + 29 * kMinute + kMinute / 2);
    EXPECT_EQ(tizu_regen_minutes_left(by_clock), 1);
    stamp_at(kNoon + 30 * kMinute);
    EXPECT_TRUE(tizu_is_regenerated(by_clock));
}

// The clocks as a damaged slot may hold them: a length and counts at the ends of the 32-bit range still give turns
// and advances of that length, and what is left lies between none and all of them.
TEST_F(TizuRegen, ClocksOfADamagedMapStayWithinTheirCounts) {
    // A part of a turn counts as a whole one: 2,147,483,647 / 5 is 429,496,729.4 and gives
    // 429,496,730. With INT32_MIN turns gone the plain difference is 2,576,980,378, more than a
    // signed 32-bit value holds, and the answer stays at all of the turns. In the last row the
    // count itself is negative, so none are left although the difference is above zero.
    const struct {
        int32_t length, turns_gone, advances_gone;
        int32_t turns, advances, turns_left, advances_left;
    } cases[] = {
        {600, 119, 9, 120, 10, 1, 1},
        {INT32_MAX, INT32_MIN, INT32_MIN, 429'496'730, 35'791'395, 429'496'730, 35'791'395},
        {INT32_MAX, INT32_MAX, INT32_MAX, 429'496'730, 35'791'395, 0, 0},
        {INT32_MIN, INT32_MIN, INT32_MIN, -429'496'728, -35'791'393, 0, 0},
    };
    for (const auto& c : cases) {
        uint8_t* r = regenerating(c.length);
        plat::wr_i32(r, TIZU::OFF_TURNS, c.turns_gone);
        plat::wr_i32(r, TIZU::OFF_ADVANCES, c.advances_gone);
        const int32_t id = id_of(r);
        EXPECT_EQ(tizu_regen_turns(id), c.turns) << c.length;
        EXPECT_EQ(tizu_regen_advances(id), c.advances) << c.length;
        EXPECT_EQ(tizu_regen_turns_left(id), c.turns_left) << c.length << " less " << c.turns_gone;
        EXPECT_EQ(tizu_regen_advances_left(id), c.advances_left) << c.length << " less " << c.advances_gone;
    }
}

TEST_F(TizuRegen, ClockSetBack) {
    const int32_t id = id_of(regenerating(600));
    // An hour or more below the latest time seen stops the minute clock.
    stamp_at(kNoon + 10 * kMinute, kNoon + 80 * kMinute);
    // The stamp is 70 minutes below the latest time, so the length reads 999 in place of 600. The
    // 10 minutes since the start still come off: 999 - 10 = 989.
    EXPECT_EQ(tizu_regen_minutes(id), 999);
    EXPECT_EQ(tizu_regen_minutes_left(id), 989);
    EXPECT_EQ(tizu_regen_turns(id), 120); // the other clocks go on
    // Before the map's clock start.
    stamp_at(kNoon - kMinute);
    EXPECT_EQ(tizu_regen_minutes_left(id), 999);
    // A year at most counts.
    stamp_at(kNoon + 200 * 525'600 * kMinute);
    EXPECT_EQ(tizu_regen_minutes_left(id), 0);
}

TEST_F(TizuRegen, CollectEndsEveryRegenerationThatIsOver) {
    const int32_t done = id_of(regenerating(30));
    const int32_t running = id_of(regenerating(600));
    const int32_t idle = id_of(blank_map());
    // Six turns are all that 30 minutes need, but only 6 of the 120 for 600 minutes, so one map is
    // due. The idle map must not be taken for a finished one.
    for (int i = 0; i < 6; i++) tizu_tick_turn();
    EXPECT_EQ(tizu_count_regenerated(), 1);
    tizu_collect_regenerated();
    const uint8_t* r = tizu_find(done);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_STATUS), TIZU::ST_IDLE);
    EXPECT_EQ(plat::rd_u64(r, TIZU::OFF_CLOCK_START), 0u);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_LENGTH), 0);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_TURNS), 0);
    EXPECT_TRUE(r[TIZU::OFF_STATE] & TIZU::S_REGENERATED);
    EXPECT_EQ(plat::rd_i32(tizu_find(running), TIZU::OFF_STATUS), TIZU::ST_REGEN);
    EXPECT_EQ(plat::rd_i32(tizu_find(idle), TIZU::OFF_STATUS), TIZU::ST_IDLE);
    EXPECT_EQ(tizu_count_regenerated(), 0);
}

TEST_F(TizuRegen, BattleClearAndEnd) {
    uint8_t* unit = unit_make(300);
    plat::wr_u16(unit, CHR::OFF_KO_MARK, 1);
    uint8_t* r = blank_map(0, 2);
    plat::wr_i32(r, TIZU::OFF_PARTY, 300);
    plat::wr_i32(r, TIZU::OFF_PARTY + 4, 301); // not a unit any more
    plat::wr_i32(r, TIZU::OFF_CLEARS, 9999);
    r[TIZU::OFF_STATE] |= TIZU::S_REGENERATED;
    const int32_t id = id_of(r);
    tizu_battle_clear(id);
    EXPECT_TRUE(r[TIZU::OFF_FLAGS] & TIZU::F_CLEARED_BATTLE);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_CLEARS), 9999);
    // The clear starts the next regeneration at once, from the current stamp. Its length is 30
    // minutes and half as much again for two stars, and the mark of the previous regeneration
    // goes.
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_STATUS), TIZU::ST_REGEN);
    EXPECT_EQ(plat::rd_u64(r, TIZU::OFF_CLOCK_START), kNoon);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_LENGTH), 45);
    EXPECT_FALSE(r[TIZU::OFF_STATE] & TIZU::S_REGENERATED);
    for (uint32_t off :
         {SP::OFF_STAT_TIZU_BATTLES, SP::OFF_STAT_TIZU_WINS, SP::OFF_STAT_TIZU_CLEARS, SP::OFF_STAT_TIZU_BY_STARS + 16})
        EXPECT_EQ(plat::rd_i64(sys_para, off), 1) << off;
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_TRIAL_COUNTER), 1);
    EXPECT_EQ(plat::rd_i64(unit, CHR::OFF_TIZU_BATTLES), 1);
    EXPECT_EQ(plat::rd_i64(unit, CHR::OFF_TIZU_WINS), 1);
    EXPECT_EQ(plat::rd_u16(unit, CHR::OFF_KO_MARK), 0);

    uint8_t* maou = blank_map(1, 0);
    maou[TIZU::OFF_PREFIX] = 34;
    plat::wr_i32(maou, TIZU::OFF_PARTY, 300);
    tizu_battle_clear(id_of(maou));
    EXPECT_EQ(plat::rd_i64(maou, TIZU::OFF_PLUS), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_MAOU34_CLEARS), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_MAOU_CLEARS), 1);
    EXPECT_EQ(plat::rd_i64(unit, CHR::OFF_MAOU_WINS), 1);

    // A battle lost: the counter of the other kind, and no win.
    tizu_battle_end(id);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_MAOU_BATTLES), 2);
    EXPECT_EQ(plat::rd_i64(unit, CHR::OFF_TIZU_BATTLES), 2);
    EXPECT_EQ(plat::rd_i64(unit, CHR::OFF_TIZU_WINS), 1);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_CLEARS), 9999);
}

// One call repairs every map in place, and each of the four shows one rule: foreign kinds leave a
// metal map, a metal map left with none is refilled, a demon-king map without a boss gets one, and
// a plain map stays as it was.
TEST_F(TizuRegen, RepairAfterLoading) {
    uint8_t* metal = blank_map();
    metal[TIZU::OFF_PREFIX] = 23;
    plat::wr_u16(metal, TIZU::OFF_STAGE, 3);
    const uint16_t enemies[8] = {700, 987, 701, 0, 1153, 702, 0, 0};
    for (uint32_t i = 0; i < 8; i++) plat::wr_u16(metal, TIZU::enemy(i), enemies[i]);
    plat::wr_u16(metal, TIZU::special(0), 1160);
    uint8_t* bare = blank_map();
    bare[TIZU::OFF_PREFIX] = 23;
    bare[TIZU::OFF_MIDDLE] = 9;
    plat::wr_u16(bare, TIZU::enemy(2), 700);
    uint8_t* maou = blank_map(1);
    maou[TIZU::OFF_PREFIX] = 39;
    uint8_t* plain = blank_map();
    plat::wr_u16(plain, TIZU::enemy(0), 700);

    tizu_fixup_all();
    // Foreign kinds become 0 where they stand and the others do not move up, so 987 stays in slot
    // 1 and 1153 in slot 4.
    const uint16_t kept[8] = {0, 987, 0, 0, 1153, 0, 0, 0};
    for (uint32_t i = 0; i < 8; i++) EXPECT_EQ(plat::rd_u16(metal, TIZU::enemy(i)), kept[i]);
    EXPECT_EQ(plat::rd_u16(metal, TIZU::special(0)), 1105);
    EXPECT_GE(metal[TIZU::OFF_MIDDLE], 1);
    EXPECT_LE(metal[TIZU::OFF_MIDDLE], 5);
    EXPECT_EQ(metal[TIZU::OFF_TERRAIN] / 10, 4); // stage 3 shows map 4
    // Kind 700 does not belong here, and without it no enemy is left, so three metal kinds fill
    // the slots from the first.
    const uint16_t refilled[3] = {902, 987, 1105};
    for (uint32_t i = 0; i < 3; i++) EXPECT_EQ(plat::rd_u16(bare, TIZU::enemy(i)), refilled[i]);
    EXPECT_EQ(bare[TIZU::OFF_MIDDLE], 9);
    EXPECT_EQ(plat::rd_u16(maou, TIZU::special(0)), 1146);
    EXPECT_EQ(plat::rd_u16(plain, TIZU::enemy(0)), 700);
}

} // namespace

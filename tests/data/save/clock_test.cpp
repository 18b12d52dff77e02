// Clock stamps in local file time, the latest time seen and a clock set back; the random table the save keeps.
#include <set>

#include "data/clock.hpp"
#include "data/game_rand.hpp"
#include "random_script.hpp"
#include "save_world.hpp"

namespace {

using namespace save_test;

class Clock : public SaveWorld {
protected:
    static constexpr int64_t kMinuteNs = 60'000'000'000;
    static constexpr uint64_t kMinute = 600'000'000; // file-time units
    void at_unix(int64_t seconds) {
        clock.now_ns = 0;
        clock.wall_origin_ns = seconds * 1'000'000'000;
    }
    static uint64_t latest_sys() { return plat::rd_u64(sys_save, OFF_SYS_SAVE_LATEST_TIME); }
    static uint64_t latest_game() { return plat::rd_u64(sys_para, SP::OFF_LATEST_TIME); }
};

// The stamp is the local time as a file time: 100 ns units since 1601-01-01 (the tests run at UTC+9).
TEST_F(Clock, TheStampIsTheLocalFileTime) {
    const struct {
        int64_t unix_ns;
        uint64_t stamp;
    } instants[] = {
        {0, 116'445'060'000'000'000},                         // 1970-01-01 09:00 local
        {946'684'800'000'000'000, 125'911'908'000'000'000},   // 2000-01-01 09:00
        {1'767'225'600'123'456'700, 134'117'316'001'234'567}, // 2026-01-01 09:00:00.1234567
        {4'102'444'800'000'000'000, 157'469'508'000'000'000}, // 2100-01-01 09:00
    };
    for (const auto& i : instants) {
        clock.now_ns = 0;
        clock.wall_origin_ns = i.unix_ns;
        clock_stamp_now();
        EXPECT_EQ(clock_stamp_get(), i.stamp) << i.unix_ns;
    }
}

TEST_F(Clock, AClockSetBackAnHourOrMoreIsCaughtAndFiftyNineMinutesAreKept) {
    new_game(1);
    at_unix(1'767'225'600);
    clock_latest_update();
    const uint64_t latest = 134'117'316'000'000'000;
    EXPECT_EQ(latest_sys(), latest);
    EXPECT_EQ(latest_game(), latest);
    EXPECT_TRUE(folder.exists("QX_SYS.SAV")); // the system file keeps it

    clock.now_ns = -59 * kMinuteNs;
    clock_latest_update(); // set back: the latest time stays
    EXPECT_EQ(latest_sys(), latest);
    clock_stamp_now();
    EXPECT_EQ(clock_stamp_get(), latest - 59 * kMinute);
    EXPECT_EQ(clock_stamp_checked(), latest - 59 * kMinute);
    clock.now_ns = -60 * kMinuteNs;
    clock_stamp_now();
    EXPECT_EQ(clock_stamp_get(), latest - 60 * kMinute);
    EXPECT_EQ(clock_stamp_checked(), latest);
    clock.now_ns = 5 * kMinuteNs; // ahead of the latest time: the stamp as it is
    clock_stamp_now();
    EXPECT_EQ(clock_stamp_checked(), latest + 5 * kMinute);
    plat::wr_u64(sys_save, OFF_SYS_SAVE_LATEST_TIME, 0); // nothing seen yet
    clock.now_ns = -600 * kMinuteNs;
    clock_stamp_now();
    EXPECT_EQ(clock_stamp_checked(), latest - 600 * kMinute);
}

// A game saved on a clock ahead of this one brings its latest time into the system file; the system file's later
// time goes into the game.
TEST_F(Clock, TheLatestTimeIsSharedBetweenTheSystemFileAndTheGame) {
    new_game(1);
    at_unix(1'767'225'600);
    const uint64_t now = 134'117'316'000'000'000;
    plat::wr_u64(sys_para, SP::OFF_LATEST_TIME, now + 90 * kMinute);
    clock_latest_update();
    EXPECT_EQ(latest_sys(), now + 90 * kMinute);
    EXPECT_EQ(latest_game(), now + 90 * kMinute);
    EXPECT_TRUE(folder.exists("QX_SYS.SAV"));

    plat::wr_u64(sys_para, SP::OFF_LATEST_TIME, 0);
    clock_latest_update();
    EXPECT_EQ(latest_game(), now + 90 * kMinute);
    save_unbind(); // without a game only the system file
    clock.now_ns = 120 * kMinuteNs;
    clock_latest_update();
    EXPECT_EQ(latest_sys(), now + 120 * kMinute);
}

TEST_F(Clock, TheKeptRandomTableGivesAHundredValuesThenRefills) {
    new_game(1);
    RandomScript random;
    random.rnd({1234, 77});
    std::vector<int32_t> values;
    for (int i = 0; i < 50; i++) values.push_back(game_rand_next());
    // The table and its place are part of the save: a loaded game goes on with the same values.
    save_slot_write();
    for (int i = 0; i < 5; i++) values.push_back(game_rand_next());
    ASSERT_EQ(save_slot_load(), kSaveReadOk);
    for (int i = 50; i < 55; i++) EXPECT_EQ(game_rand_next(), values[static_cast<size_t>(i)]);
    for (int i = 55; i < 100; i++) values.push_back(game_rand_next());
    EXPECT_EQ(random.rnd_taken(), 1u);
    const std::set<int32_t> distinct(values.begin(), values.end());
    EXPECT_EQ(distinct.size(), 100u);
    EXPECT_EQ(*distinct.begin(), 0);
    EXPECT_EQ(*distinct.rbegin(), 99);
    std::set<int32_t> decades;
    for (int i = 0; i < 10; i++) decades.insert(values[static_cast<size_t>(i)] / 10);
    EXPECT_EQ(decades.size(), 10u);
    game_rand_next(); // used up: shuffled again from the next draw
    EXPECT_EQ(random.rnd_taken(), 2u);
    game_rand_fill(1234);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_GAME_RAND_POS), 0u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_GAME_RAND), values[0]);
}

} // namespace

// The game's random generator and the runtime library's generator give fixed sequences from known states.
#include <gtest/gtest.h>

#include <vector>

#include "fake_clock.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

TEST(Random, RuntimeGeneratorFromItsStartingState) {
    // The state is global, so the test sets it instead of relying on what ran before.
    crt_rand_state = 1;
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(crt_rand());
    EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
    crt_rand_state = 0xFFFFFFFFu; // any state: results stay within 15 bits
    for (int i = 0; i < 1000; ++i) EXPECT_LE(crt_rand(), 32767);
}

TEST(Random, GameGeneratorFromZero) {
    rnd_state = {};
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(rnd_get());
    EXPECT_EQ(got, (std::vector<int>{1, 4, 3, 6, 13, 32}));
    EXPECT_EQ(rnd_state.n, 6);
    EXPECT_EQ(rnd_state.h[0], 13);
}

TEST(Random, StirMixesRuntimeStepAndTicks) {
    FakeClock clock;
    rnd_state = {};
    crt_rand_state = 1;
    struct Step {
        int64_t tick_ms;
        int fps;
        uint16_t expected;
    } steps[] = {{5000, 60, 5058}, {5016, 60, 28560}, {5048, 30, 39978}};
    // The steps build on each other, as each stir starts from the state the last one left; the
    // expected values hold only in this order. Time and rate must be set before the stir that
    // reads them.
    for (const Step& s : steps) {
        clock.now_ns = s.tick_ms * 1000000;
        measured_fps = s.fps;
        EXPECT_EQ(rnd_stir(), s.expected);
    }
    // From a zero state the first draws would be 1, 4, 3; these show that the stirring carries
    // over into later draws.
    EXPECT_EQ(rnd_get(), 33);
    EXPECT_EQ(rnd_get(), 4);
    EXPECT_EQ(rnd_get(), 67);
    EXPECT_EQ(rnd_state.a, 65475);
    EXPECT_EQ(rnd_state.s0, 58625);
    // The rate is global and would otherwise stay at 30 for later tests.
    measured_fps = 0;
}

// Tests put fixed draws in place of the three sources; the generators' states are left as they were.
TEST(Random, FixedDrawsStandInForTheSources) {
    rnd_state = {};
    crt_rand_state = 1;
    rand_table_pos = 0;
    rnd_get_fixed = [] { return uint16_t{7}; };
    crt_rand_fixed = [] { return 8; };
    rand_table_fixed = [] { return int32_t{9}; };
    EXPECT_EQ(rnd_get(), 7);
    EXPECT_EQ(crt_rand(), 8);
    EXPECT_EQ(rand_table_next(), 9);
    EXPECT_EQ(rnd_state.n, 0);
    // A real draw would have moved this state away from 1.
    EXPECT_EQ(crt_rand_state, 1u);
    EXPECT_EQ(rand_table_pos, 0);
    // The replacements are global too: left in place, they would fix the draws of every later
    // test.
    rnd_get_fixed = nullptr;
    crt_rand_fixed = nullptr;
    rand_table_fixed = nullptr;
    // 1 and 41 are the first draws from these states, so the fixed draws used none up.
    EXPECT_EQ(rnd_get(), 1);
    EXPECT_EQ(crt_rand(), 41);
}

} // namespace

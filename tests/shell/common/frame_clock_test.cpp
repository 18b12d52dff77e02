// The frame clock: logic time follows the measured rate, the limiter sleeps to the frame's end, a restart request
// restarts the measurement.
#include <gtest/gtest.h>

#include "fake_clock.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

struct FrameClock : ::testing::Test {
    void SetUp() override {
        engine_config.perf_frequency = 1000000000;
        engine_config.target_fps = 0; // no limiter unless a test asks for one
        frame_resync = 0;
        measured_fps = 0;
        tick_accum = 0;
        logic_ticks = 0;
        frame_clock_start();
    }
    FakeClock clock;
};

TEST_F(FrameClock, StepFollowsTheMeasuredRateWithItsBounds) {
    struct Case {
        int fps, step;
    } cases[] = {{0, 16}, {10, 80}, {14, 80}, {15, 64}, {30, 32}, {40, 24}, {54, 17}, {55, 16}, {60, 16}, {120, 16}};
    for (const Case& c : cases) {
        measured_fps = c.fps;
        EXPECT_EQ(frame_step(), c.step) << c.fps;
    }
}

TEST_F(FrameClock, TicksCarryTheRemainder) {
    // Steps of 24, 24 and 16 sixteenths.
    struct Case {
        int fps, ticks, accum;
    } cases[] = {{40, 1, 8}, {40, 2, 0}, {60, 1, 0}};
    for (const Case& c : cases) {
        measured_fps = c.fps;
        UpdateFrameTime();
        EXPECT_EQ(logic_ticks, c.ticks);
        EXPECT_EQ(tick_accum, c.accum);
    }
}

TEST_F(FrameClock, MeasuredRatesGiveTheirTicks) {
    struct Case {
        int frames_per_second, measured, ticks_per_frame;
    } cases[] = {{60, 60, 1}, {30, 30, 2}, {14, 14, 5}};
    for (const Case& c : cases) {
        measured_fps = 0;
        tick_accum = 0;
        frame_clock_start();
        int64_t frame_ns = 1000000000LL / c.frames_per_second;
        // Before a whole second has been measured the rate counts as 60.
        clock.now_ns += frame_ns;
        UpdateFrameTime();
        EXPECT_EQ(measured_fps, 0);
        EXPECT_EQ(logic_ticks, 1);
        for (int i = 0; i < c.frames_per_second + 1; ++i) {
            clock.now_ns += frame_ns;
            UpdateFrameTime();
        }
        EXPECT_EQ(measured_fps, c.measured);
        clock.now_ns += frame_ns;
        UpdateFrameTime();
        EXPECT_EQ(logic_ticks, c.ticks_per_frame) << c.frames_per_second;
    }
}

TEST_F(FrameClock, ResyncRestartsTheMeasurement) {
    measured_fps = 0;
    for (int i = 0; i < 20; ++i) { // a stall of 20 frames at 10 per second
        clock.now_ns += 100000000;
        UpdateFrameTime();
    }
    frame_resync = 10; // a long file operation
    clock.now_ns += 100000000;
    UpdateFrameTime();
    EXPECT_EQ(frame_resync, 1); // the window restarts on this frame and the next
    for (int i = 0; i < 62; ++i) {
        clock.now_ns += 16666667;
        UpdateFrameTime();
    }
    EXPECT_EQ(frame_resync, 0);
    // The stall before the restart does not lower the rate (the restarting frame itself is counted).
    EXPECT_NEAR(measured_fps, 60, 1);
}

TEST_F(FrameClock, LimiterSleepsToTheFramesEndThenSpinsAFractionOfAMillisecond) {
    engine_config.target_fps = 60;
    clock.read_step_ns = 1000; // every look at the counter takes a microsecond
    constexpr int64_t frame = 16666666, spin = 250000;
    struct Case {
        int64_t work_ns;
        bool sleeps;
    } cases[] = {{5000000, true}, {13000000, true}, {16400000, true}, {16500000, false}, {20000000, false}};
    for (const Case& c : cases) {
        int64_t start = clock.now_ns; // the frame's start as the clock reads it
        frame_clock_start();
        clock.sleeps.clear();
        clock.wakes.clear();
        clock.now_ns += c.work_ns;
        UpdateFrameTime();
        EXPECT_TRUE(clock.sleeps.empty()) << c.work_ns; // no sleep of whole milliseconds
        if (c.sleeps) {
            // One sleep, to a fixed moment just short of the frame's end; the spin covers only the rest.
            EXPECT_EQ(clock.wakes, std::vector<int64_t>{start + frame - spin}) << c.work_ns;
        } else {
            EXPECT_TRUE(clock.wakes.empty()) << c.work_ns;
        }
        EXPECT_GE(clock.now_ns - start, frame) << c.work_ns; // never shorter than one frame
        if (c.work_ns < frame) {
            EXPECT_LE(clock.now_ns - start, frame + spin / 50) << c.work_ns;
        }
    }
}

TEST_F(FrameClock, FrameTimeTotal) {
    frame_time_reset();
    for (int i = 0; i < 3; ++i) {
        clock.now_ns += 250000000;
        UpdateFrameTime();
    }
    EXPECT_EQ(frame_time_ms(), 750);
    frame_time_reset();
    EXPECT_EQ(frame_time_ms(), 0);
}

} // namespace

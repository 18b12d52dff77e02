// The frame loop's own work per frame: the message pump with an empty queue, the frame clock and the random
// generator. All of it must stay far below a frame.
#include <benchmark/benchmark.h>

#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/random.hpp"
#include "shell/main/frame_loop.hpp"

static void BM_RandomPerFrame(benchmark::State& state) {
    for (auto _ : state) {
        rnd_stir();
        for (int i = 0; i < 64; ++i) benchmark::DoNotOptimize(rnd_get());
    }
}
BENCHMARK(BM_RandomPerFrame);

static void BM_EmptyPumpAndClock(benchmark::State& state) {
    engine_config.target_fps = 0; // no limiter: only the clock's own work
    engine_config.perf_frequency = 1000000000;
    frame_clock_start();
    for (auto _ : state) {
        plat::Msg m;
        benchmark::DoNotOptimize(plat::peek_message(&m));
        UpdateFrameTime();
    }
}
BENCHMARK(BM_EmptyPumpAndClock);

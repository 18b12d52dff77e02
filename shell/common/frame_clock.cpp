// The frame limiter and the frame clock: the loop holds the target rate by sleeping to the frame's end, spinning
// only the last fraction of a millisecond, and game time follows the measured rate rather than the length of
// single frames.
#include "shell/common/frame_clock.hpp"
#include "platform/clock.hpp"
#include "shell/common/engine_config.hpp"

void (*frame_statistics)(int64_t window_ticks, uint32_t frames, int64_t frequency) = nullptr;
int32_t frame_resync = 0;
int32_t logic_ticks = 0;
int32_t tick_accum = 0;
int32_t measured_fps = 0;
float frame_seconds = 0;
float frame_time_total = 0;

namespace {

constexpr int64_t kSpinPerSecond = 4000; // the spin at a frame's end: a quarter of a millisecond

int64_t prev_time = 0;
int64_t stats_start = 0;
uint32_t stats_frames = 0;

int64_t frequency() {
    return engine_config.perf_frequency > 0 ? engine_config.perf_frequency : plat::clock_perf_frequency();
}

} // namespace

int64_t ReadPerfCounter() {
    return plat::clock_perf_counter();
}

int32_t frame_step() {
    int32_t fps = measured_fps;
    if (fps <= 0 || fps >= 55)
        fps = 60;
    else if (fps < 15)
        fps = 12;
    return 960 / fps;
}

void frame_time_reset() {
    frame_time_total = 0;
}

int32_t frame_time_ms() {
    return static_cast<int32_t>(frame_time_total * 1000.0f);
}

void frame_clock_start() {
    prev_time = ReadPerfCounter();
    stats_start = prev_time;
    stats_frames = 0;
}

void UpdateFrameTime() {
    if (frame_resync != 0) {
        stats_frames = 0;
        stats_start = ReadPerfCounter();
        frame_resync = frame_resync == 10 ? 1 : 0;
    }
    const int64_t freq = frequency();
    int64_t now = ReadPerfCounter();
    int64_t elapsed = now - prev_time;

    if (engine_config.target_fps == 0) {
        plat::clock_sleep(0);
    } else {
        // A sleep of whole milliseconds less one, then a spin, burns a millisecond or more of every frame; the
        // sleep goes to a fixed moment instead, just short of the frame's end, so that a late wake-up is all the
        // spin has to make up.
        int64_t frame_length = freq / engine_config.target_fps;
        if (elapsed < frame_length) {
            int64_t end = prev_time + frame_length;
            int64_t wake = end - freq / kSpinPerSecond;
            if (wake > now) plat::clock_sleep_until(wake);
            while (ReadPerfCounter() < end) {}
        }
    }

    int64_t t = ReadPerfCounter();
    frame_seconds = static_cast<float>(static_cast<double>(t - prev_time) / static_cast<double>(freq));
    frame_time_total += frame_seconds;
    ++stats_frames;
    prev_time = t;

    int64_t window = now - stats_start;
    if (window >= freq) {
        measured_fps = static_cast<int32_t>(
            static_cast<double>(stats_frames) * static_cast<double>(freq) / static_cast<double>(window) + 0.5);
        if (engine_config.title_stats && frame_statistics) frame_statistics(window, stats_frames, freq);
        stats_frames = 0;
        stats_start = now;
    }

    tick_accum += frame_step();
    logic_ticks = tick_accum / 16;
    tick_accum -= 16 * logic_ticks;
}

// One whole enemy turn as the field runs it, frame after frame on the game thread: the enemies' regeneration, then
// 30 enemies acting one after another (each chosen, its maps and aim, its walk or its blow executed, committed and
// played back with its effects, counters and follow-ups) against 20 party units on the strip, until the round's
// end. Each frame is the phase machine's step and the field tick's effect dispatch with the effects on the units
// stepped (the null device: no pictures are drawn). Quoted against the floor of copying one unit record.
//
// Measured (release build, an 8-core machine shared with other work; about 660 frames a turn): the turn's own work,
// the panels' windows left out, 4.9 ms against a floor of 185 ns (26,000 times it) on a quieter moment and 7.7 ms
// against 264 ns (29,000 times) under load, about the goal of 5 ms; its worst frame 0.5-0.7 ms. With the status
// panels, which make a new 1,024 x 128 window for each unit they show, 130-160 ms: nearly all of it the null device
// making, clearing and copying those windows' pictures in memory.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/rules/btl_occupancy.hpp"
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "bench_unit.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "null_engine.hpp"
#include "platform/bytes.hpp"
#include "platform/clock.hpp"
#include "record_floor.hpp"
#include "shell/common/frame_clock.hpp"
#include "ui/message/serifu.hpp"

namespace turn_engine_bench {

// A clock that stands still: the command bar's refresh of the latest time seen, made at each enemy's end, has no
// newer time to write into the system file, so no file is written while the turn is timed.
class StillClock final : public plat::ClockSource {
public:
    int64_t monotonic_ns() override { return 0; }
    int64_t unix_time_ns() override { return 1767225600LL * 1000000000LL; }
    void sleep_ms(uint32_t) override {}
    void sleep_until_ns(int64_t) override {}
};

constexpr int32_t kBlow = 1;
constexpr int32_t kEnemies = 30, kParty = 20;
constexpr int32_t kKind = 30;
constexpr int32_t kFrameLimit = 20000;

uint8_t* unit_at(int32_t slot, int32_t id, uint32_t side, int32_t col, int32_t row) {
    uint8_t* u = bench_standing_unit(slot, id, side, kKind);
    plat::wr_i64(u, CHR::OFF_LEVEL, 10);
    plat::wr_i32(u, CHR::OFF_CELL_X, col);
    plat::wr_i32(u, CHR::OFF_CELL_Y, row);
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, kBlow);
    plat::wr_i32(u, CHR::skillset_entry(0, 0), kBlow);
    bench_fight_values(u, {{0, 400}, {1, 20}, {2, 40}, {3, 20}, {7, 10}, {8, 20}, {12, 3}, {13, 1}, {18, 100}});
    return u;
}

// The home strip with the 30 enemies on columns 10-15 (five to a column) and the 20 party units on columns 2-6
// (four to a column), all standing; the units' records kept so that every turn starts from the same field.
struct World {
    World() : build(para::full_size_counts()) {
        plat::clock_install(&clock);
        start_null_engine();
        spr_pool_clear();
        tex_pool_clear();
        win_pool_clear();
        uint8_t* r = build.rec(para::TBL_SKILL, kBlow);
        r[SKL::OFF_TARGET_KIND] = 3;
        r[SKL::OFF_SFX_KIND] = 1;
        plat::wr_i32(r, SKL::OFF_AREA_KIND, 5);
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        bench_unit(kKind);
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 1);
        for (int32_t i = 0; i < kEnemies; i++) {
            uint8_t* u = unit_at(CHR_SLOTS::STAGE1_FIRST + i, 3000 + i, 2, 10 + i / 5, 1 + i % 5);
            plat::wr_u32(u, CHR::OFF_STAGE_UNIT, 1);
            slots.push_back(u);
        }
        for (int32_t i = 0; i < kParty; i++) {
            uint8_t* u = unit_at(CHR_SLOTS::POOL_FIRST + i, 1 + i, 1, 2 + i / 4, 1 + i % 4);
            plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * static_cast<uint32_t>(i), 1 + i);
            slots.push_back(u);
        }
        plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, kParty);
        for (uint8_t* u : slots) kept.emplace_back(u, u + CHR::SIZE);
        btl_eff_reset_all();
        btl_panels_reset();
        measured_fps = 0;
        logic_ticks = 1;
    }
    // The same field and an empty window pool for every turn.
    void restore() {
        for (size_t i = 0; i < slots.size(); i++) std::memcpy(slots[i], kept[i].data(), CHR::SIZE);
        btl_occupancy_build();
        btl_eff_clear_all();
        serifu_close();
        btl_panels_release();
        btl_panels_reset();
        for (WIN_DATA& win : win_table) win_release(&win);
    }
    StillClock clock;
    para::Builder build;
    std::vector<uint8_t*> slots;
    std::vector<std::vector<uint8_t>> kept;
};

World& world() {
    static World w;
    return w;
}

// The time now, in milliseconds (a frame is timed on its own; the benchmark runs on one thread).
double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One frame of the field: the phase machine, then the effects as the field tick and the unit drawing step them, and
// the window pool's countdown that lets go of the windows closed.
void frame() {
    btl_update();
    btl_ui_mark_clear();
    btl_eff_update();
    for (BTL_EFFECT& e : btl_eff_pool)
        if (e.in_use && e.attached && btl_eff_find_on_unit(e.attached_unit) == &e)
            btl_eff_unit_overlay(e.attached_unit, &e, nullptr);
    if (serifu_active()) serifu_close();
    win_tick_all();
}

// From the enemies' regeneration to the round's end: every enemy has acted. With `panels` 0 the window pool is full
// while the turn runs, so that the status panels (a new 1,024 x 128 window for each unit they show) cost nothing:
// what is left is the turn's own work.
void enemy_turn(benchmark::State& state, bool panels) {
    World& w = world();
    int64_t frames = 0;
    double worst = 0;
    std::vector<WIN_DATA*> held;
    for (auto _ : state) {
        state.PauseTiming();
        w.restore();
        btl_phase = kPhaseEnemyTurn;
        btl_phase_step = 200;
        btl_player_state = 0;
        if (!panels)
            while (WIN_DATA* taken = win_create(8, 8, "held")) held.push_back(taken);
        state.ResumeTiming();
        int32_t n = 0;
        while (btl_phase != kPhaseRoundEnd && n < kFrameLimit) {
            const double t0 = now_ms();
            frame();
            worst = std::max(worst, now_ms() - t0);
            n++;
        }
        state.PauseTiming();
        for (WIN_DATA* taken : held) win_release(taken);
        held.clear();
        frames += n;
        if (btl_phase != kPhaseRoundEnd) state.SkipWithError("the enemies' turn did not end");
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["worst_frame_ms"] = worst;
}

void BM_EnemyTurnOfThirty(benchmark::State& state) {
    enemy_turn(state, true);
}
BENCHMARK(BM_EnemyTurnOfThirty)->Unit(benchmark::kMillisecond);

void BM_EnemyTurnOfThirtyWithoutPanels(benchmark::State& state) {
    enemy_turn(state, false);
}
BENCHMARK(BM_EnemyTurnOfThirtyWithoutPanels)->Unit(benchmark::kMillisecond);

} // namespace turn_engine_bench

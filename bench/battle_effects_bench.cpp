// The field's per-frame effect work with a busy field: 112 units on the 16 x 7 view, each with a sinking label, a
// result label, a skill's frames and an HP gauge running, a quarter of them blinking, and a number over it (476
// effects and 112 pop-ups, 1,708 of the 2,048 sprites):
// the banner check, the dispatch with its pop-up step, the unit drawing's attached steps and the quiet wait.
// Quoted against copying one unit record (record_floor.hpp). Measured (release build): the floor 141 ns, the frame
// 45 us (about 320 times the floor), most of it the unit drawing's search for attached effects; under 0.3 % of a
// 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_popup.hpp"
#include "battle/scene/btl_ui.hpp"
#include "bench_unit.hpp"
#include "data/chr_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "record_floor.hpp"
#include "shell/common/frame_clock.hpp"

namespace battle_effects_bench {

constexpr int32_t kUnits = 112;

uint8_t* units[kUnits];

void make_units() {
    bench_unit(8);
    for (int32_t i = 0; i < kUnits; i++) {
        uint8_t* u = chr_get_by_slot(CHR_SLOTS::POOL_FIRST + i);
        plat::wr_u32(u, CHR::OFF_IN_USE, 1);
        plat::wr_i32(u, CHR::OFF_UNIT_ID, 256 + i);
        plat::wr_u32(u, CHR::OFF_ROLE, CHR::ROLE_STAGE);
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
        plat::wr_i32(u, CHR::OFF_CELL_X, i % 16);
        plat::wr_i32(u, CHR::OFF_CELL_Y, i / 16);
        plat::wr_i64(u, CHR::OFF_FINAL, 1000);
        plat::wr_i64(u, CHR::OFF_FINAL + 8, 100);
        plat::wr_i64(u, CHR::OFF_HP, 1000);
        plat::wr_i64(u, CHR::OFF_HP_WORK, 100 + i);
        plat::wr_i64(u, CHR::OFF_MP, 100);
        plat::wr_i64(u, CHR::OFF_MP_WORK, 50);
        units[i] = u;
    }
}

void start_all() {
    btl_eff_clear_all();
    for (uint8_t* u : units) {
        const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        if (id % 4 == 0) btl_eff_start_kind19(id, 0); // a quarter of them blink
        btl_eff_start(5, id);
        btl_eff_start(30, id);
        btl_eff_start(37, id);
        btl_eff_bar_hp(id, -900);
        btl_popup_hp_damage(u, 123456);
    }
}

void BM_EffectFrame(benchmark::State& state) {
    spr_pool_clear();
    make_units();
    measured_fps = 0;
    logic_ticks = 1;
    start_all();
    int32_t frames = 0;
    for (auto _ : state) {
        // Gauges end after 16 ticks: the field is filled again before that, outside the measure.
        if (++frames == 15) {
            state.PauseTiming();
            start_all();
            frames = 0;
            state.ResumeTiming();
        }
        btl_ui_mark_clear();
        btl_eff_update();
        for (uint8_t* u : units)
            if (BTL_EFFECT* e = btl_eff_find_on_unit(u)) btl_eff_unit_overlay(u, e, nullptr);
        benchmark::DoNotOptimize(btl_eff_idle());
    }
    btl_eff_clear_all();
}
BENCHMARK(BM_EffectFrame);

} // namespace battle_effects_bench

// The character page's status painter, drawn every frame while page 2 is open: the stats view (23 stat rows with
// the job base over 15 jobs, 26 attribute rows, the learnable preview) and the records view (20 records, two of
// them counted over every skill id), drawn on the null device with the demo's fonts and lettering; against the
// floor of drawing as many bare cells of the lettering as the stats view draws quads.
// Measured (release build, null device): the floor 79 us for 467 quads; the stats view 96 us (1.2 times the floor),
// the records view 40 us.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "bench_unit.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "null_engine.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/game_path.hpp"
#include "ui/toolkit/bitmap_font.hpp"

namespace equ_para_bench {

constexpr int32_t kKind = 8; // the demo's hero

uint8_t* unit = nullptr;

// The demo archives read in place; a unit of level 500 with all fifteen jobs mastered and every skill learned.
bool start() {
    static bool started = false, ok = false;
    if (started) return ok;
    started = true;
    if (chdir(QX_DEMO_GAME_DIR) != 0) return false;
    std::snprintf(game_dir, sizeof(game_dir), "%s", QX_DEMO_GAME_DIR);
    start_null_engine();
    Game::Initialize();
    tex_pool_clear();
    spr_pool_clear();
    cls_filectrl_init();
    if (cls_filectrl_open_boot() < 0) return false;
    font_register_all();
    para_dat_load();
    unit = bench_unit(kKind);
    plat::wr_i64(unit, CHR::OFF_LEVEL, 500);
    std::memcpy(unit + CHR::OFF_NAME, "\x82\xa0", 2);
    for (int32_t job = 511; job <= 526; job++) {
        if (job == 520) continue;
        job_entry_add(unit, job);
        job_entry_find(unit, job)[JOB_ENTRY::OFF_LEVEL] = kJobLevelMastered;
    }
    for (uint32_t id = 1; id < CHR::SKILL_FLAG_IDS; id++)
        plat::wr_u16(unit, CHR::OFF_SKILL_FLAGS + 4 * id + 2, CHR::SKF_USABLE | CHR::SKF_LEARNED);
    party_sel_unit = unit;
    equ_win_tex_load();
    ok = equ_win_tex.para2_moji != nullptr;
    return ok;
}

void paint(benchmark::State& state, int32_t view) {
    if (!start()) {
        state.SkipWithError("the demo game folder could not be read");
        return;
    }
    equ_para_view = view;
    plat::gpu::NullDevice* nd = plat::gpu::as_null_device(Game3D::device);
    for (auto _ : state) {
        Game3D::BeginScene();
        equ_para_draw(nullptr);
        Game3D::EndScene();
        nd->clear_draws();
    }
}

static void BM_BareCellsFloor(benchmark::State& state) {
    if (!start()) return state.SkipWithError("the demo game folder could not be read");
    plat::gpu::NullDevice* nd = plat::gpu::as_null_device(Game3D::device);
    equ_para_view = 0;
    nd->clear_draws();
    equ_para_draw(nullptr);
    const size_t quads = nd->draws().size();
    nd->clear_draws();
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, equ_win_tex.para2_moji);
    s.src_w = s.w = 9, s.src_h = s.h = 14;
    for (auto _ : state) {
        Game3D::BeginScene();
        for (size_t i = 0; i < quads; i++) {
            s.x = static_cast<int32_t>(i % 100) * 9;
            spr_draw(&s);
        }
        Game3D::EndScene();
        nd->clear_draws();
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_BareCellsFloor)->Unit(benchmark::kMicrosecond);

static void BM_ParaDrawStats(benchmark::State& state) {
    paint(state, 0);
}
BENCHMARK(BM_ParaDrawStats)->Unit(benchmark::kMicrosecond);

static void BM_ParaDrawRecords(benchmark::State& state) {
    paint(state, 1);
}
BENCHMARK(BM_ParaDrawRecords)->Unit(benchmark::kMicrosecond);

} // namespace equ_para_bench

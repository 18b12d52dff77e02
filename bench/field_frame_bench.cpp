// One frame of the home field at adventure level 1 with a busy battle on it, as the game draws it: the field tick's
// effect dispatch and the sprite pass, whose fog sprite draws the strip of the demo pictures with 30 units (15 of
// the party, 15 enemies; their gauges, name plates and labels on), 50 effects (labels, frames and gauges) and 50
// number pop-ups. On the null device this is the game thread's own work (the goal: under 1 ms); on the OpenGL
// device (run under xvfb-run, or where a display is set) it is quoted against a bare frame of the same size that
// only clears and shows the picture. The demo game folder's archives are read in place.
//
// Measured (release build, an 8-core machine under a load of about 14 from other work): the null device's frame
// 0.24 ms (the goal: under 1 ms); on OpenGL (Mesa's software renderer under xvfb-run) the field frame 9.5 ms of wall
// time and 2.0 ms of processor time, against the bare frame's 1.3 ms and 0.24 ms: about 7 and 8 times the bare
// frame, well inside a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_popup.hpp"
#include "battle/scene/btl_ui.hpp"
#include "bench_unit.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "demo_frames.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"
#include "platform/window.hpp"
#include "quest/map_strip.hpp"
#include "quest/map_tables.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "ui/toolkit/bitmap_font.hpp"

namespace field_frame_bench {

constexpr int32_t kParty = 15, kEnemies = 15;
constexpr int32_t kEffects = 50, kPopups = 50;
constexpr int32_t kHeroKind = 1, kMonsterKind = 600;

uint8_t* units[kParty + kEnemies];

uint8_t* unit_at(int32_t slot, int32_t id, uint32_t role, int32_t kind, int32_t col, int32_t row) {
    uint8_t* u = bench_standing_unit(slot, id, role, kind);
    plat::wr_i32(u, CHR::OFF_CELL_X, col);
    plat::wr_i32(u, CHR::OFF_CELL_Y, row);
    plat::wr_i64(u, CHR::OFF_FINAL, 1000);
    plat::wr_i64(u, CHR::OFF_FINAL + 8, 100);
    plat::wr_i64(u, CHR::OFF_HP, 800);
    plat::wr_i64(u, CHR::OFF_MP, 60);
    plat::wr_i64(u, CHR::OFF_HP_WORK, 500);
    plat::wr_i64(u, CHR::OFF_MP_WORK, 40);
    return u;
}

// The demo game's home field at adventure level 1 with the units standing on it.
bool make_field() {
    tex_pool_clear();
    spr_pool_clear();
    if (!demo_mount()) return false;
    para_dat_load();
    map_tables_init();
    font_register_all();
    game_para = save_static_block();
    sys_para = game_para + SAVE::OFF_SYS_PARA;
    std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 1);
    int32_t n = 0;
    for (int32_t i = 0; i < kParty; i++) {
        units[n] = unit_at(CHR_SLOTS::POOL_FIRST + i, 256 + i, CHR::ROLE_PLAYER,
                           i == 0 ? kHeroKind : kMonsterKind + i % 6, 2 + i / 7, i % 7);
        plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i, 256 + i);
        n++;
    }
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, kParty);
    for (int32_t i = 0; i < kEnemies; i++)
        units[n++] =
            unit_at(CHR_SLOTS::STAGE1_FIRST + i, 3072 + i, CHR::ROLE_STAGE, kMonsterKind + i % 6, 9 + i / 7, i % 7);
    btl_eff_reset_all();
    btl_ui_tex[kBtlTexBgBtlPara] = tex_load("CID_BG_BTL_PARA");
    btl_ui_tex[kBtlTexSelWaku] = tex_load("CID_SEL_WAKU");
    btl_ui_tex[kBtlTexMapAsiDef] = tex_load("CID_MAP_ASI_DEF");
    btl_map_ofs_x = btl_map_ofs_y = 0;
    map_draw_ofs_x = 0;
    map_draw_ofs_y = -60;
    map_detail_on = 1;
    measured_fps = 0;
    logic_ticks = 1;
    map_setup(kStageHomeField);
    return map_strip_active != 0;
}

// 50 effects and 50 pop-ups over the 30 units: a sinking label and a gauge on most, a skill's frames on some.
void start_effects() {
    btl_eff_clear_all();
    int32_t effects = 0, popups = 0;
    for (int32_t i = 0; effects < kEffects; i = (i + 1) % (kParty + kEnemies)) {
        const int32_t id = plat::rd_i32(units[i], CHR::OFF_UNIT_ID);
        const int32_t kinds[3] = {5, 30, 37};
        if (btl_eff_start(kinds[effects % 3], id)) effects++;
        if (effects < kEffects && btl_eff_bar_hp(id, -300)) effects++;
    }
    for (int32_t i = 0; popups < kPopups; i = (i + 1) % (kParty + kEnemies), popups++)
        btl_popup_hp_damage(units[i], 1234 + popups);
}

// The field tick's dispatch, then the frame drawn.
void one_frame() {
    btl_ui_mark_clear();
    btl_eff_update();
    demo_draw_frame();
}

void field_frames(benchmark::State& state, bool null_device) {
    if (!demo_engine_start(null_device) || !make_field()) {
        state.SkipWithError(null_device ? "the demo game folder cannot be read" : "no display for OpenGL");
        bench_engine_stop();
        return;
    }
    start_effects();
    int32_t frames = 0;
    for (auto _ : state) {
        // Labels and gauges end within 32 ticks, pop-ups after 30: the field is filled again before that.
        if (++frames == 14) {
            state.PauseTiming();
            start_effects();
            frames = 0;
            state.ResumeTiming();
        }
        one_frame();
    }
    map_teardown();
    btl_eff_clear_all();
    bench_engine_stop();
}

static void BM_FieldFrameNull(benchmark::State& state) {
    field_frames(state, true);
}
BENCHMARK(BM_FieldFrameNull)->Unit(benchmark::kMicrosecond);

static void BM_FieldFrameGl(benchmark::State& state) {
    field_frames(state, false);
}
BENCHMARK(BM_FieldFrameGl)->Unit(benchmark::kMicrosecond);

// The floor of the OpenGL figure: the same window, cleared and shown.
static void BM_FieldBareFrameGl(benchmark::State& state) {
    demo_bare_frames(state);
}
BENCHMARK(BM_FieldBareFrameGl)->Unit(benchmark::kMicrosecond);

} // namespace field_frame_bench

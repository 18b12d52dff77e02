// The battle HUD's status panels on the field: both panels drawn again every frame with a full skill column (the own
// unit's five skills, the enemy's five and its eight abilities, its ground and families), as the field does while
// they are shown; and the cost a player pays when the pointer moves from unit to unit, where both panels are shown
// anew (a new window each, as a new unit on a panel always takes) with the skill line under them. On the OpenGL
// device (run under xvfb-run, or with SDL's offscreen driver) each is quoted against a bare frame of the same window
// that only clears and shows the picture; on the null device it is the game's own work. The demo game folder's
// archives are read in place.
//
// Measured (release build, an 8-core machine under a load of about 2 from other work): both panels redrawn, 3.6 ms
// of wall time and 1.3 ms of processor time on OpenGL (Mesa's software renderer under xvfb-run) against the bare
// frame's 1.0 ms and 0.26 ms, about three and a half bare frames; 1.1 ms of the game's own work on the null device.
// The pointer reaching new units: 13.0 ms and 9.9 ms on OpenGL, 11.2 ms on the null device, nearly all of it the
// window pool clearing each new 1024 x 128 picture through a read-back; a cost of one frame, inside 16.7 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "battle/scene/btl_ui.hpp"
#include "bench_unit.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "demo_frames.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/memory.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace battle_hud_bench {

// The demo's hero and its skills, and a monster of the home field with its abilities.
constexpr int32_t kHeroKind = 1, kMonsterKind = 600;
constexpr int32_t kHeroSkills[5] = {1, 40, 48, 84, 212};
constexpr int32_t kMonsterSkills[5] = {1, 402, 424, 50, 51};
constexpr int32_t kAbilities[8] = {787, 788, 855, 860, 865, 870, 875, 880};
constexpr int32_t kPairs = 4;

uint8_t* own[kPairs];
uint8_t* enemy[kPairs];

uint8_t* unit_at(int32_t slot, int32_t id, uint32_t role, int32_t kind, const int32_t* skills) {
    uint8_t* u = bench_standing_unit(slot, id, role, kind);
    std::memcpy(u + CHR::OFF_NAME, "\x83\x65\x83\x58\x83\x67", 6); // テスト
    plat::wr_i64(u, CHR::OFF_LEVEL, 23);
    for (uint32_t i = 0; i < CHR::STAT_COUNT; i++) {
        plat::wr_i64(u, CHR::OFF_FINAL + 8 * i, 100 + 37 * i);
        plat::wr_i64(u, CHR::OFF_BATTLE + 8 * i, 100 + 37 * i);
    }
    plat::wr_i64(u, CHR::OFF_HP, 321);
    plat::wr_i64(u, CHR::OFF_MP, 45);
    for (uint32_t i = 0; i < CHR::SKILLSET_SLOTS; i++) plat::wr_i32(u, CHR::skillset_entry(0, i), skills[i]);
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, skills[0]);
    if (role != CHR::ROLE_PLAYER)
        for (uint32_t i = 0; i < 8; i++) plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * i, kAbilities[i]);
    u[CHR::OFF_KIND_BYTE29] = 3;
    u[CHR::OFF_KIND_BYTE30] = 7;
    return u;
}

// The demo game's pictures, fonts and master data, the units, and the panels' and windows' pools.
bool make_world() {
    tex_pool_clear();
    spr_pool_clear();
    win_pool_clear();
    if (!demo_mount()) return false;
    para_dat_load();
    font_register_all();
    hit_mas_table = static_cast<HIT_MAS*>(mem_alloc(kHitMasTableBytes, "hit_mas"));
    std::memset(static_cast<void*>(hit_mas_table), 0, kHitMasTableBytes);
    hit_mas_count = kHitMasCount;
    waku_init_all();
    game_para = save_static_block();
    sys_para = game_para + SAVE::OFF_SYS_PARA;
    std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
    for (int32_t i = 0; i < kPairs; i++) {
        own[i] = unit_at(CHR_SLOTS::POOL_FIRST + i, 256 + i, CHR::ROLE_PLAYER, kHeroKind, kHeroSkills);
        enemy[i] = unit_at(CHR_SLOTS::STAGE1_FIRST + i, 3072 + i, CHR::ROLE_STAGE, kMonsterKind + i, kMonsterSkills);
    }
    btl_ui_tex[kBtlTexBgBtlPara] = tex_load("CID_BG_BTL_PARA");
    btl_ui_tex[kBtlTexParaKaz] = tex_load("CID_PARA_KAZ");
    for (int32_t i = 0; i < kGoImgCount; i++) go_win.tex[i] = tex_load(go_win_image_labels[i]);
    btl_panels_reset();
    return true;
}

void drop_world() {
    btl_skill_win_close();
    btl_panels_release();
    for (WAKU_WINDOW& w : waku_pool) waku_destroy(&w);
    for (WIN_DATA& w : win_table) win_release(&w);
    mem_free(hit_mas_table);
    hit_mas_table = nullptr;
    hit_mas_count = 0;
}

// Each frame both panels are drawn again with their full skill columns; with `moving`, the pointer has reached the
// next pair of units: the own unit on the left with its skill line, the enemy on the right, each panel anew.
void hud_frames(benchmark::State& state, bool null_device, bool moving) {
    if (!demo_engine_start(null_device) || !make_world()) {
        state.SkipWithError(null_device ? "the demo game folder cannot be read" : "no display for OpenGL");
        bench_engine_stop();
        return;
    }
    int32_t pair = 0;
    for (auto _ : state) {
        if (moving || !btl_panel_left.shown) {
            pair = (pair + 1) % kPairs;
            btl_panel_show_left(own[pair]);
            btl_skill_win_open(own[pair]);
            btl_panel_show_right(enemy[pair]);
        }
        btl_panels_refresh();
        demo_draw_frame();
    }
    drop_world();
    bench_engine_stop();
}

static void BM_HudPanelsRedrawNull(benchmark::State& state) {
    hud_frames(state, true, false);
}
BENCHMARK(BM_HudPanelsRedrawNull)->Unit(benchmark::kMicrosecond);

static void BM_HudPanelsRedrawGl(benchmark::State& state) {
    hud_frames(state, false, false);
}
BENCHMARK(BM_HudPanelsRedrawGl)->Unit(benchmark::kMicrosecond);

static void BM_HudPanelsNewUnitsNull(benchmark::State& state) {
    hud_frames(state, true, true);
}
BENCHMARK(BM_HudPanelsNewUnitsNull)->Unit(benchmark::kMicrosecond);

static void BM_HudPanelsNewUnitsGl(benchmark::State& state) {
    hud_frames(state, false, true);
}
BENCHMARK(BM_HudPanelsNewUnitsGl)->Unit(benchmark::kMicrosecond);

// The floor of the OpenGL figure: the same window, cleared and shown.
static void BM_HudBareFrameGl(benchmark::State& state) {
    demo_bare_frames(state);
}
BENCHMARK(BM_HudBareFrameGl)->Unit(benchmark::kMicrosecond);

} // namespace battle_hud_bench

// The gallery's page switch, the one frame in which it loads pictures: the page's thumbnails read from the demo
// archive and expanded into textures, against their floor, reading the same 23 packed pictures out of the archive.
// Measured (release build, null device): the floor 0.12 ms; a page of locked heroines 1.1 ms (about 9 times the
// floor: three pictures, the locked one shared); a page of unlocked ones 8-12 ms (70-95 times the floor). Nearly all
// of it is the texture pool's image path (expanding the packed picture, decoding it, writing it pixel by pixel), so
// a page switch is one frame of that length, at most.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

#include "gfx/texture_pool.hpp"
#include "null_engine.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/story/cgmode.hpp"

namespace gallery_bench {

// The archives read in place in the demo game folder; nothing is written there (no seen-picture list is kept).
void start() {
    static bool started = false;
    if (started) return;
    started = true;
    if (chdir(QX_DEMO_GAME_DIR) != 0) return;
    std::snprintf(game_dir, sizeof(game_dir), "%s", QX_DEMO_GAME_DIR);
    start_null_engine();
    tex_pool_clear();
    cls_filectrl_init();
    cls_filectrl_open_boot();
    mes_data_init();
    cgmode_init();
}

static void BM_ThumbnailBytesFloor(benchmark::State& state) {
    start();
    for (auto _ : state) {
        for (int32_t k = 0; k < kCgPageItems; k++) {
            void* bytes = cls_filectrl_load_data(cg_page_items[k].thumb);
            benchmark::DoNotOptimize(bytes);
            mem_free(bytes);
        }
    }
}
BENCHMARK(BM_ThumbnailBytesFloor)->Unit(benchmark::kMillisecond);

// Every heroine locked: three pictures, the locked one shared by the 21 items.
static void BM_PageBuildLocked(benchmark::State& state) {
    start();
    for (const CG_ENTRY& e : cg_entry_tbl)
        if (e.character >= 0) sys_save[OFF_SYS_SAVE_CG_OPEN + e.character * 16 + e.scene] = 0;
    for (auto _ : state) cgmode_build_page();
    benchmark::DoNotOptimize(cgmode_work.locked_tex);
}
BENCHMARK(BM_PageBuildLocked)->Unit(benchmark::kMillisecond);

// Every heroine unlocked (her picture flag in the system file): 23 pictures.
static void BM_PageBuildOpen(benchmark::State& state) {
    start();
    for (const CG_ENTRY& e : cg_entry_tbl)
        if (e.character >= 0) sys_save[OFF_SYS_SAVE_CG_OPEN + e.character * 16 + e.scene] = 1;
    for (auto _ : state) cgmode_build_page();
    benchmark::DoNotOptimize(cgmode_work.thumb_tex[2]);
}
BENCHMARK(BM_PageBuildOpen)->Unit(benchmark::kMillisecond);

} // namespace gallery_bench

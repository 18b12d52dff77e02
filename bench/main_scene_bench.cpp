// The scene "main"'s own work in a frame of the field: the mode update, the field tick with both bars (buttons
// laid out and coloured, the highlights), and the hit areas under a moving pointer; and a frame with the camp menu
// open, and a frame of the squad screen (the character window's input, its five icon menus rebuilt and its rows
// bound). Quoted against copying one unit record (record_floor.hpp).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/main_services.hpp"
#include "null_engine.hpp"
#include "record_floor.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/savefile.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/ingame.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace main_scene_bench {

void start_scene() {
    static bool started = false;
    if (started) return;
    started = true;
    // The scene writes the system file and autosaves: keep them out of the folder the benchmark runs from.
    std::string dir = (std::filesystem::temp_directory_path() / "qx_main_scene_XXXXXX").string();
    if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) std::abort();
    start_null_engine();
    spr_pool_clear();
    tex_pool_clear();
    win_pool_clear();
    hit_mas_table = static_cast<HIT_MAS*>(mem_alloc(kHitMasTableBytes, "hit_mas"));
    std::memset(static_cast<void*>(hit_mas_table), 0, kHitMasTableBytes);
    hit_mas_count = kHitMasCount;
    waku_init_all();
    savefile_init();
    savefile_set_buffer(save_static_block());
    save_slot_set(1);
    save_bind();
    ingame_state = kInGameMain;
    main_reset();
    main_init();
    main_update();
}

void run_frames(benchmark::State& state) {
    int32_t x = 0;
    for (auto _ : state) {
        mouse_x = x = (x + 13) % 1280;
        mouse_y = 600 + (x % 120);
        main_update();
        main_field_tick();
        hit_update();
        benchmark::ClobberMemory();
    }
}

static void BM_MainFieldFrame(benchmark::State& state) {
    start_scene();
    main_mode_request(MAIN_MODE_FIELD);
    main_update();
    run_frames(state);
}
BENCHMARK(BM_MainFieldFrame);

static void BM_MainCampMenuFrame(benchmark::State& state) {
    start_scene();
    main_mode_request(MAIN_MODE_MENU);
    main_update();
    run_frames(state);
}
BENCHMARK(BM_MainCampMenuFrame);

static void BM_MainSquadFrame(benchmark::State& state) {
    start_scene();
    sys_para[SP::OFF_EVENT_SEEN + 155] = 1; // the first visit's explanation already seen
    main_mode_request(MAIN_MODE_BUTAI);
    main_update();
    run_frames(state);
    main_mode_request(MAIN_MODE_FIELD);
    main_update();
}
BENCHMARK(BM_MainSquadFrame);

} // namespace main_scene_bench

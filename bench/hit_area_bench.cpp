// The per-frame hit-area work with every group taken: the mouse sweeping over many items, and a key step that
// searches other groups for its neighbour's name.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "gfx/hit_area.hpp"
#include "shell/common/memory.hpp"
#include "shell/input/key_words.hpp"

namespace hit_area_bench {

// 128 groups of 40 items, each group a row of 40 x 16 cells.
void fill_table() {
    if (!hit_mas_table) hit_mas_table = static_cast<HIT_MAS*>(mem_alloc(kHitMasTableBytes, "hit_mas"));
    std::memset(static_cast<void*>(hit_mas_table), 0, kHitMasTableBytes);
    hit_mas_count = kHitMasCount;
    char name[32];
    for (int32_t g = 0; g < kHitMasCount; g++) {
        HIT_MAS* group = hit_create(40, nullptr);
        for (int32_t i = 0; i < 40; i++) {
            std::snprintf(name, sizeof(name), "g%d_%d", g, i);
            HIT_DATA* it = hit_add_item(group, 1, nullptr, 0, i * 32, g * 5, 32, 16, name, i, 0, 0, 0);
            // the last item's right neighbour lives in the last group
            std::snprintf(it->right, sizeof(it->right), i == 39 ? "g127_0" : "g%d_%d", g, i + 1);
        }
    }
}

void release_table() {
    for (int32_t g = 0; g < kHitMasCount; g++) hit_release(&hit_mas_table[g]);
}

static void BM_HitMouseFrame(benchmark::State& state) {
    fill_table();
    key_kbd_mode = 0;
    int32_t x = 0;
    for (auto _ : state) {
        mouse_x = x = (x + 7) % 1280;
        mouse_y = 400;
        hit_update();
        benchmark::DoNotOptimize(hit_mas_table[80].current);
    }
    release_table();
}
BENCHMARK(BM_HitMouseFrame);

static void BM_HitKeyStepAcrossGroups(benchmark::State& state) {
    fill_table();
    key_kbd_mode = 1;
    key_rep = KEY_RIGHT;
    for (auto _ : state) {
        hit_mas_table[127].current = -1;
        hit_mas_table[0].current = 39; // the step searches every group for "g127_0"
        hit_update();
        benchmark::DoNotOptimize(hit_mas_table[127].current);
    }
    key_rep = 0;
    release_table();
}
BENCHMARK(BM_HitKeyStepAcrossGroups);

} // namespace hit_area_bench

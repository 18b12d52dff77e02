// The treasure-map polls of the field's player phase, made every frame while it waits for a command: how many
// regenerating maps are due, and a map found by id; against a plain copy of the 256 saved records as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/save_tizu.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_regen.hpp"

namespace tizu_bench {

struct World {
    World() {
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        save_tizu_unpack();
        // Every saved record regenerating, none of them due.
        for (int i = 0; i < 256; i++) {
            uint8_t* r = tizu_alloc();
            tizu_regen_start(r);
            plat::wr_i32(r, TIZU::OFF_LENGTH, 600);
            last = plat::rd_i32(r, TIZU::OFF_ID);
        }
        copy.resize(256 * TIZU::SIZE);
    }
    int32_t last = 0;
    std::vector<uint8_t> copy;
};

World& world() {
    static World w;
    return w;
}

void BM_TizuCopySavedRecords(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        std::memcpy(w.copy.data(), tizu_quest_block + TQB::OFF_MAPS, w.copy.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TizuCopySavedRecords);

void BM_CountRegenerated(benchmark::State& state) {
    world();
    for (auto _ : state) benchmark::DoNotOptimize(tizu_count_regenerated());
}
BENCHMARK(BM_CountRegenerated);

void BM_FindLastMap(benchmark::State& state) {
    const int32_t id = world().last;
    for (auto _ : state) benchmark::DoNotOptimize(tizu_find(id));
}
BENCHMARK(BM_FindLastMap);

} // namespace tizu_bench

// The player phase's poll for expeditions that have come back, with all 256 saved maps away on dispatches of ten
// members each, none of them back yet; against a plain copy of the 256 saved records as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/save_tizu.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/haken_clock.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"

namespace haken_bench {

struct World {
    World() {
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        save_tizu_unpack();
        // The player's units, the last of the bank leading every party, so that each look-up walks far.
        for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
            uint8_t* u = chr_get_by_slot(slot);
            plat::wr_u32(u, CHR::OFF_IN_USE, 1);
            plat::wr_i32(u, CHR::OFF_UNIT_ID, 256 + slot);
        }
        for (int i = 0; i < 256; i++) {
            uint8_t* r = tizu_alloc();
            plat::wr_i32(r, TIZU::OFF_STATUS, TIZU::ST_HAKEN);
            plat::wr_i32(r, TIZU::OFF_LENGTH, 999);
            plat::wr_i32(r, TIZU::OFF_PARTY_SIZE, 10);
            for (int k = 0; k < 10; k++) plat::wr_i32(r, TIZU::OFF_PARTY + 4 * k, 256 + CHR_SLOTS::POOL_LAST - k);
        }
        copy.resize(256 * TIZU::SIZE);
    }
    std::vector<uint8_t> copy;
};

World& world() {
    static World w;
    return w;
}

void BM_HakenCopySavedRecords(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        std::memcpy(w.copy.data(), tizu_quest_block + TQB::OFF_MAPS, w.copy.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HakenCopySavedRecords);

void BM_FindReturnedDispatch(benchmark::State& state) {
    world();
    for (auto _ : state) benchmark::DoNotOptimize(haken_find_returned());
}
BENCHMARK(BM_FindReturnedDispatch);

} // namespace haken_bench

// The bonus poll that the castle, quest-board, alchemy, treasure-map and monster-house screens run when idle: all
// 103 bonuses evaluated with nothing reached and a full bank of kept units to scan; against the floor of copying one
// unit record.
#include <benchmark/benchmark.h>

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/item_book.hpp"
#include "platform/bytes.hpp"
#include "record_floor.hpp"

namespace bonus_bench {

struct World {
    World() : build(para::full_size_counts()) {
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++)
            plat::wr_u32(chr_get_by_slot(slot), CHR::OFF_IN_USE, 1);
        roster_build();
        item_collect_flags();
    }
    para::Builder build;
};

void BM_BonusPoll(benchmark::State& state) {
    static World world;
    for (auto _ : state) benchmark::DoNotOptimize(bonus_find_next());
}
BENCHMARK(BM_BonusPoll);

} // namespace bonus_bench

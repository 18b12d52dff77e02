// Battle-rule work an enemy turn repeats many times: an AI trial run's log (a fresh simulation log and a 5 x 5
// action resolved into it), a cell look-up over all 1,448 unit slots, and an aura count; against the floor of
// copying one unit record. For contrast, clearing a whole 34 MB log, which a fresh start does not do.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_log.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "record_floor.hpp"

namespace {

// A bound save block with both stage banks full of enemies on columns 2-15.
struct World {
    World() {
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        for (int32_t slot = CHR_SLOTS::STAGE1_FIRST; slot <= CHR_SLOTS::STAGE2_LAST; slot++) {
            uint8_t* u = chr_get_by_slot(slot);
            plat::wr_u32(u, CHR::OFF_IN_USE, 1);
            plat::wr_i32(u, CHR::OFF_UNIT_ID, 3000 + slot);
            plat::wr_u32(u, CHR::OFF_ROLE, 2);
            plat::wr_u32(u, CHR::OFF_STATE, 4);
            plat::wr_u32(u, CHR::OFF_KIND, slot % 40 + 680);
            plat::wr_i32(u, CHR::OFF_CELL_X, 2 + slot % 14);
            plat::wr_i32(u, CHR::OFF_CELL_Y, slot % 7);
            plat::wr_i64(u, CHR::OFF_HP, 100);
        }
    }
};

World& world() {
    static World w;
    return w;
}

void BM_SimulationLog5x5(benchmark::State& state) {
    world();
    for (auto _ : state) {
        btl_log_begin_sim();
        for (int32_t a = 0; a < 5; a++)
            for (int32_t t = 0; t < 5; t++) btl_log_resolve_pair(3001 + a, 3100 + t, 1);
        benchmark::DoNotOptimize(btl_log_cur->entry_count);
        stand_in_calls().clear(); // the stand-in resolution records each call
    }
}
BENCHMARK(BM_SimulationLog5x5);

// Nobody stands on column 0: the scan walks every slot.
void BM_CellEnemyOnAnEmptyCell(benchmark::State& state) {
    world();
    for (auto _ : state) benchmark::DoNotOptimize(btl_cell_enemy(3 * 22));
}
BENCHMARK(BM_CellEnemyOnAnEmptyCell);

void BM_AuraCount(benchmark::State& state) {
    world();
    for (auto _ : state) benchmark::DoNotOptimize(btl_aura_683_count());
}
BENCHMARK(BM_AuraCount);

void BM_ClearAWholeLog(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(&btl_log_sim, 0, sizeof(btl_log_sim));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearAWholeLog);

} // namespace

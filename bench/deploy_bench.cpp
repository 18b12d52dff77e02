// Deployment work the field repeats: asking every cell of the 22 x 7 grid which unit stands on it (the battle's
// range searches do), the start of a turn over a full player's bank, and sorting that bank for a unit list; against
// the floors of copying the deployment list and of one walk over the unit records.
#include <benchmark/benchmark.h>

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/field/unit_list.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"

namespace deploy_bench {

constexpr int32_t kDeployed = 16, kGuests = 4;

// A full player's bank; the deployed units and guests are its last records, the farthest for a look-up by id.
struct World {
    World() {
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
            uint8_t* u = chr_get_by_slot(slot);
            const int32_t n = slot - CHR_SLOTS::POOL_FIRST;
            plat::wr_u32(u, CHR::OFF_IN_USE, 1);
            plat::wr_i32(u, CHR::OFF_UNIT_ID, 256 + n);
            plat::wr_u32(u, CHR::OFF_ROLE, 1);
            plat::wr_i64(u, CHR::OFF_LEVEL, n % 97);
            plat::wr_u32(u, CHR::OFF_CELL_X, static_cast<uint32_t>(n % 22));
            plat::wr_u32(u, CHR::OFF_CELL_Y, static_cast<uint32_t>(n / 22 % 7));
        }
        const int32_t last = 256 + CHR_SLOTS::POOL_LAST - CHR_SLOTS::POOL_FIRST;
        for (int32_t i = 0; i < kDeployed; i++) plat::wr_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i, last - i);
        plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, kDeployed);
        for (int32_t i = 0; i < kGuests; i++) plat::wr_i32(sys_para, SP::OFF_GUEST_LIST + 4 * i, last - kDeployed - i);
        plat::wr_u32(sys_para, SP::OFF_GUEST_COUNT, kGuests);
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1); // the turn pass stops after its counters
    }
};

World& world() {
    static World w;
    return w;
}

void BM_DeployListCopy(benchmark::State& state) {
    world();
    uint8_t copy[4 * SP::DEPLOY_MAX];
    for (auto _ : state) {
        std::memcpy(copy, sys_para + SP::OFF_DEPLOY_LIST, sizeof(copy));
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DeployListCopy);

// One walk over the records reading what a look-up by id reads: what finding the listed units of one cell costs.
void BM_RecordWalk(benchmark::State& state) {
    world();
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
            const uint8_t* u = chr_get_by_slot(slot);
            if (plat::rd_u32(u, CHR::OFF_IN_USE)) sum += plat::rd_i32(u, CHR::OFF_UNIT_ID);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RecordWalk);

void BM_UnitAtEveryCell(benchmark::State& state) {
    world();
    for (auto _ : state)
        for (int32_t cell = 0; cell < 22 * 7; cell++) benchmark::DoNotOptimize(unit_at_cell(cell));
}
BENCHMARK(BM_UnitAtEveryCell);

void BM_TurnStart(benchmark::State& state) {
    world();
    for (auto _ : state) {
        chr_turn_start();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TurnStart);

void BM_ListSortedByLevel(benchmark::State& state) {
    world();
    static int32_t out[kUnitListOut];
    for (auto _ : state) benchmark::DoNotOptimize(chr_list_sorted(1, out));
}
BENCHMARK(BM_ListSortedByLevel);

} // namespace deploy_bench

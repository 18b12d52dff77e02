// What the battle rules ask of the strip for every cell of a move-range search: a grid cell's attribute and
// whether a unit may enter it, over the whole 22 x 7 grid; against a plain copy of the attribute plane as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/map_cells.hpp"
#include "quest/strip_layout.hpp"

namespace map_cells_bench {

// With the 22 x 7 grid this is 154, so the cell numbers passed below run from 0 to 153.
constexpr int32_t kCells = kGridWidth * kGridRows;

// Points the global game_para and sys_para into the static save block, which the map functions
// called without a strip argument depend on.
struct World {
    World() : unit(CHR::SIZE, 0) {
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        // Cleared before the strip is filled, so that fields not written below read as zero.
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        uint8_t* strip = sys_para + SP::OFF_STAGE_STRIP;
        plat::wr_u32(strip, STRIP::OFF_FIRST_COLUMN, 40);
        // Attributes run in diagonals through 0 to 3: column 3, row 2 gets 5 % 4 = 1.
        for (uint32_t c = 0; c < STRIP::COLUMNS; c++)
            for (uint32_t r = 0; r < STRIP::ROWS; r++)
                plat::wr_u32(strip, STRIP::cell(STRIP::OFF_ATTR, c, r), (c + r) % 4);
        plat::wr_u32(unit.data(), CHR::OFF_IN_USE, 1);
        // BM_CopyAttributePlane takes its byte count from this size, so it copies exactly one
        // plane.
        copy.resize(STRIP::PLANE_SIZE);
    }
    std::vector<uint8_t> unit, copy;
};

// Built on the first call and shared afterwards; benchmarks that ignore the result still call it
// to have the globals set.
World& world() {
    static World w;
    return w;
}

void BM_CopyAttributePlane(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        std::memcpy(w.copy.data(), sys_para + SP::OFF_STAGE_STRIP + STRIP::OFF_ATTR, w.copy.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyAttributePlane);

// One pass asks 4 x 154 = 616 times, reading the attribute afresh for each class.
void BM_PassableGridForFourClasses(benchmark::State& state) {
    world();
    for (auto _ : state) {
        int32_t n = 0;
        for (uint32_t cls = 0; cls < 4; cls++)
            for (int32_t cell = 0; cell < kCells; cell++) n += map_cell_passable(map_cell_attr(cell), cls);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PassableGridForFourClasses);

void BM_UnitCanEnterTheGrid(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        int32_t n = 0;
        for (int32_t cell = 0; cell < kCells; cell++) n += map_unit_can_enter(w.unit.data(), cell);
        // Using the sum keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_UnitCanEnterTheGrid);

void BM_ObjectsOfTheGrid(benchmark::State& state) {
    world();
    for (auto _ : state) {
        int32_t n = 0;
        for (int32_t cell = 0; cell < kCells; cell++) n += map_cell_has_object(cell);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ObjectsOfTheGrid);

} // namespace map_cells_bench

// Battle-rule work an enemy turn repeats many times: an AI trial run's log (a fresh simulation log and a 5 x 5
// action resolved into it), a cell look-up over all 1,448 unit slots, an aura count, a unit's battle values, the
// range of the largest shape, the targets an action reaches, a spread area, and one blow as a trial run and as a
// real action through its commit and after-step; against the floor of copying one unit record. For contrast,
// clearing a whole 34 MB log, which a fresh start does not do.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_execute.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "record_floor.hpp"

namespace battle_rules_bench {

// The plain attack (1) is the one action kind 686 leaves the party.
constexpr int32_t kLargeShapeSkill = 700, kDiamondSkill = 1, kBlockSkill = 702, kBlowSkill = 703;

// A bound save block with both stage banks full of enemies on columns 2-15, and a party unit at (1, 3) that reaches
// 5 cells past the six enemies of kind 683; skills of the largest difference shape, a diamond of 5 and a block of
// 8 x 8; all of them physical blows, and a blow at the aimed cell alone.
struct World {
    World() : build(para::full_size_counts()) {
        const int32_t shapes[4][2] = {{kLargeShapeSkill, 67}, {kDiamondSkill, 41}, {kBlockSkill, 26}, {kBlowSkill, 5}};
        for (const auto& [id, shape] : shapes) {
            uint8_t* r = build.rec(para::TBL_SKILL, id);
            r[SKL::OFF_TARGET_KIND] = 3;
            r[SKL::OFF_SFX_KIND] = 1;
            plat::wr_i32(r, SKL::OFF_AREA_KIND, shape);
        }
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        for (int32_t slot = CHR_SLOTS::STAGE1_FIRST; slot <= CHR_SLOTS::STAGE2_LAST; slot++) {
            uint8_t* u = chr_get_by_slot(slot);
            plat::wr_u32(u, CHR::OFF_IN_USE, 1);
            plat::wr_i32(u, CHR::OFF_UNIT_ID, 3000 + slot);
            plat::wr_u32(u, CHR::OFF_ROLE, 2);
            plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
            plat::wr_u32(u, CHR::OFF_KIND, slot % 40 + 680);
            plat::wr_i32(u, CHR::OFF_CELL_X, 2 + slot % 14);
            plat::wr_i32(u, CHR::OFF_CELL_Y, slot % 7);
            plat::wr_i64(u, CHR::OFF_HP, 100);
            plat::wr_i32(u, CHR::OFF_SEL_SKILL, kLargeShapeSkill);
            plat::wr_i64(u, CHR::OFF_FINAL + 8 * 13, 3);
        }
        party = chr_get_by_slot(CHR_SLOTS::POOL_FIRST);
        plat::wr_u32(party, CHR::OFF_IN_USE, 1);
        plat::wr_i32(party, CHR::OFF_UNIT_ID, 1);
        plat::wr_u32(party, CHR::OFF_ROLE, 1);
        plat::wr_u32(party, CHR::OFF_STATE, CHR::STATE_STANDING);
        plat::wr_i32(party, CHR::OFF_CELL_X, 1);
        plat::wr_i32(party, CHR::OFF_CELL_Y, 3);
        plat::wr_i64(party, CHR::OFF_HP, 100);
        plat::wr_i64(party, CHR::OFF_FINAL + 8 * 13, 11);
        plat::wr_i32(party, CHR::OFF_SEL_SKILL, kDiamondSkill);
    }
    para::Builder build;
    uint8_t* party = nullptr;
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
    }
}
BENCHMARK(BM_SimulationLog5x5);

// The party unit's blow at the first enemy, resolved and committed as the AI's trial runs do it.
void BM_TrialRunOfABlow(benchmark::State& state) {
    World& w = world();
    const uint8_t* enemy = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST);
    const int32_t aim = plat::rd_i32(enemy, CHR::OFF_CELL_Y) * 22 + plat::rd_i32(enemy, CHR::OFF_CELL_X);
    for (auto _ : state) {
        btl_log_begin_sim();
        btl_skill_execute(w.party, kBlowSkill, aim, 0);
        btl_log_commit();
        benchmark::DoNotOptimize(btl_sim_tally.damaged.count);
    }
}
BENCHMARK(BM_TrialRunOfABlow);

// The same blow for real: executed, committed and applied (the enemy's HP is given back each time).
void BM_RealBlowThroughItsAfterStep(benchmark::State& state) {
    World& w = world();
    uint8_t* enemy = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST);
    const int32_t aim = plat::rd_i32(enemy, CHR::OFF_CELL_Y) * 22 + plat::rd_i32(enemy, CHR::OFF_CELL_X);
    for (auto _ : state) {
        plat::wr_i64(enemy, CHR::OFF_HP, 100);
        btl_log_begin_real();
        btl_skill_execute(w.party, kBlowSkill, aim, 1);
        btl_log_commit();
        btl_log_after();
        benchmark::DoNotOptimize(plat::rd_i64(enemy, CHR::OFF_HP));
    }
}
BENCHMARK(BM_RealBlowThroughItsAfterStep);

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

// All 32 values of an enemy whose active skill takes its reach: one scan of the slots for the aura counts, and the
// reach's own aura counts.
void BM_StatsRecompute(benchmark::State& state) {
    world();
    uint8_t* u = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST);
    for (auto _ : state) {
        btl_stats_recompute(u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StatsRecompute);

// The 27 offsets of shape 67 give 85 differences, laid around each of the 61 cells within a reach of 5.
void BM_RangeOfTheLargestShape(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        btl_range_cells_build(w.party, kLargeShapeSkill);
        benchmark::DoNotOptimize(btl_target_cells.count);
    }
}
BENCHMARK(BM_RangeOfTheLargestShape);

// The range of a diamond of 5 within a reach of 5, and the enemy on each of its cells.
void BM_TargetCellsMark(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) benchmark::DoNotOptimize(btl_target_cells_mark(w.party));
}
BENCHMARK(BM_TargetCellsMark);

// An 8 x 8 block as a special move, spread by one cell each way.
void BM_SpreadArea(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        btl_area_cells_build(w.party, 16384 + kBlockSkill, 3 * 22 + 6, 0);
        benchmark::DoNotOptimize(btl_target_cells.count);
    }
}
BENCHMARK(BM_SpreadArea);

void BM_ClearAWholeLog(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(&btl_log_sim, 0, sizeof(btl_log_sim));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearAWholeLog);

} // namespace battle_rules_bench

// One enemy turn with 30 units on the field, next to one plain action: the enemy's maps, marks and targets, the
// cell it moves to and the target it picks by trial runs (15 enemies take turns, one per iteration); the whole
// enemy phase of the 15; and one blow of a party unit executed, committed and applied. The phase is also timed on a
// crowded strip (the 30 units each on a cell of their own) with the widest area shapes at reach 5 and movement 6.
// The floors are copying one unit record and one plain pass over the crowded strip's cells.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/rules/ai/btl_ai_choice.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_execute.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "bench_unit.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "record_floor.hpp"

namespace enemy_turn_bench {

constexpr int32_t kBlow = 1;
constexpr int32_t kSide = 15;
constexpr uint32_t kMove = 12, kReach = 13;

// How the field is laid: the blow's area shape, every unit's reach and movement, and whether the units stand on
// cells of their own (the crowded strip) or the enemies share seven cells (three or two to a cell).
struct Layout {
    int32_t shape;
    int64_t reach, move;
    bool own_cells;
};
constexpr Layout kPlain{5, 1, 3, false};

void unit_at(uint8_t* u, int32_t id, uint32_t side, int32_t col, int32_t row, const Layout& l) {
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
    plat::wr_i32(u, CHR::OFF_KIND, 30);
    plat::wr_i32(u, CHR::OFF_BASE_KIND, 30);
    plat::wr_u32(u, CHR::OFF_ROLE, side);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
    plat::wr_i32(u, CHR::OFF_CELL_X, col);
    plat::wr_i32(u, CHR::OFF_CELL_Y, row);
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, kBlow);
    bench_fight_values(u, {{0, 100}, {1, 10}, {2, 60}, {3, 20}, {7, 10}, {kMove, l.move}, {kReach, l.reach}});
}

// A bound save block on the home field: 15 enemies that act on their own on columns 9-15 and 15 party units on
// columns 3-7, every one with a blow of the layout's shape, reach and movement.
struct World {
    World() : build(para::full_size_counts()) {
        uint8_t* r = build.rec(para::TBL_SKILL, kBlow);
        r[SKL::OFF_TARGET_KIND] = 3;
        r[SKL::OFF_SFX_KIND] = 1;
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        lay(kPlain);
    }
    void lay(const Layout& l) {
        plat::wr_i32(build.rec(para::TBL_SKILL, kBlow), SKL::OFF_AREA_KIND, l.shape);
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        for (int32_t i = 0; i < kSide; i++) {
            enemies[i] = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST + i);
            // Own cells: columns 11-15, rows 0-6, no two alike (5 and 7 share no factor).
            const int32_t col = l.own_cells ? 11 + i % 5 : 9 + i % 7;
            unit_at(enemies[i], 3000 + i, 2, col, i % 7, l);
            plat::wr_u32(enemies[i], CHR::OFF_STAGE_UNIT, 1);
            party[i] = chr_get_by_slot(CHR_SLOTS::POOL_FIRST + i);
            unit_at(party[i], 1 + i, 1, 3 + i % 5, i % 7, l);
            plat::wr_i32(sys_para, deploy_list.ids + 4 * static_cast<uint32_t>(i), 1 + i);
        }
        plat::wr_u32(sys_para, deploy_list.count, kSide);
    }
    para::Builder build;
    uint8_t* enemies[kSide] = {};
    uint8_t* party[kSide] = {};
};

World& world(const Layout& l) {
    static World w;
    w.lay(l);
    return w;
}

// One enemy decides as the battle scene asks it: maps and targets, where to move, whom to strike.
void enemy_turn(uint8_t* u) {
    btl_actor = plat::rd_i32(u, CHR::OFF_UNIT_ID);
    btl_move_range_build(u);
    btl_target_cells_mark(u);
    btl_chest_near_move(u);
    benchmark::DoNotOptimize(btl_ai_target_cell());
    if (btl_target_list.count > 0) benchmark::DoNotOptimize(btl_ai_pick_target());
}

void one_enemy_at_a_time(benchmark::State& state, const Layout& l) {
    World& w = world(l);
    int32_t next = 0;
    for (auto _ : state) {
        enemy_turn(w.enemies[next]);
        next = (next + 1) % kSide;
    }
}
void phase_of_fifteen(benchmark::State& state, const Layout& l) {
    World& w = world(l);
    for (auto _ : state) {
        for (uint8_t* u : w.enemies) enemy_turn(u);
    }
}

void BM_OneEnemyTurn(benchmark::State& state) {
    one_enemy_at_a_time(state, kPlain);
}
BENCHMARK(BM_OneEnemyTurn);

void BM_EnemyPhaseOfFifteen(benchmark::State& state) {
    phase_of_fifteen(state, kPlain);
}
BENCHMARK(BM_EnemyPhaseOfFifteen)->Unit(benchmark::kMicrosecond);

// The widest shape of each way of laying: 26 (an 8 x 8 block, class 4: its offsets' differences around every cell
// in reach), 67 (3 x 9, class 4), 41 (a diamond of 5 around every cell in reach, class 5), 31 (the diagonals,
// class 5) and 51 (a 5-row beam, turned four ways, class 7). Reach 5, movement 6, on the crowded strip.
void BM_OneEnemyTurnWideShape(benchmark::State& state) {
    one_enemy_at_a_time(state, {static_cast<int32_t>(state.range(0)), 5, 6, true});
}
BENCHMARK(BM_OneEnemyTurnWideShape)->Arg(26)->Unit(benchmark::kMicrosecond);

void BM_EnemyPhaseWideShape(benchmark::State& state) {
    phase_of_fifteen(state, {static_cast<int32_t>(state.range(0)), 5, 6, true});
}
BENCHMARK(BM_EnemyPhaseWideShape)->Arg(26)->Arg(67)->Arg(41)->Arg(31)->Arg(51)->Unit(benchmark::kMicrosecond);

// The plain blow on the crowded strip, for the share of the shape.
void BM_EnemyPhaseCrowdedBlow(benchmark::State& state) {
    phase_of_fifteen(state, {5, 1, 3, true});
}
BENCHMARK(BM_EnemyPhaseCrowdedBlow)->Unit(benchmark::kMicrosecond);

// The floor of the crowded strip: one plain pass over its 16 x 7 cells asking who stands on each (one scan of the
// units and of the deployed lists).
void BM_StripPass(benchmark::State& state) {
    world({26, 5, 6, true});
    for (auto _ : state) {
        BtlCellScanFreeze still;
        DeployCellFreeze placed;
        int32_t found = 0;
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) found += btl_cell_unit_any(btl_cell(col, row)) >= 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StripPass);

// A party unit's blow at the enemy before it, for real (the enemy's HP is given back each time).
void BM_OnePlainAction(benchmark::State& state) {
    World& w = world(kPlain);
    uint8_t* actor = w.party[4];     // at (7, 4)
    uint8_t* target = w.enemies[11]; // at (13, 4): struck where it stands, whatever the range
    const int32_t aim = btl_cell(plat::rd_i32(target, CHR::OFF_CELL_X), plat::rd_i32(target, CHR::OFF_CELL_Y));
    for (auto _ : state) {
        plat::wr_i64(target, CHR::OFF_HP, 100);
        btl_exec_unit = plat::rd_i32(actor, CHR::OFF_UNIT_ID);
        btl_log_begin_real();
        btl_skill_execute(actor, kBlow, aim, 1);
        btl_log_commit();
        btl_log_after();
        benchmark::DoNotOptimize(plat::rd_i64(target, CHR::OFF_HP));
    }
}
BENCHMARK(BM_OnePlainAction);

} // namespace enemy_turn_bench

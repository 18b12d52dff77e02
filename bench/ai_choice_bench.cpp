// The special stage units' own choice (btl_ai_choose_action) on a crowded strip: a unit with five skills of the
// widest shapes, reach 5 and movement 6, among 15 party units and 14 further enemies, each on a cell of its own;
// every skill is tried from every cell it reaches against every cell in range. Goal: far below a frame (16.7 ms),
// under 5 ms. The floor is copying one unit record.
#include <benchmark/benchmark.h>

#include "battle/rules/btl_grid.hpp"
#include "battle/scene/btl_flow_services.hpp"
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

namespace ai_choice_bench {

constexpr int32_t kSide = 15;
constexpr uint32_t kMove = 12, kReach = 13;
// The five skills: a plain blow, an 8 x 8 block, a 3 x 9 block, a diamond around the aim, a five-row beam.
constexpr int32_t kShapes[5] = {5, 26, 67, 41, 51};

// A unit of the slot standing on a cell with the five skills, the blow selected.
uint8_t* unit_at(int32_t slot, int32_t id, uint32_t side, int32_t col, int32_t row) {
    uint8_t* u = bench_standing_unit(slot, id, side, 30);
    plat::wr_i32(u, CHR::OFF_CELL_X, col);
    plat::wr_i32(u, CHR::OFF_CELL_Y, row);
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, 1);
    for (int32_t s = 0; s < 5; s++) plat::wr_i32(u, CHR::skillset_entry(0, static_cast<uint32_t>(s)), 1 + s);
    bench_fight_values(u, {{0, 100}, {1, 10}, {2, 60}, {3, 20}, {7, 10}, {kMove, 6}, {kReach, 5}});
    return u;
}

struct World {
    World() : build(para::full_size_counts()) {
        for (int32_t s = 0; s < 5; s++) {
            uint8_t* r = build.rec(para::TBL_SKILL, 1 + s);
            r[SKL::OFF_TARGET_KIND] = 3;
            r[SKL::OFF_SFX_KIND] = 1;
            plat::wr_i32(r, SKL::OFF_AREA_KIND, kShapes[s]);
        }
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        for (int32_t i = 0; i < kSide; i++) {
            // Enemies on columns 11-15, the party on columns 3-7, every unit on a cell of its own.
            uint8_t* e = unit_at(CHR_SLOTS::STAGE1_FIRST + i, 3000 + i, 2, 11 + i % 5, i % 7);
            plat::wr_u32(e, CHR::OFF_STAGE_UNIT, 1);
            unit_at(CHR_SLOTS::POOL_FIRST + i, 1 + i, 1, 3 + i % 5, i % 7);
            plat::wr_i32(sys_para, deploy_list.ids + 4 * static_cast<uint32_t>(i), 1 + i);
        }
        plat::wr_u32(sys_para, deploy_list.count, kSide);
        actor = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST);
        actor[CHR::OFF_MADE_FLAGGED] = 1;
    }
    para::Builder build;
    uint8_t* actor = nullptr;
};

void BM_SpecialUnitChoice(benchmark::State& state) {
    static World w;
    for (auto _ : state) {
        btl_actor = plat::rd_i32(w.actor, CHR::OFF_UNIT_ID);
        benchmark::DoNotOptimize(btl_ai_choose_action());
    }
}
BENCHMARK(BM_SpecialUnitChoice)->Unit(benchmark::kMillisecond);

} // namespace ai_choice_bench

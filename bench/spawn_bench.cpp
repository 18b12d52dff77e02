// The spawner's work in one frame: the first population of a new game (ten columns and the random additions and
// removals), a reinforcement of the party's turn on a field that holds as many enemies as it may (every cell of
// nine columns looked at, nobody placed), a reinforcement during an action that places ten; and the whole
// playback of one blow, from its execution to its end. Against the floor of copying one unit record.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "record_floor.hpp"

namespace spawn_bench {

constexpr int32_t kBlowSkill = 1;

// A bound save block at adventure level 50 (cap 12) with kinds for its records, and a plain attack.
struct World {
    World() : build(para::full_size_counts()) {
        uint8_t* r = build.rec(para::TBL_SKILL, kBlowSkill);
        r[SKL::OFF_SFX_KIND] = 1;
        plat::wr_i32(r, SKL::OFF_AREA_KIND, 5);
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 50);
        for (uint32_t rec = 48; rec <= 52; rec++)
            for (uint32_t w = 0; w < 3; w++) plat::wr_i32(sys_para, SP::OFF_FLOOR_KINDS + 20 * rec + 4 * w, 30 + w);
    }
    // Frees every stage unit and forgets the first population.
    static void clear_enemies() {
        for (int32_t slot = CHR_SLOTS::STAGE1_FIRST; slot <= CHR_SLOTS::STAGE2_LAST; slot++)
            plat::wr_u32(chr_get_by_slot(slot), CHR::OFF_IN_USE, 0);
        plat::wr_u32(sys_para, SP::OFF_FIRST_POPULATION, 0);
    }
    // Standing enemies on the first cells of columns 2 to 8.
    static void enemies(int32_t n) {
        for (int32_t i = 0; i < n; i++) {
            uint8_t* u = chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST + i);
            std::memset(u, 0, CHR::SIZE);
            plat::wr_u32(u, CHR::OFF_IN_USE, 1);
            plat::wr_i32(u, CHR::OFF_UNIT_ID, 3001 + i);
            plat::wr_u32(u, CHR::OFF_ROLE, 2);
            plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
            plat::wr_u32(u, CHR::OFF_KIND, 30);
            plat::wr_i32(u, CHR::OFF_CELL_X, 2 + i / 7);
            plat::wr_i32(u, CHR::OFF_CELL_Y, i % 7);
            plat::wr_i64(u, CHR::OFF_HP, 100);
        }
    }
    para::Builder build;
};

World& world() {
    static World w;
    return w;
}

void BM_FirstPopulation(benchmark::State& state) {
    world();
    for (auto _ : state) {
        state.PauseTiming();
        World::clear_enemies();
        state.ResumeTiming();
        btl_spawn_initial();
    }
}
BENCHMARK(BM_FirstPopulation)->Unit(benchmark::kMicrosecond);

void BM_ReinforcementsOnAFullField(benchmark::State& state) {
    world();
    World::clear_enemies();
    World::enemies(12);
    for (auto _ : state) {
        btl_spawn_enemies(0);
    }
}
BENCHMARK(BM_ReinforcementsOnAFullField)->Unit(benchmark::kMicrosecond);

void BM_ReinforcementsDuringAnAction(benchmark::State& state) {
    world();
    for (auto _ : state) {
        state.PauseTiming();
        World::clear_enemies();
        World::enemies(40);
        state.ResumeTiming();
        btl_spawn_enemies(1);
    }
}
BENCHMARK(BM_ReinforcementsDuringAnAction)->Unit(benchmark::kMicrosecond);

void BM_PlaybackOfABlow(benchmark::State& state) {
    world();
    World::clear_enemies();
    World::enemies(12);
    uint8_t* hero = chr_get_by_slot(CHR_SLOTS::POOL_FIRST);
    std::memset(hero, 0, CHR::SIZE);
    plat::wr_u32(hero, CHR::OFF_IN_USE, 1);
    plat::wr_i32(hero, CHR::OFF_UNIT_ID, 256);
    plat::wr_u32(hero, CHR::OFF_ROLE, 1);
    plat::wr_u32(hero, CHR::OFF_STATE, CHR::STATE_STANDING);
    plat::wr_i32(hero, CHR::OFF_SEL_SKILL, kBlowSkill);
    plat::wr_i32(hero, CHR::OFF_CELL_X, 1);
    plat::wr_i32(hero, CHR::OFF_CELL_Y, 0);
    plat::wr_i64(hero, CHR::OFF_HP, 100);
    btl_actor = 256;
    btl_act_aim = btl_cell(2, 0);
    for (auto _ : state) {
        plat::wr_i64(chr_get_by_slot(CHR_SLOTS::STAGE1_FIRST), CHR::OFF_HP, 100);
        btl_exec_actor();
        while (btl_playback_update() == 0) {}
    }
}
BENCHMARK(BM_PlaybackOfABlow)->Unit(benchmark::kMicrosecond);

} // namespace spawn_bench

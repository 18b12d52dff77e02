// Look-ups that the bag, equipment and skill screens make for every visible row, every frame: resolving an
// instance handle (a scan of the 10,200 store records), item and skill display names, the effective parameters.
#include <benchmark/benchmark.h>

#include <cstring>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"

namespace data_lookup_bench {

// The benchmarks share one World: master data built in memory and bound to the game, and a save
// block whose instance store is filled with 10,198 items. It is built on the first call to
// world(), which each benchmark makes before its loop, so the filling is not timed. The handles
// first and last mark the two ends of the store.
struct World {
    World() : build(para::full_size_counts()) {
        // These are the three items that the store below cycles through.
        for (int32_t id : {10, 11, 12}) {
            uint8_t* r = build.rec(para::TBL_ITEM, id);
            para::put_text(r, ITEMD::OFF_NAME, ITEMD::NAME_LEN, "ITEM");
            r[ITEMD::OFF_TYPE] = 1;
        }
        para::put_text(build.rec(para::TBL_SKILL, 212), SKL::OFF_NAME, SKL::NAME_LEN, "SKILL");
        build.rec(para::TBL_SKILL, 212)[SKL::OFF_WEAPON_REQ] = 1;
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        // Has to come before the store is filled, since sys_para points into this same block.
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        // A nearly full store: the handle looked up last sits at its end.
        for (uint32_t i = 0; i < 10198; i++) {
            uint8_t* r = sys_para + SP::OFF_INST_STORE + i * IINST::SIZE;
            // Instance ids start at 1 and the items repeat 10, 11, 12: i = 0 gives id 1 with item
            // 10, and i = 10197 gives id 10198, again with item 10.
            bag_inst_init(r, kHandleInstBase | (i + 1), static_cast<int32_t>(10 + i % 3));
            bag_inst_id_take(i + 1);
        }
        first = kHandleInstBase | 1;
        // Must match the loop's bound, or the handle names no stored instance.
        last = kHandleInstBase | 10198;
    }
    para::Builder build;
    uint32_t first = 0, last = 0;
};

World& world() {
    static World w;
    return w;
}

void BM_ResolveFirstInstance(benchmark::State& state) {
    uint32_t h = world().first;
    for (auto _ : state) benchmark::DoNotOptimize(bag_handle_resolve(h));
}
BENCHMARK(BM_ResolveFirstInstance);

void BM_ResolveLastInstance(benchmark::State& state) {
    // A scan from the front passes 10,197 other records before this one.
    uint32_t h = world().last;
    for (auto _ : state) benchmark::DoNotOptimize(bag_handle_resolve(h));
}
BENCHMARK(BM_ResolveLastInstance);

void BM_BagItemName(benchmark::State& state) {
    uint32_t h = world().last;
    for (auto _ : state) benchmark::DoNotOptimize(bag_item_name(h));
}
BENCHMARK(BM_BagItemName);

void BM_ItemParamOfInstance(benchmark::State& state) {
    uint32_t h = world().last;
    for (auto _ : state) benchmark::DoNotOptimize(item_param_of_inst(h, 0));
}
BENCHMARK(BM_ItemParamOfInstance);

void BM_SkillName(benchmark::State& state) {
    world();
    // 212 is the skill record that World gives a name; the handle passed is 16596.
    for (auto _ : state) benchmark::DoNotOptimize(skl_name(16384 + 212));
}
BENCHMARK(BM_SkillName);

void BM_BagCount(benchmark::State& state) {
    // Called only to have the store filled; the count takes no handle.
    world();
    for (auto _ : state) benchmark::DoNotOptimize(bag_count());
}
BENCHMARK(BM_BagCount);

} // namespace data_lookup_bench

// The shop's sell list over a full bag (every sale and every bar choice rebuilds it): 10,199 instances of 2,000
// kinds, a third of them forged, collected, grouped into rows and sorted by the best stat; against the floor of
// copying the bag's instance store once. Measured (release build): the floor 16 us, the list's 5,400 rows 1.3 ms
// (about 80 times the floor); built on a sale or a bar choice, not every frame, and under a tenth of a 16.7 ms frame
// even then.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_unit.hpp"
#include "castle/shop_sell.hpp"
#include "castle/shop_stock.hpp"
#include "data/bag.hpp"
#include "data/item_inst_layout.hpp"
#include "data/item_lists.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "store_floor.hpp"

namespace shop_sell_bench {

constexpr int32_t kFirstWeapon = 100, kWeapons = 2000;

struct World {
    World() : build(para::full_size_counts()) {
        for (int32_t id = kFirstWeapon; id < kFirstWeapon + kWeapons; id++) {
            uint8_t* item = build.rec(para::TBL_ITEM, id);
            para::put_text(item, ITEMD::OFF_NAME, ITEMD::NAME_LEN, "ぶき");
            item[ITEMD::OFF_TYPE] = 1;
            item[ITEMD::OFF_CATEGORY] = 1;
            plat::wr_u16(item, ITEMD::OFF_STAT_BONUS + 2 * 2, static_cast<uint16_t>(id % 97));
        }
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        bench_unit(8);
        for (int32_t i = 0; bag_has_room(); i++) {
            const uint32_t h = bag_add(kFirstWeapon + i % kWeapons);
            if (!h) break;
            if (i % 3 == 0) bag_handle_resolve(h)[IINST::OFF_FORGE_COUNT] = 1;
        }
    }
    para::Builder build;
    std::vector<uint32_t> handles = std::vector<uint32_t>(kShopSellMax);
};

World& world() {
    static World w;
    return w;
}

void BM_ShopSellListFullBag(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        const int32_t n = shop_sell_list_collect(kShopCategoryAll, kShopMarkAny, w.handles.data());
        vitem_list_build(w.handles.data(), n);
        vitem_list_sort(2);
        benchmark::DoNotOptimize(vitem_list.sorted_count);
    }
    state.counters["rows"] = vitem_list.sorted_count;
}
BENCHMARK(BM_ShopSellListFullBag)->Unit(benchmark::kMillisecond);

void BM_ShopInstanceStoreCopy(benchmark::State& state) {
    world();
    instance_store_copy(state);
}
BENCHMARK(BM_ShopInstanceStoreCopy)->Unit(benchmark::kMillisecond);

} // namespace shop_sell_bench

// The equipment page's list rebuilt over a full bag (every click on the page rebuilds it): 10,000 weapon instances
// of 300 kinds the character may wear, checked, grouped and sorted by the default key; against the floor of copying
// the bag's instance store once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_unit.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "store_floor.hpp"

namespace equ_list_bench {

constexpr int32_t kKind = 8, kFirstWeapon = 100, kWeapons = 300, kInstances = 10000;

struct World {
    World() : build(para::full_size_counts()) {
        uint8_t* kind = build.rec(para::TBL_KIND, kKind);
        kind[KIND::OFF_CLASS] = 10;
        kind[KIND::OFF_WEAPON_MASK] |= 1 << 1;
        for (int32_t id = kFirstWeapon; id < kFirstWeapon + kWeapons; id++) {
            uint8_t* item = build.rec(para::TBL_ITEM, id);
            para::put_text(item, ITEMD::OFF_NAME, ITEMD::NAME_LEN, "ぶき");
            item[ITEMD::OFF_TYPE] = 1;
            item[ITEMD::OFF_CATEGORY] = 1;
            plat::wr_u16(item, ITEMD::OFF_STAT_BONUS + 2 * 2, static_cast<uint16_t>(id % 97));
        }
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        unit = bench_unit(kKind);
        for (int32_t i = 0; i < kInstances; i++) {
            const uint32_t h = bag_add(kFirstWeapon + i % kWeapons);
            // Every third one forged, so that it keeps a row of its own.
            if (h && i % 3 == 0) bag_handle_resolve(h)[IINST::OFF_FORGE_COUNT] = 1;
        }
        party_sel_unit = unit;
        equ_soubi.mode = kEquModeItems;
        equ_soubi.category = 0;
    }
    para::Builder build;
    uint8_t* unit = nullptr;
};

World& world() {
    static World w;
    return w;
}

void BM_EquListRebuild(benchmark::State& state) {
    world();
    for (auto _ : state) {
        equ_list_rebuild();
        benchmark::DoNotOptimize(equ_soubi.length);
    }
    state.counters["rows"] = equ_soubi.length;
}
BENCHMARK(BM_EquListRebuild)->Unit(benchmark::kMillisecond);

void BM_BagInstanceStoreCopy(benchmark::State& state) {
    world();
    instance_store_copy(state);
}
BENCHMARK(BM_BagInstanceStoreCopy)->Unit(benchmark::kMillisecond);

} // namespace equ_list_bench

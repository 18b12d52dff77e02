// Unit work the screens repeat: finding a unit by its id (every row of a unit list, every frame), recomputing a
// unit wearing five items out of a nearly full bag, and sorting a full sort buffer; against the floor of copying
// one unit record.
#include <benchmark/benchmark.h>

#include <cstring>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/rules/sort_buf.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "record_floor.hpp"

namespace unit_bench {

struct World {
    World() : build(para::full_size_counts()) {
        uint8_t* kind = build.rec(para::TBL_KIND, 8);
        para::put_text(kind, KIND::OFF_NAME, KIND::NAME_LEN, "HERO");
        kind[KIND::OFF_CLASS] = 10;
        for (uint32_t n = 0; n < 20; n++) plat::wr_u32(kind, KIND::OFF_TEMPLATE + 4 * n, 10 + n);
        for (int32_t g : {1, 20, 30, 34, 45}) kind[KIND::OFF_WEAPON_MASK + g / 8] |= static_cast<uint8_t>(1 << (g % 8));
        const uint8_t categories[5] = {1, 20, 45, 34, 33};
        for (int32_t s = 0; s < 5; s++) {
            uint8_t* r = build.rec(para::TBL_ITEM, 10 + s);
            para::put_text(r, ITEMD::OFF_NAME, ITEMD::NAME_LEN, "ITEM");
            r[ITEMD::OFF_TYPE] = static_cast<uint8_t>(s + 1);
            r[ITEMD::OFF_CATEGORY] = categories[s];
            plat::wr_u16(r, ITEMD::OFF_STAT_BONUS + 2 * s, 5);
        }
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        // A full player's bank; the unit looked up sits at its end.
        for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
            uint8_t* u = chr_get_by_slot(slot);
            plat::wr_u32(u, CHR::OFF_IN_USE, 1);
            plat::wr_i32(u, CHR::OFF_UNIT_ID, 256 + slot - CHR_SLOTS::POOL_FIRST);
        }
        last_id = 256 + CHR_SLOTS::POOL_LAST - CHR_SLOTS::POOL_FIRST;
        // A nearly full bag, the unit's five items at its end.
        for (uint32_t i = 0; i < 10190; i++) {
            uint8_t* r = sys_para + SP::OFF_INST_STORE + i * IINST::SIZE;
            bag_inst_init(r, kHandleInstBase | (i + 1), 10);
            bag_inst_id_take(i + 1);
        }
        std::memset(chr_get_by_slot(CHR_SLOTS::POOL_FIRST), 0, CHR::SIZE);
        unit = chr_get_by_id(chr_create(8, "HERO", 50, kBankPool));
        for (int32_t s = 0; s < 5; s++) soubi_equip(unit, bag_add(10 + s), s);
    }
    para::Builder build;
    int32_t last_id = 0;
    uint8_t* unit = nullptr;
};

World& world() {
    static World w;
    return w;
}

void BM_GetLastUnitById(benchmark::State& state) {
    int32_t id = world().last_id;
    for (auto _ : state) benchmark::DoNotOptimize(chr_get_by_id(id));
}
BENCHMARK(BM_RecordCopy);
BENCHMARK(BM_GetLastUnitById);

void BM_RecalcWithFiveItems(benchmark::State& state) {
    uint8_t* u = world().unit;
    for (auto _ : state) {
        chr_recalc(u);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecalcWithFiveItems);

void BM_SortFullBuffer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        sort_buf_reset();
        for (int32_t i = 0; i < kSortBufEntries; i++) sort_buf_add(static_cast<uint32_t>(i + 1), 0, (i * 7919) % 1000);
        state.ResumeTiming();
        benchmark::DoNotOptimize(sort_buf_sort());
    }
}
BENCHMARK(BM_SortFullBuffer);

} // namespace unit_bench

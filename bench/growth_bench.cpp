// Growth work done during a battle's rewards, one unit per frame: the learning table of a bred monster with a
// full ancestry, a whole level-up report (paying, recomputing, learning, the balloon lines), and finding how many
// levels a unit with the most experience can buy; against the floor of copying one unit record.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/level_reports.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/para_build.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "record_floor.hpp"
#include "shell/common/numbers.hpp"

namespace growth_bench {

constexpr int32_t kKind = 600;

struct World {
    World() : build(para::full_size_counts()) {
        for (int32_t id = 48; id < 80; id++) {
            uint8_t* s = build.rec(para::TBL_SKILL, id);
            para::put_text(s, SKL::OFF_NAME, SKL::NAME_LEN, "SKILL");
            s[SKL::OFF_LEARN_LEVEL] = static_cast<uint8_t>(id - 40);
        }
        for (int32_t k = kKind; k < kKind + 4; k++) {
            uint8_t* kind = build.rec(para::TBL_KIND, k);
            para::put_text(kind, KIND::OFF_NAME, KIND::NAME_LEN, "MONSTER");
            for (uint32_t n = 0; n < 20; n++) plat::wr_u32(kind, KIND::OFF_TEMPLATE + 4 * n, 10 + n);
            plat::wr_u32(kind, KIND::OFF_TEMPLATE + 4 * KIND::TMPL_DW_EXP_RATE, 100);
            for (uint32_t n = 0; n < KIND::TMPL_LEARNABLE; n++)
                plat::wr_u32(kind, KIND::OFF_TEMPLATE + 4 * (KIND::TMPL_DW_LEARNABLE + n), 48 + (n + k) % 32);
        }
        para_dat_bind(build.image.data(), static_cast<uint32_t>(build.image.size()));
        game_para = save_static_block();
        sys_para = game_para + SAVE::OFF_SYS_PARA;
        std::memset(game_para, 0, SAVE::GAME_PARA_SIZE);
        unit = chr_get_by_id(chr_create(kKind, "MONSTER", 10, kBankPool));
        for (uint32_t e = 0; e < ANCESTRY::COUNT; e++) {
            uint8_t* a = unit + CHR::OFF_ANCESTRY + e * ANCESTRY::SIZE;
            plat::wr_u16(a, ANCESTRY::OFF_USED, 1);
            plat::wr_u16(a, ANCESTRY::OFF_KIND, static_cast<uint16_t>(kKind + e % 4));
        }
        plat::wr_i64(unit, CHR::OFF_CREATION_LEVEL, 1);
        plat::wr_i64(unit, CHR::OFF_LAST_LEVEL, 10);
        plat::wr_i64(unit, CHR::OFF_EXP, 100000);
        plat::wr_i64(unit, CHR::OFF_PENDING_LEVELS, 20);
        std::memcpy(saved.data(), unit, CHR::SIZE);
    }
    para::Builder build;
    uint8_t* unit = nullptr;
    std::vector<uint8_t> saved = std::vector<uint8_t>(CHR::SIZE);
};

World& world() {
    static World w;
    return w;
}

void BM_LearnTableWithFullAncestry(benchmark::State& state) {
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    const uint8_t* u = world().unit;
    for (auto _ : state) benchmark::DoNotOptimize(chr_learn_table(u, kKind, 1, 10000, ids, levels));
}
BENCHMARK(BM_LearnTableWithFullAncestry);

// The record is put back after each report, which costs one copy more than the floor.
void BM_LevelUpReport(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        chr_level_up_report(w.unit);
        std::memcpy(w.unit, w.saved.data(), CHR::SIZE);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LevelUpReport);

void BM_LevelsReadyAtTheCap(benchmark::State& state) {
    World& w = world();
    plat::wr_i64(w.unit, CHR::OFF_EXP, SAT_CAP);
    int32_t id = plat::rd_i32(w.unit, CHR::OFF_UNIT_ID);
    for (auto _ : state) {
        chr_levels_ready(id);
        benchmark::ClobberMemory();
    }
    std::memcpy(w.unit, w.saved.data(), CHR::SIZE);
}
BENCHMARK(BM_LevelsReadyAtTheCap);

} // namespace growth_bench

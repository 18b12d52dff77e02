// The bosses of the demo's treasure maps stand and fight: a map takes its boss from the pick tables' enemy groups,
// and no kind drawn so is one that can neither strike nor act (the egg, whose picture stands for a breeding's
// egg, has no attack and no skill).
#include <gtest/gtest.h>

#include <map>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data_fixtures.hpp"
#include "demo_para.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_create.hpp"
#include "quest/tizu_layout.hpp"

namespace {

class DemoMapBosses : public DemoPara {
protected:
    void TearDown() override {
        tizu_limit_off = 0;
        DemoPara::TearDown();
    }
};

// Each enemy group an ordinary map is made from (301-399), made into a map: its boss, made as a stage makes it,
// has a skill in its set and an attack above 0. Each boss kind is named once with the first group that draws it.
TEST_F(DemoMapBosses, EveryBossCanStrikeAndAct) {
    world_clear();
    save_tizu_unpack();
    tizu_limit_off = 1;
    std::map<int32_t, int32_t> bosses; // kind, the first group that gives it
    for (int32_t group = 301; group <= 399; group++) {
        uint8_t* map = tizu_create(0, 1, 0, group, 1, 0);
        ASSERT_NE(map, nullptr) << group;
        bosses.emplace(plat::rd_u16(map, TIZU::special(0)), group);
        tizu_remove(map);
    }
    for (const auto& [kind, group] : bosses) {
        const uint8_t* boss = chr_get_by_id(chr_create_stage_unit(kind, 0, 10));
        ASSERT_NE(boss, nullptr) << "kind " << kind << " of group " << group;
        EXPECT_NE(plat::rd_i32(boss, CHR::skillset_entry(0, 0)), 0) << "kind " << kind << " of group " << group;
        EXPECT_GT(plat::rd_i64(boss, CHR::OFF_FINAL + 8 * kStatAttack), 0) << "kind " << kind << " of group " << group;
    }
}

} // namespace

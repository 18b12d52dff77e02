// The demo's adventurers wield what their skills ask for: a kind whose skills need a sort of weapon may wear one,
// brings one among its start items and gets one from the shop's pick at every adventure level.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/item_lists.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "data_fixtures.hpp"
#include "demo_para.hpp"
#include "party_kinds.hpp"
#include "platform/bytes.hpp"

namespace {

class DemoGear : public DemoPara {};

// The skills a unit of the kind has once it has risen far: its first skill set and all it learns on the way, each
// with the sort of weapon it needs.
std::map<int32_t, int32_t> weapon_skills(int32_t kind) {
    std::map<int32_t, int32_t> needs;
    const uint8_t* unit = chr_get_by_id(chr_create_at_level(kind, 200));
    if (!unit) return needs;
    auto note = [&](int32_t skill) {
        if (skill > 0 && skl_weapon_req(skill) != 0) needs[skill] = skl_weapon_req(skill);
    };
    for (uint32_t e = 0; e < KIND::TMPL_FIRST_SKILLS; e++) note(plat::rd_i32(unit, CHR::skillset_entry(0, e)));
    for (int32_t skill = 1; skill < static_cast<int32_t>(CHR::SKILL_FLAG_IDS); skill++) {
        const uint16_t flags = plat::rd_u16(unit, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2);
        if (flags & (CHR::SKF_LEARNED | CHR::SKF_SPECIAL_LEARNED)) note(skill);
    }
    return needs;
}

// Every party kind whose skills need a sort of weapon wears one of that sort from the start (its start items) and
// from the shop's pick at each band of the lineup and far past it; each fault names the kind, the skill and what
// it gets instead.
TEST_F(DemoGear, PartyKindsWieldTheWeaponsTheirSkillsNeed) {
    world_clear();
    const std::set<int32_t> kinds = party_kinds();
    ASSERT_GT(kinds.size(), 20u);
    int32_t armed = 0;
    for (int32_t kind : kinds) {
        const int32_t start = plat::rd_u16(kind_data_get(kind), KIND::OFF_START_ITEMS + 2 * CHR::SLOT_WEAPON);
        for (const auto& [skill, sort] : weapon_skills(kind)) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ": skill " + std::to_string(skill) + " needs weapons of " +
                         std::to_string(sort));
            armed++;
            EXPECT_EQ(item_weapon_category(start), sort) << "its start weapon is item " << start;
            EXPECT_TRUE(start && chr_can_equip(nullptr, kind, start)) << "it may not wear item " << start;
            for (int64_t level : {2, 4, 11, 15, 20, 26, 33, 44, 55, 66, 77, 88, 50000}) {
                const int32_t pick = shop_best_equip(kind, static_cast<int32_t>(CHR::SLOT_WEAPON), level);
                EXPECT_EQ(item_weapon_category(pick), sort) << "the shop picks item " << pick << " at level " << level;
            }
        }
    }
    EXPECT_GT(armed, 0);
}

} // namespace

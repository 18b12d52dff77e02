// Every skill of the demo is aimed at the side its effect is for: no blow falls on a friend and no recovery or
// raise on a foe, whoever aims it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_reach.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle_fixtures.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "demo_para.hpp"
#include "status_harm.hpp"

namespace demo_skill_sides_test {

constexpr int32_t kDamageClasses[] = {1, 6, 9, 17, 18};
constexpr int32_t kRecoveryClasses[] = {2, 3, 4, 10, 11, 12};
constexpr int32_t kStatusClasses[] = {5, 7, 8, 13, 14, 15};

template <size_t N> bool one_of(const int32_t (&list)[N], int32_t v) {
    return std::find(list, list + N, v) != list + N;
}

bool takes_foes(int32_t side) {
    return side == kShapeSideFoes || side == kShapeSideEither;
}
bool takes_own(int32_t side) {
    return side == kShapeSideOwn || side == kShapeSideEither;
}

class DemoSkillSides : public DemoPara {};

// By effect class: a damaging skill takes the foes' side (or either), a recovery its own (or either). A status
// skill, resolved on a fresh unit, gives something: the ailments and lowerings it gives, and a theft, are for the
// foes' side, the raises for its own.
TEST_F(DemoSkillSides, EverySkillTakesTheSideItsEffectIsFor) {
    battle_world_clear();
    const uint8_t* actor = BattleUnit().side(BTL_SIDE_PARTY).cell(2, 2).make();
    const uint8_t* target = BattleUnit().side(BTL_SIDE_PARTY).cell(3, 2).make();
    uint8_t* scratch = BattleUnit().side(BTL_SIDE_PARTY).cell(4, 2).make();
    ASSERT_TRUE(actor && target && scratch);
    for (int32_t id = 1; id <= kSkillIdMax; id++) {
        const uint8_t* record = skl_data_get(id);
        if (!record || !record[SKL::OFF_NAME]) continue;
        const std::string what = "skill " + std::to_string(id);
        const int32_t cls = skl_sfx_kind(id);
        const int32_t side = btl_skill_target_side(actor, id);
        if (one_of(kDamageClasses, cls)) {
            EXPECT_TRUE(takes_foes(side)) << what << " deals damage to side " << side;
        }
        if (one_of(kRecoveryClasses, cls)) {
            EXPECT_TRUE(takes_own(side)) << what << " recovers side " << side;
        }
        if (!one_of(kStatusClasses, cls)) continue;

        btl_log_reset(btl_log_cur, BTL_MODE_REAL, BTL_SUB_OWN);
        btl_log_resolve_pair(unit_id(actor), unit_id(target), id);
        const BTL_LOG_ENTRY* entry = btl_log_find_entry(btl_log_cur, unit_id(actor), unit_id(target));
        ASSERT_NE(entry, nullptr) << what;
        std::vector<uint32_t> given;
        bool theft = false;
        for (int32_t i = 0; i < entry->result_count; i++) {
            const BTL_RESULT& r = entry->results[i];
            theft = theft || r.kind == BTL_RESULT_STEAL;
            for (const BTL_STATUS_LIST* list : {&r.status_list, &r.inflicted_list, &r.extra_list})
                given.insert(given.end(), list->ids, list->ids + list->count);
        }
        EXPECT_TRUE(theft || !given.empty()) << what << " gives nothing";
        if (theft) {
            EXPECT_TRUE(takes_foes(side)) << what << " steals from side " << side;
        }
        for (uint32_t status : given) {
            const bool lowers = status_harms(scratch, static_cast<int32_t>(status));
            EXPECT_TRUE(lowers ? takes_foes(side) : takes_own(side))
                << what << (lowers ? " gives ailment " : " gives raise ") << status << " to side " << side;
        }
    }
}

} // namespace demo_skill_sides_test

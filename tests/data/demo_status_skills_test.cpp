// The demo's status skills do what their texts say, and the field labels every status they give in the list its
// effect belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_reach.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle_fixtures.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/roster.hpp"
#include "demo_para.hpp"
#include "platform/bytes.hpp"
#include "quest/screens/map_status_labels.hpp"
#include "random_script.hpp"
#include "status_harm.hpp"

namespace demo_status_skills_test {

constexpr int32_t kStatusClasses[] = {5, 7, 8, 13, 14, 15};
constexpr int32_t kKindSlime = 600;

// The words by which a skill's text names the status it gives.
struct Named {
    const char* words;
    int32_t status;
};
constexpr Named kNamed[] = {
    {"命中を下げる", 24},   // blindness: the hit chance halved
    {"動きを鈍らせる", 13}, // slowed
    {"攻撃を上げる", 9},    // attack raised
    {"守備を上げる", 17},   // defence raised
    {"力をため", 69},       // the tension
};

bool named_skill(int32_t id) {
    const uint8_t* record = skl_data_get(id);
    return record && record[SKL::OFF_NAME];
}

// What the skill did to the unit it was used on.
struct Outcome {
    int64_t hp_lost = 0;
    std::vector<int32_t> statuses; // active, in list order
};

// The skill used by a fresh party member on a fresh unit of the side it aims at, beside it, every draw 0 (it hits
// and its chances land), committed and applied as a battle does.
Outcome use_on_fresh(int32_t skill) {
    battle_world_clear();
    uint8_t* actor = BattleUnit(kKindHero).side(BTL_SIDE_PARTY).cell(2, 2).make();
    const bool foes = btl_skill_target_side(actor, skill) == kShapeSideFoes;
    uint8_t* target = (foes ? BattleUnit(kKindSlime).side(BTL_SIDE_ENEMY) : BattleUnit(kKindHero).side(BTL_SIDE_PARTY))
                          .cell(3, 2)
                          .make();
    // Their values, resistances among them, as the game works them out from the kinds; they start whole.
    for (uint8_t* u : {actor, target}) {
        chr_recalc(u);
        plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    }
    const int64_t hp = plat::rd_i64(target, CHR::OFF_HP);
    RandomScript draws;
    draws.rnd(std::vector<uint16_t>(400, 0)).table(std::vector<int32_t>(400, 0));
    btl_log_begin_real();
    btl_log_resolve_pair(unit_id(actor), unit_id(target), skill);
    btl_log_commit();
    btl_log_after();
    Outcome out;
    out.hp_lost = hp - plat::rd_i64(target, CHR::OFF_HP);
    const uint32_t count = std::min<uint32_t>(plat::rd_u32(target, CHR::OFF_STATUS_COUNT), CHR::STATUS_MAX);
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* e = target + CHR::OFF_STATUS + STATUS::SIZE * i;
        if (e[STATUS::OFF_ID] != 0 && e[STATUS::OFF_EXPIRED] == 0) out.statuses.push_back(e[STATUS::OFF_ID]);
    }
    return out;
}

class DemoStatusSkills : public DemoPara {};

// Every skill whose text names a status (the passive abilities aside, which nobody aims), and every other skill of a
// status class but a theft, gives that status to a fresh unit of the side it aims at and takes none of its HP.
TEST_F(DemoStatusSkills, EachGivesTheStatusItsTextNamesAndNoHarm) {
    int32_t checked = 0;
    for (int32_t id = 1; id <= kSkillIdMax; id++) {
        if (!named_skill(id) || skl_is_technique(id)) continue;
        const std::string what = "skill " + std::to_string(id) + " " + skl_name(id);
        const char* text = skl_desc(id);
        const Named* named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                          [&](const Named& n) { return std::strstr(text, n.words) != nullptr; });
        const bool status_class = std::count(std::begin(kStatusClasses), std::end(kStatusClasses), skl_sfx_kind(id));
        if (named == std::end(kNamed)) {
            // A theft names no status; any other status skill must.
            if (status_class) {
                EXPECT_NE(std::strstr(text, "盗"), nullptr) << what << "'s text names no status";
            }
            continue;
        }
        checked++;
        const Outcome o = use_on_fresh(id);
        EXPECT_EQ(o.hp_lost, 0) << what;
        EXPECT_NE(std::find(o.statuses.begin(), o.statuses.end(), named->status), o.statuses.end())
            << what << " does not give status " << named->status;
    }
    EXPECT_GE(checked, 5);
}

const MAP_STATUS_LABEL* label_in(const MAP_STATUS_LABEL* list, int32_t count, int32_t status) {
    for (int32_t i = 0; i < count; i++)
        if (list[i].status == status) return &list[i];
    return nullptr;
}

// Every status that a skill of the demo leaves on a fresh unit has a label, in the bad list when the rules treat it
// as harm (the cure of ailments takes it away, or it lowers a stat), else in the good one; no label of a harm stands
// in the good list, and no two statuses share a name, in any of its three forms.
TEST_F(DemoStatusSkills, EveryStatusTheyGiveIsLabelledInTheListOfItsEffect) {
    std::vector<int32_t> given;
    for (int32_t id = 1; id <= kSkillIdMax; id++) {
        if (!named_skill(id)) continue;
        for (int32_t s : use_on_fresh(id).statuses)
            if (std::find(given.begin(), given.end(), s) == given.end()) given.push_back(s);
    }
    EXPECT_GE(given.size(), 5u);
    battle_world_clear();
    uint8_t* scratch = BattleUnit(kKindHero).side(BTL_SIDE_PARTY).cell(2, 2).make();
    for (int32_t s : given) {
        const bool harm = status_harms(scratch, s);
        const MAP_STATUS_LABEL* good = label_in(map_status_good, map_status_good_count, s);
        const MAP_STATUS_LABEL* bad = label_in(map_status_bad, map_status_bad_count, s);
        EXPECT_TRUE(good || bad) << "status " << s << " has no label";
        EXPECT_EQ(bad != nullptr, harm) << "status " << s << (harm ? " harms" : " helps");
        EXPECT_EQ(good != nullptr, !harm) << "status " << s << (harm ? " harms" : " helps");
    }
    for (int32_t i = 0; i < map_status_good_count; i++) {
        const int32_t s = map_status_good[i].status;
        EXPECT_FALSE(status_harms(scratch, s)) << "status " << s << " harms but its label is good";
        EXPECT_EQ(label_in(map_status_bad, map_status_bad_count, s), nullptr) << "status " << s << " in both lists";
    }
    std::vector<const MAP_STATUS_LABEL*> all;
    for (int32_t i = 0; i < map_status_good_count; i++) all.push_back(&map_status_good[i]);
    for (int32_t i = 0; i < map_status_bad_count; i++) all.push_back(&map_status_bad[i]);
    for (int form = 0; form < 3; form++) {
        std::set<std::string> names;
        for (const MAP_STATUS_LABEL* l : all)
            EXPECT_TRUE(names.insert(l->name[form]).second) << "status " << l->status << " shares name form " << form;
    }
}

} // namespace demo_status_skills_test

// What a level brings in the demo data: the hero, every companion of the join table and every adventurer the
// tavern offers, made at level 1 and raised one level at a time through the first twenty, gain HP and their main
// value (the highest of 攻撃 to 魅了 they start with) at every level, as the level-up report shows it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "battle/scene/flow/nakama_join_table.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/sakaba.hpp"
#include "data_fixtures.hpp"
#include "demo_para.hpp"
#include "platform/bytes.hpp"

namespace level_growth_test {

constexpr int32_t kHero = 8;
constexpr int64_t kFirstLevels = 20;
constexpr uint32_t kHp = 0, kFirstValue = 2, kLastValue = 9;
const char* const kStatNames[] = {"ＨＰ", "ＭＰ", "攻撃", "防御", "攻魔", "回魔", "魔防", "素早", "器用", "魅了"};

int64_t base(const uint8_t* unit, uint32_t stat) {
    return plat::rd_i64(unit, CHR::OFF_BASE + 8 * stat);
}

// The kinds a player comes to own: the hero, those who join with their event, those the tavern offers.
std::set<int32_t> owned_kinds() {
    std::set<int32_t> kinds{kHero};
    for (const NAKAMA_JOIN_EVENT& join : nakama_join_events) kinds.insert(join.kind);
    for (int32_t kind = 1; kind <= kSakabaKindMax; kind++)
        if (kind_tmpl_get(kind)[KIND::TMPL_OFF_TAVERN_OFFERABLE]) kinds.insert(kind);
    return kinds;
}

class LevelGrowth : public DemoPara {};

TEST_F(LevelGrowth, EveryLevelRaisesHpAndTheMainValueOfEveryKindAPlayerOwns) {
    std::map<int32_t, std::string> faults;
    for (const int32_t kind : owned_kinds()) {
        world_clear();
        uint8_t* unit = chr_get_by_id(chr_create_at_level(kind, 1));
        ASSERT_NE(unit, nullptr) << kind;
        uint32_t main = kFirstValue;
        for (uint32_t s = kFirstValue; s <= kLastValue; s++)
            if (base(unit, s) > base(unit, main)) main = s;
        for (int64_t level = 2; level <= kFirstLevels && !faults.count(kind); level++) {
            const int64_t hp = base(unit, kHp), value = base(unit, main);
            plat::wr_i64(unit, CHR::OFF_LEVEL, level);
            chr_recalc(unit);
            for (const uint32_t s : {kHp, main})
                if (base(unit, s) <= (s == kHp ? hp : value))
                    faults[kind] = std::string(kStatNames[s]) + " stays at " + std::to_string(base(unit, s)) +
                                   " on rising to level " + std::to_string(level);
        }
    }
    for (const auto& [kind, fault] : faults) ADD_FAILURE() << "kind " << kind << ": " << fault;
}

} // namespace level_growth_test

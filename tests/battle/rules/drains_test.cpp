// What the enemy turn drains from the party, and the recompute of everybody's battle values at the battle's start.
#include <gtest/gtest.h>

#include "battle/rules/btl_drains.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace drains_test {

// World record fields, by their offsets in the save format.
constexpr uint32_t kDifficulty = 8200, kAdventureLevel = 791224, kStageLevel = 791296, kMission = 793440;
constexpr uint32_t kEncounterArmed = 2369300, kEncounterKind = 2369304;

using Drains = RulesWorld;

// One HP drainer takes the current level in HP: two at adventure level 50 give 100, and two on a
// mission at stage level 7 give 14. Outside missions an armed encounter counts as one more drainer
// for kind word 1 and as two for kind word 2. The halving comes last, on the sum: 3 x 50 = 150
// becomes 75, and 3 x 10 MP = 30 becomes 15.
TEST_F(Drains, HpAndMpDrains) {
    struct Case {
        const char* what;
        bool mission;
        uint32_t armed, kind_word;
        int32_t hp_drainers, mp_drainers;
        bool class17;
        int64_t hp, mp;
    } cases[] = {
        {"nothing to drain", false, 0, 0, 0, 0, false, 0, 0},
        {"two of kind 689 at adventure level 50", false, 0, 0, 2, 0, false, 100, 0},
        {"halved by a party member of action class 17", false, 0, 0, 2, 0, true, 50, 0},
        {"an armed encounter of kind word 1 drains alone", false, 1, 1, 0, 0, false, 50, 0},
        {"of another kind word twice", false, 2, 2, 0, 0, false, 100, 0},
        {"and adds to the drain enemies", false, 1, 1, 1, 0, false, 100, 0},
        {"a mission drains by the stage level", true, 0, 0, 2, 0, false, 14, 0},
        {"where an armed encounter changes nothing", true, 1, 2, 2, 0, false, 14, 0},
        {"nor drains without drain enemies", true, 1, 1, 0, 0, false, 0, 0},
        {"kind 690 takes 10 MP a piece", false, 0, 0, 0, 3, false, 0, 30},
        {"both halved", false, 0, 0, 3, 3, true, 75, 15},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        // The two levels differ so that the drained amount shows which of them was read.
        plat::wr_i64(sys_para, kAdventureLevel, 50);
        plat::wr_i64(sys_para, kStageLevel, 7);
        plat::wr_u32(sys_para, kMission, c.mission ? 1 : 0);
        plat::wr_u32(sys_para, kEncounterArmed, c.armed);
        plat::wr_u32(sys_para, kEncounterKind, c.kind_word);
        // A mission's units bear its mark; without it they are not on the mission's map.
        auto here = [&](uint8_t* u) {
            if (c.mission) plat::wr_u32(u, CHR::OFF_MISSION_MARK, 1);
        };
        for (int32_t i = 0; i < c.hp_drainers; i++) here(BattleUnit(689).side(2).make());
        for (int32_t i = 0; i < c.mp_drainers; i++) here(BattleUnit(690).side(2).make());
        // A party member is present in every case, with class 1 where 17 is not wanted, so the
        // halving must come from the class and not from having a member at all.
        here(BattleUnit(8).side(1).action_class(c.class17 ? 17 : 1).make());
        EXPECT_EQ(btl_aura_hp_drain(), c.hp) << c.what;
        EXPECT_EQ(btl_aura_mp_drain(), c.mp) << c.what;
    }
    // A fallen class-17 member halves nothing.
    battle_world_clear();
    // One drainer at level 50 gives 50, and a halving by the fallen member would show as 25. The
    // mission and encounter words must be 0 here, as they are in the table's last row.
    plat::wr_i64(sys_para, kAdventureLevel, 50);
    BattleUnit(689).side(2).make();
    BattleUnit(8).side(1).action_class(17).hp(0).make();
    EXPECT_EQ(btl_aura_hp_drain(), 50);
}

// The rate is 0 on difficulty 3, on a mission or with no encounter armed. Otherwise the kind word
// picks it: 5 for word 1 and 10 for word 2. The last row has armed at 2 with kind word 1 and still
// expects 5, so the armed value does not raise the rate.
TEST_F(Drains, TheEncounterMpDrainOnTheHardDifficulties) {
    struct Case {
        uint32_t difficulty;
        bool mission;
        uint32_t armed, kind_word;
        int32_t pct;
    } cases[] = {
        {3, false, 1, 1, 0}, {4, false, 0, 1, 0},  {4, true, 1, 1, 0},
        {4, false, 1, 1, 5}, {6, false, 1, 2, 10}, {6, false, 2, 1, 5},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        plat::wr_u32(sys_para, kDifficulty, c.difficulty);
        plat::wr_u32(sys_para, kMission, c.mission ? 1 : 0);
        plat::wr_u32(sys_para, kEncounterArmed, c.armed);
        plat::wr_u32(sys_para, kEncounterKind, c.kind_word);
        EXPECT_EQ(btl_encounter_mp_drain_pct(), c.pct)
            << "difficulty " << c.difficulty << ", mission " << c.mission << ", armed " << c.armed;
    }
}

TEST_F(Drains, TheStartRecomputesDeployedUnitsAndEnemies) {
    // Battle values are eight bytes each, so stat 2 lies at 2184 + 16 = 2200.
    constexpr uint32_t kBattleAttack = 2184 + 8 * 2;
    BattleUnit(695).side(2).make(); // halves the party's attack
    uint8_t* deployed = BattleUnit(8).side(1).stat(2, 100).make();
    // This unit is off the list. Had the recompute reached it, the halving would have turned its
    // 100 into 50.
    uint8_t* waiting = BattleUnit(8).side(1).stat(2, 100).listed(false).make();
    // The 999 is a stale battle value. It must fall back to the stat's 100 on the enemy in use,
    // and survive on the one whose in-use word is cleared below.
    uint8_t* enemy = BattleUnit(30).side(2).stat(2, 100).battle(2, 999).make();
    uint8_t* freed = BattleUnit(30).side(2).stat(2, 100).battle(2, 999).make();
    plat::wr_u32(freed, CHR::OFF_IN_USE, 0);
    btl_start_recompute();
    EXPECT_EQ(plat::rd_i64(deployed, kBattleAttack), 50);
    EXPECT_EQ(plat::rd_i64(waiting, kBattleAttack), 100); // left as it was
    EXPECT_EQ(plat::rd_i64(enemy, kBattleAttack), 100);
    EXPECT_EQ(plat::rd_i64(freed, kBattleAttack), 999);
}

} // namespace drains_test

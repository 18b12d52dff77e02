// What an action costs (MP, HP, courage) and whether a unit may use it now.
#include <gtest/gtest.h>

#include <vector>

#include "battle/rules/btl_costs.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace costs_test {

constexpr int32_t kFireSpell = 48; // its family mastery is ability 938
constexpr int32_t kPlain = 400;
// Added to an action id to name its special form, so the special form of action 400 is 16784.
constexpr int32_t kSpecial = 16384;
// Unit record fields, by their offsets in the save format.
constexpr uint32_t kMpHalving = 9246, kMpSaving = 9248;
// World record fields.
constexpr uint32_t kGold = 2332704, kCourage = 830408;

class Costs : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        boomerangs_and_staves();
    }
    // Writes the base cost into the shared skill table, where it stays until it is written again,
    // so a test that reuses a skill has to set the cost it wants.
    void mp_cost(int32_t skill, int32_t cost) {
        plat::wr_i32(md.record(para::TBL_SKILL, skill), SKL::OFF_MP_COST, cost);
    }
};

// Discounts multiply into a per mille factor, and fractions are dropped both in the factor and in
// the final cost. With saving and two mastery levels, 675 less a tenth is 607.5, kept as 607, and
// 20 * 607 / 1000 = 12.14 is charged as 12.
TEST_F(Costs, TheMpCostFactor) {
    // An ability listed twice stands for two levels of it. A weapon or status of 0 means none, and
    // aura697 is the number of kind 697 units placed on the opposing side.
    struct Case {
        const char* what;
        int32_t skill, cost;
        bool saving, halving;
        std::vector<int32_t> abilities;
        int32_t weapon, status;
        int32_t aura697;
        bool deployed;
        int64_t want;
    } cases[] = {
        {"MP saving and two family levels: 750, 675, 607 per mille",
         kFireSpell,
         20,
         true,
         false,
         {938, 938},
         0,
         0,
         0,
         true,
         12},
        {"no factor", kPlain, 7, false, false, {}, 0, 0, 0, true, 7},
        {"ability 963 makes it free", kPlain, 7, false, false, {963}, 0, 0, 0, true, 0},
        {"MP halving", kPlain, 20, false, true, {}, 0, 0, 0, true, 10},
        {"saving and halving: 375 per mille", kPlain, 20, true, true, {}, 0, 0, 0, true, 7},
        {"ability 961: 950", kPlain, 20, false, false, {961}, 0, 0, 0, true, 19},
        {"ability 962: 900", kPlain, 20, false, false, {962}, 0, 0, 0, true, 18},
        {"both: 950, then 855", kPlain, 100, false, false, {961, 962}, 0, 0, 0, true, 85},
        {"the weapon mastery with its weapon", kBoomerangSkill, 100, false, false, {1168}, kBoomerang, 0, 0, true, 90},
        {"not with another weapon", kBoomerangSkill, 100, false, false, {1168}, kStaff, 0, 0, true, 100},
        {"the family mastery of another family", kPlain, 100, false, false, {938}, 0, 0, 0, true, 100},
        {"status 159 makes it free", kPlain, 20, false, false, {}, 0, 159, 0, true, 0},
        {"kind 697 doubles it for a deployed unit", kPlain, 7, false, false, {}, 0, 0, 1, true, 14},
        {"not for a unit that is not deployed", kPlain, 7, false, false, {}, 0, 0, 1, false, 7},
    };
    for (const Case& c : cases) {
        // Without this, a kind 697 unit made for one row would still be there for the next.
        battle_world_clear();
        mp_cost(c.skill, c.cost);
        for (int32_t i = 0; i < c.aura697; i++) BattleUnit(697).side(2).make();
        BattleUnit b(8);
        b.side(1).listed(c.deployed);
        if (!c.abilities.empty()) b.specials(c.abilities);
        if (c.weapon) b.equip({c.weapon});
        if (c.status) b.status(c.status, 3);
        uint8_t* u = b.make();
        // These two flags are written straight into the finished record, so make() has to come
        // first.
        plat::wr_u16(u, kMpSaving, c.saving ? 1 : 0);
        plat::wr_u16(u, kMpHalving, c.halving ? 1 : 0);
        EXPECT_EQ(btl_skill_mp_cost(u, c.skill), c.want) << c.what;
    }
}

TEST_F(Costs, MpCostsOutsideTheFactor) {
    mp_cost(kPlain, 30);
    mp_cost(78, 5);
    // 37 MP differs from both table costs, 30 and 5, so a result shows which source it came from.
    uint8_t* u = BattleUnit(8).side(1).mp(37).make();
    EXPECT_EQ(btl_skill_mp_cost(u, kSpecial + kPlain), 0);
    EXPECT_EQ(btl_skill_mp_cost(u, 78), 37); // the whole current MP
    // With no unit there are no discounts to apply and the table cost comes back as it is; action
    // 78 has no current MP to read and gives 0.
    EXPECT_EQ(btl_skill_mp_cost(nullptr, kPlain), 30);
    EXPECT_EQ(btl_skill_mp_cost(nullptr, 78), 0);
}

TEST_F(Costs, HpAndCourageCosts) {
    plat::wr_i32(md.record(para::TBL_SKILL, kBoomerangSkill), SKL::OFF_VALUE_D, 3); // tenths of the maximum HP
    // Stored under the plain id, yet charged for the special form: the lookup for 16784 reads
    // record 400.
    md.record(para::TBL_SKILL, kPlain)[SKL::OFF_COURAGE_COST] = 5;
    // The two side 1 units differ only in their weapon, so the weapon alone explains their
    // different HP costs.
    uint8_t* staff = BattleUnit(8).side(1).stat(0, 250).equip({kStaff}).make();
    uint8_t* thrower = BattleUnit(8).side(1).stat(0, 250).equip({kBoomerang}).make();
    uint8_t* enemy = BattleUnit(30).side(2).stat(0, 250).make();
    // 250 * 3 / 10 = 75.
    EXPECT_EQ(btl_skill_hp_cost(staff, kBoomerangSkill), 75); // without the weapon it needs: 3 tenths
    EXPECT_EQ(btl_skill_hp_cost(thrower, kBoomerangSkill), 0);
    EXPECT_EQ(btl_skill_hp_cost(staff, kPlain), 0); // no weapon needed
    // The enemy has no boomerang either, but this cost is not asked of its side.
    EXPECT_EQ(btl_skill_hp_cost(enemy, kBoomerangSkill), 0);
    EXPECT_EQ(btl_skill_hp_cost(staff, kSpecial + kBoomerangSkill), 0);
    // These actions take the full maximum HP whatever the side, in both the plain and the special
    // form.
    for (int32_t whole : {83, 474, kSpecial + 83, kSpecial + 474}) {
        EXPECT_EQ(btl_skill_hp_cost(staff, whole), 250) << whole;
        EXPECT_EQ(btl_skill_hp_cost(enemy, whole), 250) << whole;
    }
    EXPECT_EQ(btl_skill_hp_cost(nullptr, 83), 0);

    EXPECT_EQ(btl_skill_courage_cost(staff, kSpecial + kPlain), 5);
    EXPECT_EQ(btl_skill_courage_cost(staff, kPlain), 0);
    EXPECT_EQ(btl_skill_courage_cost(enemy, kSpecial + kPlain), 0);
    EXPECT_EQ(btl_skill_courage_cost(nullptr, kSpecial + kPlain), 0);
}

TEST_F(Costs, WhenAnActionMayBeUsed) {
    constexpr int32_t kItemAction = 660, kItem = 1889;
    md.item(kItem, "薬", 6);
    md.record(para::TBL_SKILL, kPlain)[SKL::OFF_COURAGE_COST] = 5;
    // Makes a new unit for each check, so a status or MP value set for one check is not carried by
    // the next unit.
    auto usable = [](const BattleUnit& b, int32_t action) { return btl_skill_usable(b.make(), action); };
    EXPECT_TRUE(usable(BattleUnit(8), kPlain));
    EXPECT_FALSE(btl_skill_usable(nullptr, kPlain));

    // Sealed by an aura kind.
    BattleUnit(684).side(2).make();
    EXPECT_FALSE(usable(BattleUnit(8), kFireSpell));
    // The seal reaches the side opposing unit 684, not its own.
    EXPECT_TRUE(usable(BattleUnit(30).side(2), kFireSpell));
    // Removes the sealing unit; otherwise the later no-spells status check could pass because of
    // the seal.
    battle_world_clear();

    // Actions refused while their own state is active (the special form as well).
    const int32_t own[][2] = {{133, 164}, {477, 167}, {481, 81},  {483, 78}, {489, 170},
                              {517, 171}, {591, 172}, {631, 162}, {638, 165}};
    // Plenty of courage, so that a refused special form below points to the active state and not
    // to an unpaid cost.
    plat::wr_u32(sys_para, kCourage, 99);
    for (const auto& o : own) {
        EXPECT_TRUE(usable(BattleUnit(8), o[0])) << o[0];
        EXPECT_FALSE(usable(BattleUnit(8).status(o[1], 3), o[0])) << o[0];
        EXPECT_FALSE(usable(BattleUnit(8).status(o[1], 3), kSpecial + o[0])) << o[0];
        // The state blocks its own action, not actions in general.
        EXPECT_TRUE(usable(BattleUnit(8).status(o[1], 3), kPlain)) << o[0];
    }

    // This action costs all current MP, which is 0 here, so comparing cost with MP would let it
    // through; at least 1 MP is required.
    EXPECT_FALSE(usable(BattleUnit(8).mp(0), 78));
    EXPECT_TRUE(usable(BattleUnit(8).mp(1), 78));

    // Action 513 needs 1000 gold, and exactly 1000 is enough.
    plat::wr_i64(sys_para, kGold, 999);
    EXPECT_FALSE(usable(BattleUnit(8), 513));
    plat::wr_i64(sys_para, kGold, 1000);
    EXPECT_TRUE(usable(BattleUnit(8), 513));

    EXPECT_FALSE(usable(BattleUnit(8).status(kStatusNoSpells, 3), kFireSpell));
    EXPECT_TRUE(usable(BattleUnit(8).status(kStatusNoSpells, 3), kPlain));

    mp_cost(kPlain, 10);
    // MP equal to the cost is enough; one less is refused.
    EXPECT_TRUE(usable(BattleUnit(8).mp(10), kPlain));
    EXPECT_FALSE(usable(BattleUnit(8).mp(9), kPlain));
    EXPECT_TRUE(usable(BattleUnit(8).mp(0), kSpecial + kPlain)); // a special move costs no MP
    mp_cost(kPlain, 0);

    EXPECT_FALSE(usable(BattleUnit(8), kItemAction));
    // Nothing but the bag changes between the two checks, so holding the item is what makes the
    // action usable.
    bag_add(kItem);
    EXPECT_TRUE(usable(BattleUnit(8), kItemAction));

    // One short of the courage cost of 5 set above; exactly 5 is accepted further down.
    plat::wr_u32(sys_para, kCourage, 4);
    EXPECT_FALSE(usable(BattleUnit(8), kSpecial + kPlain));
    EXPECT_TRUE(usable(BattleUnit(30).side(2), kSpecial + kPlain)); // enemies pay no courage
    plat::wr_u32(sys_para, kCourage, 5);
    EXPECT_TRUE(usable(BattleUnit(8), kSpecial + kPlain));

    // The HP cost plays no part: an action that takes all HP stays usable.
    EXPECT_TRUE(usable(BattleUnit(8).hp(1), 83));
}

} // namespace costs_test

// The aura kinds: which kinds they are, when one counts as present, and the actions they (and the trial rules) seal.
#include <gtest/gtest.h>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_grid.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace {

using Aura = RulesWorld;

// Both ends belong to the range: 682 and 712 are aura kinds, 681 and 713 are not. That makes 712 -
// 682 + 1 = 31 kinds, the bound of the loops further down.
TEST_F(Aura, TheKindRange) {
    EXPECT_FALSE(btl_is_aura_kind(681));
    EXPECT_TRUE(btl_is_aura_kind(682));
    EXPECT_TRUE(btl_is_aura_kind(712));
    EXPECT_FALSE(btl_is_aura_kind(713));
    EXPECT_FALSE(btl_is_aura_kind(-5));
}

// Five records of kind 690 are placed and two count: a unit has to be on side 2, not fallen and
// not away. The other three break one condition each, so losing a condition would raise the count
// to 3.
TEST_F(Aura, OnlyPresentStandingEnemiesCount) {
    BattleUnit(690).side(2).make();
    BattleUnit(690).side(2).make();
    BattleUnit(690).side(2).state(BTL_STATE_FALLEN).make(); // fallen, record still in use
    BattleUnit(690).side(2).away().make();
    BattleUnit(690).side(1).make(); // a party unit of the kind
    EXPECT_EQ(btl_aura_kind_count(690), 2);
    EXPECT_EQ(btl_aura_kind_count(691), 0);
}

TEST_F(Aura, EachKindHasItsOwnCount) {
    // The position in the table is the kind minus 682, so the order matters. Neighbouring kinds
    // get different counts (0, 1, 2, 0, ...), which makes a function that scans for its
    // neighbour's kind show up.
    int32_t (*const counts[])() = {btl_aura_682_count, btl_aura_683_count, btl_aura_684_count, btl_aura_685_count,
                                   btl_aura_686_count, btl_aura_687_count, btl_aura_688_count, btl_aura_689_count,
                                   btl_aura_690_count, btl_aura_691_count, btl_aura_692_count, btl_aura_693_count,
                                   btl_aura_694_count, btl_aura_695_count, btl_aura_696_count, btl_aura_697_count,
                                   btl_aura_698_count, btl_aura_699_count, btl_aura_700_count, btl_aura_701_count,
                                   btl_aura_702_count, btl_aura_703_count, btl_aura_704_count, btl_aura_705_count,
                                   btl_aura_706_count, btl_aura_707_count, btl_aura_708_count, btl_aura_709_count,
                                   btl_aura_710_count, btl_aura_711_count, btl_aura_712_count};
    // Kind 682 + k appears k % 3 times.
    for (int32_t k = 0; k < 31; k++)
        for (int32_t n = 0; n < k % 3; n++) BattleUnit(682 + k).side(2).make();
    for (int32_t k = 0; k < 31; k++) EXPECT_EQ(counts[k](), k % 3) << "kind " << 682 + k;
}

// An execution freezes the counts; frozen, they answer every kind as the live scan does, and thawed they see what
// changed since.
TEST_F(Aura, FrozenCountsAnswerAsTheLiveOnes) {
    for (int32_t k = 0; k < 31; k++)
        for (int32_t n = 0; n < k % 4; n++) BattleUnit(682 + k).side(2).make();
    BattleUnit(700).side(2).state(BTL_STATE_FALLEN).make();
    BattleUnit(30).side(2).make(); // not an aura kind: counted live even while frozen
    BTL_AURA_COUNTS live{}, frozen{};
    btl_aura_counts(&live);
    uint8_t* late = nullptr;
    {
        // The counts are frozen while these objects live. A second freeze inside the first must
        // change nothing, and both end at the closing brace.
        BtlAuraFreeze still;
        BtlAuraFreeze nested;
        btl_aura_counts(&frozen);
        for (int32_t k = 0; k < 31; k++) EXPECT_EQ(btl_aura_kind_count(682 + k), k % 4) << "kind " << 682 + k;
        // Kind 700 has k = 18 and so starts with 18 % 4 = 2 standing units. The newcomer makes it
        // 3, which may show only after the thaw.
        late = BattleUnit(700).side(2).make();
        EXPECT_EQ(btl_aura_700_count(), 18 % 4) << "frozen: the newcomer is not seen";
        EXPECT_EQ(btl_aura_kind_count(30), 1);
    }
    for (int32_t k = 0; k < 31; k++) EXPECT_EQ(frozen.n[k], live.n[k]) << "kind " << 682 + k;
    EXPECT_EQ(btl_aura_700_count(), 18 % 4 + 1);
    // The state is written straight into the record, with no call that could announce it: the next
    // live scan has to find it and go back from 3 to 2.
    plat::wr_u32(late, CHR::OFF_STATE, BTL_STATE_FALLEN);
    EXPECT_EQ(btl_aura_700_count(), 18 % 4);
}

TEST_F(Aura, SealedActions) {
    // Adding kSpecial to an action's number names its special form. Seals look through it: 16384 +
    // 48 is sealed like spell 48, and 16384 + 1 passes under kind 686 like the attack itself.
    constexpr int32_t kSpell = 48, kHealSpell = 84, kHeal = 424, kItemHeal = 660, kPlain = 300, kSpecial = 16384;
    uint8_t* party = BattleUnit(8).side(1).make();
    uint8_t* enemy = BattleUnit(30).side(2).make();
    struct Case {
        const char* what;
        int32_t trial, aura, action;
        bool permitted;
    } cases[] = {
        {"a spell", 0, 0, kSpell, true},
        {"a spell under 魔法禁止", 12, 0, kSpell, false},
        {"a spell under kind 684", 0, 684, kSpell, false},
        {"a special spell under kind 684", 0, 684, kSpecial + kSpell, false},
        {"a healing spell under 回復禁止", 13, 0, kHealSpell, false},
        {"healing under kind 685", 0, 685, kHeal, false},
        {"a plain action under kind 685", 0, 685, kPlain, true},
        {"the attack under kind 686", 0, 686, 1, true},
        {"its special form under kind 686", 0, 686, kSpecial + 1, true},
        {"action 40 under kind 686", 0, 686, 40, true},
        {"an item under kind 686", 0, 686, kItemHeal, true},
        {"another action under kind 686", 0, 686, kPlain, false},
        {"a special move under kind 686", 0, 686, kSpecial + kPlain, false},
        {"action 481 under kind 687", 0, 687, 481, false},
        {"the special 459 under kind 687", 0, 687, kSpecial + 459, false},
        {"action 423 under kind 687", 0, 687, 423, true},
    };
    for (const Case& c : cases) {
        // A fresh world keeps the aura unit of one case from sealing actions in the next, so both
        // units have to be made again after it.
        battle_world_clear();
        party = BattleUnit(8).side(1).make();
        enemy = BattleUnit(30).side(2).make();
        if (c.trial) current_trial(c.trial);
        if (c.aura) BattleUnit(c.aura).side(2).make();
        EXPECT_EQ(btl_skill_permitted(party, c.action), c.permitted ? 1 : 0) << c.what;
        EXPECT_EQ(btl_skill_permitted(enemy, c.action), 1) << c.what << ": enemies are never sealed";
    }
    // Without a unit the answer is 0, even for the plain attack.
    EXPECT_EQ(btl_skill_permitted(nullptr, 1), 0);
}

} // namespace

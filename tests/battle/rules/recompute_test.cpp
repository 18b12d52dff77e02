// The battle values: buffs and debuffs, the aura kinds present and a few states applied to the derived values.
#include <gtest/gtest.h>

#include <vector>

#include "battle/rules/btl_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace recompute_test {

// Battle values by index.
enum : uint32_t {
    // These are slot numbers of 8-byte values, not byte offsets: kMove lies at 2184 + 8 x 12 =
    // 2280. The tests also rely on the order, as the loop over the first ten values runs from
    // kMaxHp to kCharm.
    kMaxHp = 0,
    kAttack = 2,
    kDefence = 3,
    kAttackMagic = 4,
    kRecovery = 5,
    kMagicDefence = 6,
    kSpeed = 7,
    kDexterity = 8,
    kCharm = 9,
    kHit = 10,
    kDodge = 11,
    kMove = 12,
    kReach1 = 13,
    kReach2 = 14,
    kCritical = 15,
    kCall = 20,
    kSecondCounter = 23,
    kGuard = 27,
    kBlock = 28
};
// The blocks lie 256 bytes apart, room for 32 values of 8 bytes, and share the same indices.
constexpr uint32_t kDerived = 1928, kBattle = 2184; // offsets in the unit record

int64_t battle(const uint8_t* u, uint32_t i) {
    return plat::rd_i64(u, kBattle + 8 * i);
}

// A unit whose derived values are 100 each (movement 3, reaches 4).
BattleUnit& common(BattleUnit& b) {
    // A base of 100 lets a result be read as a percentage. The loop has to come before the
    // movement and reach values, which it would otherwise overwrite.
    for (int32_t i = 0; i < 32; i++) b.stat(i, 100);
    return b.stat(kMove, 3).stat(kReach1, 4).stat(kReach2, 4);
}
// Each pair is (id, level) and is added by a call of its own, so an id may be listed twice to
// stack two entries.
uint8_t* party(std::vector<std::pair<int32_t, int32_t>> statuses = {}, int32_t kind = 8) {
    BattleUnit b(kind);
    common(b.side(1));
    for (auto [id, level] : statuses) b.status(id, 3, level);
    return b.make();
}
uint8_t* enemy(int32_t kind = 30) {
    BattleUnit b(kind);
    return common(b.side(2)).make();
}

using Recompute = RulesWorld;

TEST_F(Recompute, AuraKindsStrengthenEnemiesAndWeakenTheParty) {
    BattleUnit(710).side(2).make();
    BattleUnit(710).side(2).make();
    uint8_t* e = enemy();
    uint8_t* p = party();
    // The aura units are already on the field here; a recompute has to follow the change it is
    // meant to pick up.
    btl_stats_recompute(e);
    btl_stats_recompute(p);
    EXPECT_EQ(battle(e, kAttack), 200); // two of kind 710: x (2 + 2) x 50 %
    EXPECT_EQ(battle(e, kAttackMagic), 200);
    EXPECT_EQ(battle(e, kDefence), 100);
    EXPECT_EQ(battle(p, kAttack), 100);

    // Clears away the two units of kind 710 so that one of each kind counts below. The old
    // pointers are not used again: both units are built anew.
    battle_world_clear();
    BattleUnit(710).side(2).make();
    BattleUnit(711).side(2).make();
    BattleUnit(712).side(2).make();
    BattleUnit(695).side(2).make();
    BattleUnit(696).side(2).make();
    e = enemy();
    p = party();
    btl_stats_recompute(e);
    btl_stats_recompute(p);
    // One each: 710 x 150 %, 711 x 150 %, 712 x 125 % on attack to charm.
    const int64_t want_enemy[] = {100, 100, 187, 187, 187, 125, 187, 125, 125, 125};
    // Kinds 695 and 696 together halve the party's attack, defence, attack magic and magic
    // defence, and leave recovery at 100. The enemy's 187 is 100 x 150 % x 125 % = 187.5, cut to a
    // whole number.
    const int64_t want_party[] = {100, 100, 50, 50, 50, 100, 50, 100, 100, 100};
    for (uint32_t i = 0; i < 10; i++) {
        EXPECT_EQ(battle(e, i), want_enemy[i]) << "enemy value " << i;
        EXPECT_EQ(battle(p, i), want_party[i]) << "party value " << i;
    }
}

TEST_F(Recompute, BuffLevelsOfDefenceAndSpeed) {
    struct Case {
        const char* what;
        // A level is worth 25 %, and entries of one id add up. Defence-down sets defence-up aside:
        // up 4 with down 2 gives 100 - 50 = 50. Speed levels offset each other instead: up 1 with
        // down 2 leaves one level down, so speed 75 and movement 3 - 1 = 2. Movement changes by
        // one a level but stays at 1 or more, even where a level-4 entry brings speed to 0.
        std::vector<std::pair<int32_t, int32_t>> statuses; // (id, level)
        int64_t defence, speed, move;
    } cases[] = {
        {"none", {}, 100, 100, 3},
        {"defence up 1", {{17, 1}}, 125, 100, 3},
        {"defence up 2", {{17, 1}, {17, 1}}, 150, 100, 3},
        {"a level-4 defence entry", {{17, 4}}, 200, 100, 3},
        {"defence down 1", {{18, 1}}, 75, 100, 3},
        {"defence down wins over up", {{17, 4}, {18, 2}}, 50, 100, 3},
        {"a speed-up raises speed", {{12, 1}}, 100, 125, 4},
        {"speed up 2", {{12, 2}}, 100, 150, 5},
        {"speed down 1", {{13, 1}}, 100, 75, 2},
        {"speed down 2", {{13, 2}}, 100, 50, 1},
        {"a level-4 speed-down entry", {{13, 4}}, 100, 0, 1},
        {"speed down wins over up", {{12, 1}, {13, 2}}, 100, 75, 2},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        uint8_t* u = party(c.statuses);
        btl_stats_recompute(u);
        EXPECT_EQ(battle(u, kDefence), c.defence) << c.what;
        EXPECT_EQ(battle(u, kSpeed), c.speed) << c.what;
        EXPECT_EQ(battle(u, kMove), c.move) << c.what;
    }
}

TEST_F(Recompute, States) {
    uint8_t* u = party({{162, 1}});
    btl_stats_recompute(u);
    EXPECT_EQ(battle(u, kDefence), 200);
    EXPECT_EQ(battle(u, kMagicDefence), 200);

    // Status 172 strengthens attack to charm by 25 %, and adds to hit, movement and the second counter; the
    // values from index 10 on are not multiplied.
    u = party({{172, 1}});
    btl_stats_recompute(u);
    for (uint32_t i : {kAttack, kDefence, kAttackMagic, kRecovery, kMagicDefence, kSpeed, kDexterity, kCharm})
        EXPECT_EQ(battle(u, i), 125) << i;
    // Hit gains a flat 10; the factor of 25 % would have given 125. Dodge and critical, still at
    // 100, show that the addition is limited to certain values.
    EXPECT_EQ(battle(u, kHit), 110);
    EXPECT_EQ(battle(u, kDodge), 100);
    EXPECT_EQ(battle(u, kMove), 4);
    EXPECT_EQ(battle(u, kCritical), 100);
    EXPECT_EQ(battle(u, kSecondCounter), 110);
    EXPECT_EQ(battle(u, kMaxHp), 100);

    u = party({{161, 1}});
    btl_stats_recompute(u);
    EXPECT_EQ(battle(u, kGuard), 200);
    EXPECT_EQ(battle(u, kBlock), 200);
    // Status 161 doubles guard and block at the price of one movement: 3 - 1 = 2.
    EXPECT_EQ(battle(u, kMove), 2);

    // A truncating factor: 7 x 125 % is 8.
    uint8_t* small = BattleUnit(8).side(1).stat(kAttack, 7).status(172, 3).make();
    btl_stats_recompute(small);
    EXPECT_EQ(battle(small, kAttack), 8);
    // A null unit must be accepted; there is no result to compare, so returning from the call is
    // the whole check.
    btl_stats_recompute(nullptr);
}

TEST_F(Recompute, Movement) {
    constexpr int32_t kFixedKind = 40;
    // Set once ahead of the loop: the class belongs to the kind's data and has to outlast the
    // clearing of the battle world between cases.
    md.kind_of(kFixedKind).cls(8);
    struct Case {
        const char* what;
        bool is_enemy;
        int32_t kind;
        std::vector<std::pair<int32_t, int32_t>> statuses;
        int32_t aura682, aura706;
        int64_t move;
    } cases[] = {
        {"status 164 adds 3", false, 8, {{164, 1}}, 0, 0, 6},
        {"status 165 adds 10", false, 8, {{165, 1}}, 0, 0, 13},
        {"never below 1 by statuses", false, 8, {{161, 1}, {13, 4}}, 0, 0, 1},
        {"kind 682 takes one a piece from the party", false, 8, {}, 2, 0, 1},
        {"and leaves at least 1", false, 8, {}, 5, 0, 1},
        {"kind 706 gives enemies one a piece", true, 30, {}, 0, 2, 5},
        {"but not a kind of class 8, which never moves", true, kFixedKind, {}, 0, 2, 0},
        {"the castle stays", false, 656, {{165, 1}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        // One movement less a piece for the party: 3 - 2 = 1, and five units, which would give -2,
        // are held at 1.
        for (int32_t i = 0; i < c.aura682; i++) BattleUnit(682).side(2).make();
        // One more a piece for enemies: 3 + 2 = 5. A class 8 kind stays at 0, so neither this
        // bonus nor the lower limit of 1 applies to it.
        for (int32_t i = 0; i < c.aura706; i++) BattleUnit(706).side(2).make();
        // Built by hand because party() fixes the side to 1 and enemy() takes no statuses.
        BattleUnit b(c.kind);
        common(b.side(c.is_enemy ? 2 : 1));
        for (auto [id, level] : c.statuses) b.status(id, 3, level);
        uint8_t* u = b.make();
        btl_stats_recompute(u);
        EXPECT_EQ(battle(u, kMove), c.move) << c.what;
    }
    // A kind of class 8 loses its movement in the derived values too.
    uint8_t* fixed = BattleUnit(kFixedKind).side(1).stat(kMove, 3).make();
    btl_stats_recompute(fixed);
    // The recompute writes to the derived block as well, here turning the 3 set above into 0.
    EXPECT_EQ(plat::rd_i64(fixed, kDerived + 8 * kMove), 0);
    EXPECT_EQ(battle(fixed, kMove), 0);
}

TEST_F(Recompute, ReachValuesFollowTheAurasAndTheActiveSkill) {
    uint8_t* s = md.record(para::TBL_SKILL, 400);
    s[SKL::OFF_TARGET_KIND] = 3;
    plat::wr_i32(s, SKL::OFF_RANGE, 3); // two more
    md.record(para::TBL_SKILL, 401)[SKL::OFF_TARGET_KIND] = 4;
    BattleUnit(683).side(2).make();
    BattleUnit(707).side(2).make();
    uint8_t* p = party();
    uint8_t* e = enemy();
    btl_stats_recompute(p);
    btl_stats_recompute(e);
    // From the base of 4, kind 683 takes one from the party, and kind 707 gives the enemy one,
    // hence 5 below.
    EXPECT_EQ(battle(p, kReach1), 3);
    EXPECT_EQ(battle(p, kReach2), 3);
    EXPECT_EQ(battle(e, kReach1), 5);
    // The first reach value is the reach of an active skill of target kind 3, the second of kinds 4 and 5.
    plat::wr_i32(p, CHR::OFF_SEL_SKILL, 400);
    // Skill 400 now counts towards the first value: 4 + 2 for its range - 1 for kind 683 = 5.
    btl_stats_recompute(p);
    EXPECT_EQ(battle(p, kReach1), 5);
    EXPECT_EQ(battle(p, kReach2), 3);
    plat::wr_i32(p, CHR::OFF_SEL_SKILL, 401);
    // The first value falls back from 5 to 3, so a recompute starts from the derived values and
    // repeated calls do not pile up.
    btl_stats_recompute(p);
    EXPECT_EQ(battle(p, kReach1), 3);
    EXPECT_EQ(battle(p, kReach2), 3);
    // A reach of 0 stays 0.
    uint8_t* none = BattleUnit(8).side(1).stat(kReach1, 0).make();
    // Kind 683 is still on the field, so this shows that a reach of 0 is neither lowered further
    // nor raised to 1.
    btl_stats_recompute(none);
    EXPECT_EQ(battle(none, kReach1), 0);
}

TEST_F(Recompute, EnemyBonusesOfTheAuraKinds) {
    BattleUnit(703).side(2).make();
    BattleUnit(705).side(2).make();
    uint8_t* e = enemy();
    uint8_t* p = party();
    btl_stats_recompute(e);
    btl_stats_recompute(p);
    // Both aura kinds are present for both units, but the bonuses to call and second counter go to
    // side 2 alone; the party keeps its 100.
    EXPECT_EQ(battle(e, kCall), 200);
    EXPECT_EQ(battle(e, kSecondCounter), 200);
    EXPECT_EQ(battle(p, kCall), 100);
    EXPECT_EQ(battle(p, kSecondCounter), 100);
}

} // namespace recompute_test

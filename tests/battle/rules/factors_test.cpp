// Mastery passives, the equipment ability constants, charge factors, status chances against resistances, and the
// resistance, flat-guard and slayer factors of attacks.
#include <gtest/gtest.h>

#include <vector>

#include "battle/rules/btl_charge.hpp"
#include "battle/rules/btl_mastery.hpp"
#include "battle/rules/btl_resist.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace {

// Unit record fields, by their offsets in the save format.
constexpr uint32_t kAttrTable = 6432, kResistPct = 8822, kResistFlat = 8950, kKindBytes = 9596, kCounters = 9206;
constexpr int32_t kSleep = 37;  // a status attribute
constexpr int32_t kFire = 1;    // an element attribute
constexpr int32_t kBreath = 27; // a breath-like attribute

class Factors : public RulesWorld {
protected:
    // An action with its attribute, power kind and status chance rows.
    int32_t action(int32_t id, int32_t attr, int32_t power_kind = 0, int32_t chance = 0, int32_t alt = 0,
                   bool user_rate = false) {
        uint8_t* r = md.record(para::TBL_SKILL, id);
        plat::wr_i32(r, SKL::OFF_STAT_INDEX, attr);
        plat::wr_i32(r, SKL::OFF_POWER_KIND, power_kind);
        plat::wr_i32(r, SKL::OFF_STATE_CHANCE, chance);
        plat::wr_i32(r, SKL::OFF_STATE_CHANCE_ALT, alt);
        plat::wr_i32(r, SKL::OFF_USES_USER_RATE, user_rate ? 1 : 0);
        return id;
    }
    // Every resistance percentage and flat guard the same, index 5 apart (element spells are also held to it).
    static void resistances(uint8_t* u, int16_t pct, int16_t pct5, int16_t flat = 0, int16_t flat5 = 0) {
        for (uint32_t i = 0; i < 64; i++) {
            plat::wr_u16(u, kResistPct + 2 * i, static_cast<uint16_t>(i == 5 ? pct5 : pct));
            plat::wr_u16(u, kResistFlat + 2 * i, static_cast<uint16_t>(i == 5 ? flat5 : flat));
        }
    }
};

TEST_F(Factors, Masteries) {
    const int32_t weapons[][2] = {{1, 1158},  {2, 1159},  {5, 1161},  {8, 1164},  {9, 1160},  {10, 1165}, {11, 1166},
                                  {12, 1168}, {14, 1167}, {15, 1169}, {16, 1163}, {17, 1162}, {18, 1170}};
    for (const auto& w : weapons) {
        md.record(para::TBL_SKILL, 300)[SKL::OFF_WEAPON_REQ] = static_cast<uint8_t>(w[0]);
        uint8_t* u = BattleUnit(8).specials({w[1], w[1], 1171}).make();
        EXPECT_EQ(btl_skill_weapon_mastery(u, 300), 2) << "category " << w[0];
        EXPECT_EQ(btl_skill_weapon_mastery(BattleUnit(8).make(), 300), 0);
    }
    md.record(para::TBL_SKILL, 300)[SKL::OFF_WEAPON_REQ] = 3; // no mastery of its own
    EXPECT_EQ(btl_skill_weapon_mastery(BattleUnit(8).specials({1158}).make(), 300), 0);

    const int32_t families[][4] = {{48, 52, 938, 1146}, {54, 57, 942, 1150}, {58, 61, 939, 1147},
                                   {62, 65, 940, 1148}, {66, 69, 941, 1149}, {70, 73, 943, 1151},
                                   {74, 76, 945, 1153}, {77, 77, 944, 1152}, {80, 82, 946, 1154},
                                   {84, 89, 937, 1156}, {90, 93, 949, 1157}, {469, 474, 947, 1155}};
    for (const auto& f : families) {
        uint8_t* u = BattleUnit(8).specials({f[2], f[3], f[3]}).make();
        for (int32_t a : {f[0], f[1], 16384 + f[1]}) {
            EXPECT_EQ(btl_skill_family_mastery(u, a), 1) << a;
            EXPECT_EQ(btl_skill_family_mastery2(u, a), 2) << a;
        }
        EXPECT_EQ(btl_skill_family_mastery(u, 53), 0); // between two families
        EXPECT_EQ(btl_skill_family_mastery2(u, 94), 0);
    }
    EXPECT_EQ(btl_skill_family_mastery(nullptr, 48), 0);
    EXPECT_EQ(btl_skill_weapon_mastery(nullptr, 300), 0);
}

TEST_F(Factors, PassiveSlotsEquipmentConstantsAndDerivedValues) {
    const int32_t slots[][2] = {{1, 13},  {2, 11},  {3, 10},  {4, 12},   {5, 14},  {6, 15},  {7, 50},  {8, 51},
                                {9, 31},  {10, 59}, {11, 17}, {79, 17},  {12, 57}, {13, 58}, {17, 21}, {18, 22},
                                {22, 16}, {23, 52}, {24, 43}, {26, 53},  {27, 54}, {28, 55}, {29, 56}, {33, 44},
                                {34, 49}, {35, 46}, {36, 46}, {37, 48},  {38, 18}, {39, 47}, {40, -1}, {41, -1},
                                {42, -1}, {43, -1}, {44, 28}, {69, 439}, {14, 0},  {45, 0},  {0, 0},   {80, 0}};
    for (const auto& s : slots) EXPECT_EQ(btl_passive_ability_id(s[0]), s[1]) << s[0];

    uint8_t* u = BattleUnit(8).stat(0, 500).stat(1, 60).stat(3, 33).stat(7, 44).battle(7, 99).make();
    EXPECT_EQ(btl_equip_ability_sum(u, 22), 0);
    EXPECT_EQ(btl_equip_ability_pct(u, 22), 100);
    EXPECT_EQ(btl_equip_ability_pct(u, 23), 0);
    EXPECT_EQ(btl_equip_ability_rate(u, 5), 100);
    EXPECT_EQ(btl_equip_charge_bonus(u), 0);
    EXPECT_EQ(btl_equip_tension_bonus(u), 0);
    EXPECT_EQ(btl_equip_ability_pct(nullptr, 22), 0);
    EXPECT_EQ(btl_equip_ability_rate(nullptr, 5), 0);
    EXPECT_EQ(btl_unit_max_hp(u), 500);
    EXPECT_EQ(btl_unit_max_mp(u), 60);
    EXPECT_EQ(btl_unit_defence_base(u), 33);
    EXPECT_EQ(btl_unit_speed_base(u), 44); // the derived value, not the battle value
    EXPECT_EQ(btl_unit_max_hp(nullptr), 0);
}

TEST_F(Factors, ChargeLevels) {
    struct Case {
        int32_t level; // -1: no status 69
        int32_t charge, factor, guard, resist;
    } cases[] = {
        {-1, 0, 100, 100, 100}, {0, 1, 170, 100, 80}, {1, 2, 300, 90, 75},
        {2, 3, 500, 80, 66},    {3, 4, 750, 70, 50},  {9, 10, 750, 70, 50}, // a damaged level counts as the top
    };
    for (const Case& c : cases) {
        BattleUnit b(8);
        if (c.level >= 0) b.status(kStatusTension, 100, c.level);
        uint8_t* u = b.make();
        EXPECT_EQ(btl_charge_level(u), c.charge);
        EXPECT_EQ(btl_charge_factor(u), c.factor);
        EXPECT_EQ(btl_charge_guard_factor(u), c.guard);
        EXPECT_EQ(btl_charge_resist_factor(u), c.resist);
    }
    EXPECT_EQ(btl_charge_factor(nullptr), 100);
}

TEST_F(Factors, StatusChances) {
    // Row 8 of the status table gives 60 against attribute column 1; row 7 gives 20.
    const int32_t sleep = action(400, 0, 0, 8);
    struct Case {
        const char* what;
        std::vector<int32_t> abilities, statuses;
        int32_t attr;
        int64_t want;
    } cases[] = {
        {"the table's 60", {}, {}, kSleep, 60},
        {"resistance class a 0 doubles it", {990}, {}, kSleep, 120},
        {"class a 2 takes a quarter", {989}, {}, kSleep, 15},
        {"class a 3 a sixteenth", {988}, {}, kSleep, 3},
        {"class b 0 doubles it", {1024}, {}, kSleep, 120},
        {"class b 2 takes a sixteenth", {1026}, {}, kSleep, 3},
        {"class b 3 stops it, whatever class a says", {990, 1025}, {}, kSleep, 0},
        {"statuses 162 and 170 stop the effect kinds outright", {}, {170}, kSleep, 0},
        {"status 55 wards the statuses of its attributes", {}, {55}, kSleep, 0},
        {"attribute 0 skips the classes", {990}, {}, 0, 60},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        // The class-a abilities resist the sleep element, the class-b ones the sleep effect.
        for (int32_t a : {988, 989, 990}) plat::wr_i32(md.record(para::TBL_SKILL, a), SKL::OFF_STAT_INDEX, kSleep);
        for (int32_t a : {1024, 1025, 1026}) plat::wr_i32(md.record(para::TBL_SKILL, a), SKL::OFF_POWER_KIND, kSleep);
        uint8_t* actor = BattleUnit(8).side(1).make();
        BattleUnit t(30);
        t.side(2);
        if (!c.abilities.empty()) t.specials(c.abilities);
        for (int32_t s : c.statuses) t.status(s, 3);
        uint8_t* target = t.make();
        target[kAttrTable + c.attr] = 1;
        EXPECT_EQ(btl_state_chance(actor, target, sleep, c.attr), c.want) << c.what;
    }
    EXPECT_EQ(btl_state_chance(nullptr, BattleUnit(30).make(), sleep, kSleep), 0);
}

TEST_F(Factors, WhatTheStatusChanceReadsBesideResistances) {
    constexpr int32_t kColumn = 2;
    uint8_t* party = BattleUnit(8).side(1).make();
    uint8_t* stage = BattleUnit(30).side(2).make();
    auto target = [&](std::vector<int32_t> statuses) {
        BattleUnit t(31);
        t.side(2);
        for (int32_t s : statuses) t.status(s, 3, s == 69 ? 3 : 1);
        uint8_t* u = t.make();
        u[kAttrTable + kSleep] = kColumn;
        return u;
    };
    // Row 6 against column 2 is 50; the target's statuses 157, 156 and 158 (in that order the table's three
    // condition flags) choose replacement rows: 158 row 5 (75), 157 alone row 7 (10), 156 alone row 5 (75).
    const int32_t row6 = action(400, 0, 0, 6);
    EXPECT_EQ(btl_state_chance(party, target({}), row6, kSleep), 50);
    EXPECT_EQ(btl_state_chance(party, target({158}), row6, kSleep), 75);
    EXPECT_EQ(btl_state_chance(party, target({157}), row6, kSleep), 10);
    EXPECT_EQ(btl_state_chance(party, target({156}), row6, kSleep), 75);
    EXPECT_EQ(btl_state_chance(party, target({157, 156}), row6, kSleep), 50);

    // A stage unit uses the alternative row when the action has one.
    const int32_t alt = action(401, 0, 0, 6, 8); // row 8, column 2: 30
    EXPECT_EQ(btl_state_chance(party, target({}), alt, kSleep), 50);
    EXPECT_EQ(btl_state_chance(stage, target({}), alt, kSleep), 30);
    EXPECT_EQ(btl_state_chance(stage, target({}), row6, kSleep), 50);

    // Charge: the actor's for actions that scale with the user's rate, and always the target's.
    const int32_t rated = action(402, 0, 0, 6, 0, true);
    uint8_t* charged = BattleUnit(8).side(1).status(kStatusTension, 100, 3).make();
    EXPECT_EQ(btl_state_chance(charged, target({}), rated, kSleep), 375);
    EXPECT_EQ(btl_state_chance(charged, target({}), row6, kSleep), 50);
    EXPECT_EQ(btl_state_chance(party, target({69}), rated, kSleep), 25);

    // Action 131 never lands on a target holding status 161.
    action(131, 0, 0, 6);
    EXPECT_EQ(btl_state_chance(party, target({161}), 131, kSleep), 0);
    EXPECT_EQ(btl_state_chance(party, target({161}), row6, kSleep), 50);

    // The share of the action's own attribute the target takes scales the chance.
    const int32_t fire_sleep = action(403, kFire, 0, 6);
    uint8_t* t = target({});
    resistances(t, 40, 40);
    EXPECT_EQ(btl_state_chance(party, t, fire_sleep, kSleep), 20);
}

TEST_F(Factors, ResistancePercentages) {
    constexpr int32_t kSpellFire = 48;
    action(kSpellFire, kFire);
    const int32_t fire = action(400, kFire), sleep = action(401, kSleep), plain = action(402, 0);
    const int32_t kind_only = action(403, 0, kSleep), odd = action(404, 50), breath = action(405, kBreath);
    uint8_t* u = BattleUnit(30).side(2).make();
    resistances(u, 80, 50);
    EXPECT_EQ(btl_resist_pct(u, sleep, nullptr), 80);
    EXPECT_EQ(btl_resist_pct(u, fire, nullptr), 80);       // no spell: not held to index 5
    EXPECT_EQ(btl_resist_pct(u, kSpellFire, nullptr), 50); // an element spell is
    EXPECT_EQ(btl_resist_pct(u, plain, nullptr), 100);
    EXPECT_EQ(btl_resist_pct(u, kind_only, nullptr), 80); // the power kind stands in for a missing attribute
    EXPECT_EQ(btl_resist_pct(u, odd, nullptr), 100);      // outside the element and status attributes
    EXPECT_EQ(btl_resist_pct(u, breath, nullptr), 100);
    // A weapon imbued by the attacker's status gives a plain action its element.
    uint8_t* imbued = BattleUnit(8).side(1).status(96, 3).make();
    EXPECT_EQ(btl_resist_pct(u, plain, imbued), 80);
    EXPECT_EQ(btl_resist_pct(u, kind_only, imbued), 80);
    action(kSpellFire, 0);
    EXPECT_EQ(btl_resist_pct(u, kSpellFire, imbued), 100); // spells are never imbued
    EXPECT_EQ(btl_resist_pct(nullptr, sleep, nullptr), 0);
}

TEST_F(Factors, AttackFactorsAndFlatGuard) {
    constexpr int32_t kSpellFire = 48;
    action(kSpellFire, kFire);
    const int32_t fire = action(400, kFire), breath = action(401, kBreath), sleep = action(402, kSleep);
    uint8_t* actor = BattleUnit(8).side(1).make();
    auto target = [&](std::vector<std::pair<int32_t, int32_t>> statuses) {
        BattleUnit t(30);
        t.side(2);
        for (auto [id, level] : statuses) t.status(id, 3, level);
        uint8_t* u = t.make();
        resistances(u, 80, 50, 7, 12);
        return u;
    };
    EXPECT_EQ(btl_attack_factor(actor, target({}), sleep), 100); // neither element nor breath
    EXPECT_EQ(btl_attack_factor(actor, target({}), fire), 80);
    EXPECT_EQ(btl_attack_factor(actor, target({}), kSpellFire), 50);
    EXPECT_EQ(btl_attack_factor(actor, target({}), breath), 100);
    EXPECT_EQ(btl_attack_factor(actor, target({{157, 1}}), breath), 80);
    EXPECT_EQ(btl_attack_factor(actor, target({{157, 1}, {157, 1}}), breath), 64);
    EXPECT_EQ(btl_attack_factor(actor, target({{157, 2}}), breath), 64);
    EXPECT_EQ(btl_attack_factor(actor, target({{157, 1}, {59, 1}}), breath), 40);
    EXPECT_EQ(btl_attack_factor(actor, target({{157, 2}, {59, 2}}), breath), 16);
    EXPECT_EQ(btl_attack_factor(actor, target({{157, 2}}), fire), 80); // 157 guards against breath only
    // The attack table's row for the action: row 4 gives 130 against column 0.
    action(403, kFire, 0, 4);
    EXPECT_EQ(btl_attack_factor(actor, target({}), 403), 104);
    EXPECT_EQ(btl_attack_factor(actor, nullptr, fire), 0);

    EXPECT_EQ(btl_flat_guard(target({}), fire), 7);
    EXPECT_EQ(btl_flat_guard(target({}), kSpellFire), 12); // the larger of its own and index 5
    EXPECT_EQ(btl_flat_guard(target({}), breath), 7);
    EXPECT_EQ(btl_flat_guard(target({}), sleep), 0);
}

// Worn features 1080 and 1081 take their amount in percent off element spells and breath.
TEST_F(Factors, EquipmentFeaturesCutElementSpellsAndBreath) {
    constexpr int32_t kArmour = 12, kSpellFire = 48;
    uint8_t* armour = md.item_of(kArmour, "鎧", 2, 20).record();
    plat::wr_i32(armour, ITEMD::OFF_FORGE_BASE, 100);
    plat::wr_i32(armour, ITEMD::OFF_FORGE_CAP, 800);
    const int32_t features[2][2] = {{1080, 20}, {1081, 50}};
    for (int32_t e = 0; e < 2; e++) {
        plat::wr_i32(armour, ITEMD::OFF_FEATURES + 8 * e, features[e][0]);
        plat::wr_i32(armour, ITEMD::OFF_FEATURES + 8 * e + 4, features[e][1]);
    }
    action(kSpellFire, kFire);
    const int32_t breath = action(400, kBreath), fire = action(401, kFire);
    uint8_t* u = BattleUnit(8).side(1).equip({kArmour}).make();
    resistances(u, 80, 50);
    // Forged to two stars, both features are active.
    plat::wr_u16(bag_handle_resolve(plat::rd_u32(u, CHR::equip_slot(0, 1))), IINST::OFF_FORGE, 240);
    EXPECT_EQ(btl_resist_pct(u, kSpellFire, nullptr), 40); // the lower 50, less 20 %
    EXPECT_EQ(btl_resist_pct(u, fire, nullptr), 80);       // not a spell: no cut
    EXPECT_EQ(btl_attack_factor(BattleUnit(30).side(2).make(), u, breath), 50);
}

// The attack table of btl_resist_lookup drops the status flags for breath-like attributes.
TEST_F(Factors, TheAttackTableLookUp) {
    uint8_t* u = BattleUnit(30).side(2).status(157, 3).make();
    u[kAttrTable + kFire] = 1;
    u[kAttrTable + kBreath] = 1;
    EXPECT_EQ(btl_resist_lookup(u, kFire, 1), 70); // 157: row 1's replacement row 2
    EXPECT_EQ(btl_resist_lookup(u, kBreath, 1), 80);
    action(400, kFire, 0, 1, 4);
    uint8_t* stage = BattleUnit(31).side(2).make();
    EXPECT_EQ(btl_resist_by_action(stage, u, 400, kFire), 115); // row 4 (the stage unit's), column 1
    EXPECT_EQ(btl_resist_lookup(nullptr, kFire, 1), 0);
}

TEST_F(Factors, Slayers) {
    // Attribute 105 names kind class 1.
    const int32_t slay = action(400, 105);
    uint8_t* target = BattleUnit(30).side(2).make();
    EXPECT_FALSE(btl_slay_double(target, slay));
    target[kKindBytes + 1] = 1;
    EXPECT_TRUE(btl_slay_double(target, slay));
    target[kKindBytes + 1] = 0;
    target[kKindBytes] = 1;
    EXPECT_TRUE(btl_slay_double(target, slay));
    EXPECT_FALSE(btl_slay_double(target, action(401, 101)));

    // Kind byte 2 maps back to 103 (the attacker's counter 10), byte 8 to 102 (counter 18), byte 17 beyond 109.
    uint8_t* attacker = BattleUnit(8).side(1).make();
    target[kKindBytes] = 2;
    target[kKindBytes + 1] = 8;
    EXPECT_EQ(btl_slayer_factor(attacker, target), 0);
    plat::wr_u16(attacker, kCounters + 2 * 18, 1);
    EXPECT_EQ(btl_slayer_factor(attacker, target), 150); // the first byte gives none, the second does
    target[kKindBytes + 1] = 17;
    EXPECT_EQ(btl_slayer_factor(attacker, target), 0);
    plat::wr_u16(attacker, kCounters + 2 * 10, 1);
    EXPECT_EQ(btl_slayer_factor(attacker, target), 150);
    EXPECT_EQ(btl_slayer_factor(nullptr, target), 0);
}

} // namespace

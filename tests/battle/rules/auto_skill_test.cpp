// The automatic skill rotation: where it starts after an action, the marks of used slots, the skill a unit takes
// at its turn when its own cannot be used, and the pick of a skill with somebody in reach.
#include <gtest/gtest.h>

#include <vector>

#include "battle/rules/btl_auto_skill.hpp"
#include "battle/rules/btl_execute.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"

namespace {

uint32_t selected(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_SEL_ENTRY);
}
std::vector<uint8_t> marks(const uint8_t* u) {
    return {u + CHR::OFF_AUTO_MARKS, u + CHR::OFF_AUTO_MARKS + 5};
}
void mark(uint8_t* u, std::initializer_list<uint32_t> slots) {
    for (uint32_t s : slots) u[CHR::OFF_AUTO_MARKS + s] = 1;
}

using AutoSkill = RulesWorld;

// After an action the start slot is drawn by the number of usable slots, and the first unmarked usable slot from
// it is taken.
TEST_F(AutoSkill, TheNextSkillAfterAnAction) {
    struct Case {
        const char* what;
        std::vector<int32_t> skills;
        std::vector<uint32_t> marked;
        uint16_t draw; // modulo 100
        uint32_t slot;
        std::vector<uint8_t> marks_after;
    };
    const Case cases[] = {
        {"five usable: the draw / 20", {40, 41, 42, 43, 44}, {}, 45, 2, {0, 0, 0, 0, 0}},
        {"four: 0 below 40, 1 below 60", {40, 41, 42, 43, 0}, {}, 159, 1, {0, 0, 0, 0, 0}},
        {"and 3 from 80", {40, 41, 42, 43, 0}, {}, 80, 3, {0, 0, 0, 0, 0}},
        {"three: 1 below 75", {40, 0, 41, 42, 0}, {}, 74, 2, {0, 0, 0, 0, 0}},
        {"two: 1 below 25", {40, 41, 0, 0, 0}, {}, 24, 1, {0, 0, 0, 0, 0}},
        {"and 0 from 25", {40, 41, 0, 0, 0}, {}, 25, 0, {0, 0, 0, 0, 0}},
        {"one: always 0, then on to it", {0, 0, 40, 0, 0}, {}, 99, 2, {0, 0, 0, 0, 0}},
        {"a marked slot is passed over", {40, 41, 42, 43, 44}, {2}, 45, 3, {0, 0, 1, 0, 0}},
        {"all usable slots marked: the marks are cleared", {40, 0, 42, 0, 0}, {0, 2}, 30, 0, {0, 0, 0, 0, 0}},
        {"a marked empty slot does not count", {40, 0, 42, 0, 0}, {0, 1}, 30, 2, {1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        uint8_t* u = BattleUnit(30).side(2).skills(c.skills).make();
        for (uint32_t s : c.marked) u[CHR::OFF_AUTO_MARKS + s] = 1;
        RandomScript script;
        script.rnd({c.draw});
        btl_auto_skill_next(u);
        EXPECT_EQ(script.rnd_left(), 0u) << c.what;
        EXPECT_EQ(selected(u), c.slot) << c.what;
        EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), c.skills[c.slot]) << c.what;
        EXPECT_EQ(marks(u), c.marks_after) << c.what;
    }
}

// Kind 1206 uses skill 563 in its second form only.
TEST_F(AutoSkill, TheShiftingKind) {
    for (uint16_t form : {0, 2}) {
        battle_world_clear();
        uint8_t* u = BattleUnit(1206).side(2).skills({563, 40, 41, 0, 0}).make();
        plat::wr_u16(u, CHR::OFF_EXTRA_TURNS, form);
        RandomScript script;
        script.rnd({0});
        btl_auto_skill_next(u);
        EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), form == 2 ? 563 : 40) << form;
    }
}

// Units that act for the player rotate nothing, nor draw.
TEST_F(AutoSkill, OnlyAutomaticUnitsRotate) {
    uint8_t* u = BattleUnit(8).skills({40, 41, 42, 0, 0}).make();
    mark(u, {0, 1, 2});
    RandomScript script;
    script.rnd({});
    btl_auto_skill_next(u);
    btl_auto_skill_turn(u);
    btl_auto_skill_pick(u);
    btl_auto_skill_mark(u, 40);
    EXPECT_EQ(selected(u), 0u);
    EXPECT_EQ(marks(u), (std::vector<uint8_t>{1, 1, 1, 0, 0}));
    btl_auto_marks_clear(u);
    EXPECT_EQ(marks(u), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
}

// At its turn a unit whose skill cannot be used now takes the first usable slot from a random start.
TEST_F(AutoSkill, TheTurnsSkill) {
    plat::wr_i32(md.record(para::TBL_SKILL, 48), SKL::OFF_MP_COST, 50);
    uint8_t* u = BattleUnit(30).side(2).skills({40, 48, 0, 0, 84}).skill(48).make();
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 1);
    {
        RandomScript script;
        script.rnd({3}); // start at slot 3: empty, then 4
        btl_auto_skill_turn(u);
        EXPECT_EQ(script.rnd_left(), 0u);
    }
    EXPECT_EQ(selected(u), 4u);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 84);
    {
        RandomScript script;
        script.rnd({});
        btl_auto_skill_turn(u); // 84 costs nothing: it stays
    }
    EXPECT_EQ(selected(u), 4u);
    // The battle scene's own choice is kept.
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 1);
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, 48);
    u[CHR::OFF_CHOICE_MARK] = 1;
    RandomScript script;
    script.rnd({});
    btl_auto_skill_turn(u);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 48);
}

// The pick: from the selected slot, an unused skill that reaches somebody; else a used one; else the slot it had.
TEST_F(AutoSkill, ThePickOfASkillWithSomebodyInReach) {
    struct Case {
        const char* what;
        std::vector<uint32_t> marked;
        bool party_near;
        uint32_t slot;
    };
    // Slot 0: 48 and slot 3: 84 reach three cells; slot 1: 40 one cell; slot 2: 563.
    const Case cases[] = {
        {"the first unused skill that reaches", {}, true, 3},
        {"a used one when no unused one does", {0, 3}, true, 3},
        {"back to its own slot when nothing reaches", {}, false, 1},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        for (int32_t id : {48, 84}) action(id).effect(1).area(5).target_kind(3);
        action(40).effect(1).area(5).target_kind(2);
        uint8_t* u = BattleUnit(30).side(2).cell(8, 3).stat(13, 3).skills({48, 40, 563, 84, 0}).skill(40).make();
        plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 1);
        for (uint32_t s : c.marked) u[CHR::OFF_AUTO_MARKS + s] = 1;
        if (c.party_near) BattleUnit(8).cell(5, 3).make();
        btl_auto_skill_pick(u);
        EXPECT_EQ(selected(u), c.slot) << c.what;
    }
    // Nothing while the shifting skill is selected.
    battle_world_clear();
    uint8_t* u = BattleUnit(30).side(2).skills({48, 563}).skill(563).make();
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 1);
    btl_auto_skill_pick(u);
    EXPECT_EQ(selected(u), 1u);
}

} // namespace

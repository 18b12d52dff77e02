// The learning table of a unit and learning from it: learning sets of human kinds; template, special-list,
// ancestry and inherited skills of the others; special forms and extra skills; the kind group's skills.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/growth/skill_learning.hpp"
#include "data/para_dat.hpp"
#include "growth_world.hpp"

namespace {

using namespace growth_test;

constexpr int32_t kMonster = 600;
constexpr int32_t F = kHissatsuBase;

using Table = std::vector<std::pair<int32_t, int64_t>>; // (id, level) in learning order

Table table_of(const uint8_t* u, int32_t kind, int64_t from, int64_t to) {
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    int32_t n = chr_learn_table(u, kind, from, to, ids, levels);
    Table t;
    for (int32_t i = 0; i < n; i++) t.emplace_back(ids[i], levels[i]);
    EXPECT_EQ(ids[n], 0);
    return t;
}

void set_ancestor(uint8_t* u, uint32_t entry, int32_t kind, uint16_t used = 1) {
    uint8_t* a = u + CHR::OFF_ANCESTRY + entry * ANCESTRY::SIZE;
    plat::wr_u16(a, ANCESTRY::OFF_USED, used);
    plat::wr_u16(a, ANCESTRY::OFF_KIND, static_cast<uint16_t>(kind));
}

class Learning : public World {
protected:
    void SetUp() override {
        World::SetUp();
        const std::pair<int32_t, uint8_t> own[] = {{48, 3}, {49, 3}, {84, 7},  {51, 2}, {52, 2},
                                                   {53, 2}, {54, 2}, {55, 10}, {85, 1}, {50, 1}};
        for (auto [id, level] : own) md.skill(id)[SKL::OFF_LEARN_LEVEL] = level;
        // A monster with learnable skills, a special skill, a special form at 10 and extras at 20 and 200.
        uint8_t* k = md.kind_of(kMonster, "ぷるぷる").learnable({84, 49, 48}).specials({855}).record();
        plat::wr_u16(k, KIND::OFF_SPECIAL_MOVES, 48);
        plat::wr_u16(k, KIND::OFF_EXTRA_SKILLS, 85);
        plat::wr_u16(k, KIND::OFF_EXTRA_SKILLS + 6, 50);
        // Ancestors' kinds: a parent (which also teaches 49), a grandparent, a great-grandparent, an unused one.
        md.kind_of(601).learnable({51, 49}).specials({856});
        md.kind_of(602).learnable({52});
        md.kind_of(603).learnable({53});
        md.kind_of(604).learnable({54});
        ASSERT_TRUE(md.bind());
    }
    // A monster made at level 5 with a special list, ancestors and an inherited special form.
    uint8_t* monster() {
        uint8_t* u = UnitSpec(kMonster).level(5).specials({860, 0, 0, 0, 0, 870}).make();
        set_ancestor(u, 0, 601);
        set_ancestor(u, 3, 602);
        set_ancestor(u, 12, 603);
        set_ancestor(u, 13, 604, 0);
        plat::wr_i32(u, CHR::OFF_INHERITED, F + 55);
        return u;
    }
};

TEST_F(Learning, AMonstersTableInLevelAndIdOrder) {
    uint8_t* u = monster();
    // Relative levels; output levels add the creation level 5. 49 comes once, at its lowest level.
    Table all = {{48, 8},    {49, 8},   {84, 12},   {F + 48, 15}, {85, 25},  {55, 50}, {855, 104},
                 {860, 104}, {51, 107}, {856, 204}, {50, 205},    {52, 207}, {53, 307}};
    EXPECT_EQ(table_of(u, kMonster, 1, 1000), all);
    EXPECT_EQ(table_of(u, kMonster, 10, 99), (Table{{F + 48, 15}, {85, 25}, {55, 50}, {855, 104}, {860, 104}}));
    EXPECT_EQ(table_of(u, kMonster, -5, 3), (Table{{48, 8}, {49, 8}}));
    EXPECT_TRUE(table_of(u, kMonster, 20, 19).empty());

    // A special form already learned and an extra skill already known are left out.
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 48 + 2, CHR::SKF_SPECIAL_LEARNED);
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 85 + 2, CHR::SKF_LEARNED);
    EXPECT_EQ(table_of(u, kMonster, 1, 25), (Table{{48, 8}, {49, 8}, {84, 12}}));

    // On the hard difficulties no learnable skill is taught; special skills, inherited ones and forms remain.
    set_difficulty(4);
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 48 + 2, 0);
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 85 + 2, 0);
    EXPECT_EQ(table_of(u, kMonster, 1, 1000),
              (Table{{F + 48, 15}, {85, 25}, {55, 50}, {855, 104}, {860, 104}, {856, 204}, {50, 205}}));
}

TEST_F(Learning, AHumansLearningSets) {
    md.skill(62, "まもり", 5)[SKL::OFF_LEARN_LEVEL] = 1;
    md.skill(48)[SKL::OFF_LEARN_LEVEL] = 4;
    auto set = [&](uint32_t index, std::initializer_list<std::pair<uint16_t, uint8_t>> entries) {
        uint8_t* r = md.record(para::TBL_SKILL_LEARN, index);
        uint32_t e = 0;
        for (auto [skill, level] : entries) {
            r[SLEARN::OFF_LEVELS + e] = level;
            plat::wr_u16(r, SLEARN::OFF_SKILLS + 2 * e++, skill);
        }
        plat::wr_u32(r, SLEARN::OFF_COUNT, e);
    };
    // The first set skips type-5 skills; a level of 0 takes the skill's own; index 9 has no record.
    set(1, {{62, 2}, {48, 0}, {84, 6}});
    set(2, {{62, 2}, {85, 3}});
    md.kind_of(2, "まほうつかい").cls(11).learn_set(0, 1).learn_set(1, 2).learn_set(2, 9);
    uint8_t* u = UnitSpec(2).level(30).created_at(20).make();
    EXPECT_EQ(table_of(u, 2, 1, 100), (Table{{62, 2}, {85, 3}, {48, 4}, {84, 6}})); // no creation offset
    EXPECT_EQ(table_of(u, 2, 3, 5), (Table{{85, 3}, {48, 4}}));
    set_difficulty(6);
    EXPECT_TRUE(table_of(u, 2, 1, 100).empty());
}

TEST_F(Learning, LearningMarksNewSkillsAndSpecialForms) {
    uint8_t* u = monster();
    plat::wr_i64(u, CHR::OFF_LEVEL, 16);
    plat::wr_i32(u, CHR::skillset_entry(0, 2), 402);
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 49 + 2, CHR::SKF_USABLE | CHR::SKF_LEARNED | CHR::SKF_NEW);
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 84 + 2, CHR::SKF_LEARNED); // learned, not usable
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    int32_t n = chr_learn_skills(u, ids, levels, kLearnSinceReport);
    // From relative level 1 (never reported) to 111: everything up to level 16 that is not known and usable.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 4), (std::vector<int32_t>{48, 84, F + 48, 0}));
    EXPECT_EQ(std::vector<int64_t>(levels, levels + 3), (std::vector<int64_t>{8, 12, 15}));
    constexpr uint16_t kNew = CHR::SKF_USABLE | CHR::SKF_LEARNED | CHR::SKF_NEW;
    EXPECT_EQ(flags(u, 48), kNew | CHR::SKF_SPECIAL_LEARNED);
    EXPECT_EQ(flags(u, 84), kNew);
    EXPECT_EQ(flags(u, 49), CHR::SKF_USABLE | CHR::SKF_LEARNED); // its new mark is cleared
    EXPECT_EQ(flags(u, 1), CHR::SKF_USABLE | CHR::SKF_LEARNED);
    EXPECT_EQ(flags(u, 40), CHR::SKF_USABLE | CHR::SKF_LEARNED);
    EXPECT_EQ(flags(u, 402), CHR::SKF_USABLE | CHR::SKF_LEARNED);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_NEW_SPECIAL_MARK), 1u);

    // Mode 1 learns without the world's mark; mode 0 learns nothing once it has reported past level 1,000.
    uint8_t* v = monster();
    plat::wr_i64(v, CHR::OFF_LEVEL, 16);
    plat::wr_u32(sys_para, SP::OFF_NEW_SPECIAL_MARK, 0);
    EXPECT_EQ(chr_learn_skills(v, ids, levels, kLearnAll), 4);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_NEW_SPECIAL_MARK), 0u);
    uint8_t* w = monster();
    plat::wr_i64(w, CHR::OFF_LEVEL, 2000);
    plat::wr_i64(w, CHR::OFF_LAST_LEVEL, 1006);
    EXPECT_EQ(chr_learn_skills(w, ids, levels, kLearnSinceReport), 0);
    EXPECT_EQ(flags(w, 1), 0);
}

TEST_F(Learning, TheKindGroupsSkills) {
    uint8_t* g = md.record(para::TBL_KIND_GROUP, 0);
    plat::wr_u32(g, KGROUP::OFF_MEMBER_COUNT, 2);
    plat::wr_u32(g, KGROUP::OFF_MEMBERS, 603);
    plat::wr_u32(g, KGROUP::OFF_MEMBERS + 4, kMonster);
    const uint16_t skills[4] = {48, 49, 84, 85};
    const uint8_t upto[4] = {1, 5, 3, 9}, exact[4] = {2, 2, 10, 0};
    plat::wr_u32(g, KGROUP::OFF_SKILL_COUNT, 4);
    for (uint32_t e = 0; e < 4; e++) {
        plat::wr_u16(g, KGROUP::OFF_SKILLS + 2 * e, skills[e]);
        g[KGROUP::OFF_LEVELS_UPTO + e] = upto[e];
        g[KGROUP::OFF_LEVELS_EXACT + e] = exact[e];
    }
    int32_t out[kLearnListMax];
    int32_t n = kind_skills_to_level(kMonster, out, 5);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{49, 84, 48})); // from level 5 down to 1
    EXPECT_EQ(kind_skills_to_level(kMonster, out, 1000000), 4);
    EXPECT_EQ(kind_skills_to_level(kMonster, out, 0), 0);
    n = kind_group_skills_at(kMonster, 2, out);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{48, 49}));
    EXPECT_EQ(kind_group_skills_at(kMonster, 10, out), 1);
    EXPECT_EQ(kind_group_skills_at(605, 2, out), 0); // no group
}

} // namespace

// The equipment page's list: what each list mode offers, the order of every item sort key, the skill list's
// passes, filters and orders, click mode's remove entries, and the first row's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/item.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "equ_fixture.hpp"
#include "gfx/window_pool.hpp"

namespace {

using namespace equ_test;

constexpr int32_t kA = 101, kB = 102, kC = 103;

class EquList : public EquWorld {
protected:
    void SetUp() override {
        EquWorld::SetUp();
        if (HasFatalFailure()) return;
        md.item_of(kC, "ブレード", 1, 1);
        party_sel_unit = hero;
    }

public:
    void click_mode(bool on) { plat::wr_u32(sys_para, SP::OFF_CLICK_EQUIP, on ? 1 : 0); }
    // Rewrites the three weapons' stats: every stat of A at 40, of B at 1, of C at 2, no percentages.
    void baseline() {
        for (int32_t id : {kA, kB, kC}) {
            uint8_t* r = md.record(para::TBL_ITEM, id);
            for (int32_t s = 0; s < static_cast<int32_t>(ITEMD::STAT_COUNT); s++) {
                plat::wr_u16(r, ITEMD::OFF_STAT_BONUS + 2 * s, id == kA ? 40 : id == kB ? 1 : 2);
                plat::wr_u16(r, ITEMD::OFF_STAT_SECOND + 2 * s, 0);
            }
            r[ITEMD::OFF_RANK_BAND] = 0;
        }
    }
    void stat(int32_t id, int32_t s, int16_t bonus, int16_t second = 0) {
        uint8_t* r = md.record(para::TBL_ITEM, id);
        plat::wr_u16(r, ITEMD::OFF_STAT_BONUS + 2 * s, static_cast<uint16_t>(bonus));
        plat::wr_u16(r, ITEMD::OFF_STAT_SECOND + 2 * s, static_cast<uint16_t>(second));
    }
    void rank(int32_t id, uint8_t band) { md.record(para::TBL_ITEM, id)[ITEMD::OFF_RANK_BAND] = band; }
    void name(int32_t id, const char* text) { para::put_text(md.record(para::TBL_ITEM, id), 0, ITEMD::NAME_LEN, text); }
    static std::vector<int32_t> sorted_by(int32_t key) {
        equ_soubi.mode = kEquModeItems;
        equ_soubi.category = 0;
        equ_soubi.sort_key[0] = key;
        equ_list_rebuild();
        return listed_items();
    }
};

TEST_F(EquList, EachSortKeyOrdersTheItems) {
    // Added as C, A, B: the candidates come in that order.
    for (int32_t id : {kC, kA, kB}) ASSERT_NE(bag_add(id), 0u);
    // Keys 3-19 read one adjusted parameter each: B 20, C 10 raised by 60 % to 16, A 5, while every other
    // parameter would put A first.
    struct KeyParam {
        int32_t key, param;
    };
    const KeyParam params[] = {{3, 0},  {4, 1},   {5, 2},   {6, 4},   {7, 5},   {8, 3},   {9, 6},   {10, 7}, {11, 8},
                               {12, 9}, {13, 11}, {14, 12}, {15, 10}, {16, 14}, {17, 16}, {18, 17}, {19, 18}};
    for (const KeyParam& k : params) {
        SCOPED_TRACE(k.key);
        baseline();
        stat(kA, k.param, 5);
        stat(kB, k.param, 20);
        stat(kC, k.param, 10, 60);
        EXPECT_EQ(sorted_by(k.key), (std::vector<int32_t>{kB, kC, kA}));
    }
    struct Case {
        const char* what;
        int32_t key;
        void (*setup)(EquList&);
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {"a percentage alone counts as the value",
         3,
         [](EquList& t) {
             t.stat(kA, 0, 0, 30);
             t.stat(kB, 0, 25);
             t.stat(kC, 0, 0);
         },
         {kA, kB, kC}},
        {"ties keep the candidates' order",
         3,
         [](EquList& t) {
             for (int32_t id : {kA, kB, kC}) t.stat(id, 0, 7);
         },
         {kC, kA, kB}},
        {"20: the names in kana order",
         20,
         [](EquList& t) {
             t.name(kA, "うさぎ");
             t.name(kB, "あひる");
             t.name(kC, "いのしし");
         },
         {kB, kC, kA}},
        {"21: ids upwards", 21, [](EquList&) {}, {kA, kB, kC}},
        {"22: the strongest of parameters 2-6 within the rank band",
         22,
         [](EquList& t) {
             for (int32_t id : {kA, kB, kC})
                 for (int32_t s = 0; s < 31; s++) t.stat(id, s, 0);
             t.rank(kA, 1);
             t.stat(kA, 2, 1);
             t.stat(kA, 8, 9999); // outside 2-6
             t.stat(kB, 4, 500);
             t.stat(kB, 1, 9999);
             t.stat(kC, 6, 300, 100); // 600
         },
         {kA, kC, kB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        baseline();
        c.setup(*this);
        EXPECT_EQ(sorted_by(c.key), c.order);
    }
}

TEST_F(EquList, ClickModeListsTheRemoveEntryFirstAndItEmptiesTheSelectedRow) {
    click_mode(true);
    const uint32_t sword = bag_add(kSword);
    bag_add(kSword2);
    party_sel_unit = hero;
    soubi_equip_swap(sword, 0);
    equ_win_open_soubi(hero);
    // Entering without a selected row selects skill row 0 with the skills.
    EXPECT_EQ(equ_soubi.selected, 0);
    EXPECT_EQ(equ_soubi.mode, kEquModeSkills);
    ASSERT_GE(equ_soubi.length, 1);
    EXPECT_EQ(equ_list[0].id, static_cast<uint32_t>(kEquSkillRemove));

    click_at(row_x(5), row_y(5));
    EXPECT_EQ(equ_soubi.selected, 5);
    EXPECT_EQ(equ_win.drag, kEquDragNone); // click mode selects, it does not pick up
    ASSERT_EQ(equ_soubi.mode, kEquModeItems);
    EXPECT_EQ(listed_items(), (std::vector<int32_t>{2399, kSword2}));
    EXPECT_STREQ(bag_item_name(equ_list[0].id), "　はずす");
    EXPECT_EQ(equ_list[0].count, 1);

    click_at(list_x(), list_y(0));
    EXPECT_EQ(slot(hero, 0), 0u);
    EXPECT_EQ(wearer(sword), 0);
    EXPECT_EQ(listed_items(), (std::vector<int32_t>{2399, kSword2, kSword})); // key 22: the strongest first
}

TEST_F(EquList, EachModeOffersItsOwnItems) {
    const uint32_t worn = bag_add(kSword);
    soubi_equip_swap(worn, 0);
    bag_add(kSword2);
    bag_add(kShield);
    for (int32_t base : {577, 1074, 1185, 1424}) {
        md.item(base, "きそ", static_cast<uint8_t>(base == 577 ? 1 : 2), 1);
        bag_add(base);
    }
    bag_add(kHerb);
    bag_add(kSeed);
    bag_add(kMaterial);
    click_mode(true);
    struct Case {
        const char* what;
        int32_t mode, category, forge;
        std::vector<int32_t> items;
    };
    const Case cases[] = {
        {"weapons: the remove entry, the unworn sword, base item 577 only", kEquModeItems, 0, 0, {2399, kSword2, 577}},
        {"armour: base item 1074 only", kEquModeItems, 1, 0, {2399, 1074}},
        {"shields: base item 1185", kEquModeItems, 2, 0, {2399, kShield, 1185}},
        {"the tools: stat-raising items only, no remove entry", kEquModeTools, 0, 0, {kSeed}},
        {"the strengthen list: unworn instances, no stacks, no remove entry", kEquModeItems, 0, 1, {kSword2, 577}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        equ_soubi.mode = c.mode;
        equ_soubi.category = c.category;
        equ_soubi.sort_key[c.category] = 21;
        equ_win.forge_mode = c.forge;
        equ_list_rebuild();
        EXPECT_EQ(listed_items(), c.items);
    }
    // A chosen base or material stays off the strengthen list.
    forge_sel_handle = bag_handle_of_item(kSword2);
    equ_list_rebuild();
    EXPECT_EQ(listed_items(), std::vector<int32_t>{577});
    equ_win.forge_mode = 0;
}

TEST_F(EquList, TheSkillListTakesLearnedSkillsAndSpecialFormsThroughItsFilters) {
    // By the fixed category lists: 48 an attack spell, 84 a healing spell, 937 and 952 attack techniques (952 on
    // a hidden list but kept), 988 a healing technique, 401 a support skill of type 8, 660 a healing skill that
    // uses the herb, 787 a passive, 1056 hidden, 855 a technique known only as a special move.
    struct Skill {
        int32_t id;
        const char* name;
        uint8_t type;
        uint16_t flags;
        int32_t cost;
    };
    const Skill skills[] = {{48, "ほのお", 1, 2, 5},    {84, "いやし", 1, 2, 5},  {937, "きり", 1, 2, 9},
                            {952, "つき", 1, 2, 0},     {988, "いのり", 1, 2, 9}, {401, "まもり", 8, 2, 3},
                            {660, "くすり", 1, 0, 1},   {787, "ちから", 1, 2, 0}, {1056, "ひみつ", 1, 2, 0},
                            {855, "ひっさつ", 1, 4, 7}, {40, "こうげき", 1, 4, 0}};
    for (const Skill& k : skills) {
        uint8_t* r = md.skill(k.id, k.name, k.type);
        plat::wr_i32(r, SKL::OFF_VALUE_E, k.cost);
        plat::wr_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * k.id + 2, k.flags);
    }
    sys_para[SP::OFF_ITEM_OBTAINED + kHerb] = 1;
    constexpr int32_t kForm855 = 855 + kEquHissatsu;
    struct Case {
        const char* what;
        int32_t category, type, effect, sort;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {"ordinary skills", 0, 0, 0, 0, {48, 84, 660, 937, 952, 988}},
        {"special forms", 1, 0, 0, 0, {kForm855}},
        {"both", 2, 0, 0, 0, {48, 84, 660, 937, 952, 988, kForm855}},
        {"neither spells nor techniques", 0, 1, 0, 0, {401, 660}},
        {"spells", 0, 2, 0, 0, {48, 84}},
        {"techniques", 0, 3, 0, 0, {937, 952, 988}},
        {"attacks", 0, 0, 1, 0, {48, 937, 952}},
        {"healing", 0, 0, 2, 0, {84, 660, 988}},
        {"support", 0, 1, 3, 0, {401}},
        {"by cost, the larger id first on ties", 0, 0, 0, 2, {988, 937, 84, 48, 660, 952}},
        {"by name in kana order", 0, 0, 0, 3, {988, 84, 937, 660, 952, 48}},
    };
    equ_soubi.mode = kEquModeSkills;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        equ_soubi.skl_category = c.category;
        equ_soubi.skl_type = c.type;
        equ_soubi.skl_effect = c.effect;
        equ_soubi.skl_sort = c.sort;
        equ_list_rebuild();
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < equ_soubi.length; i++) ids.push_back(static_cast<int32_t>(equ_list[i].id));
        EXPECT_EQ(ids, c.ids);
    }
    // Click mode puts the remove marker first.
    click_mode(true);
    equ_list_rebuild();
    ASSERT_GE(equ_soubi.length, 1);
    EXPECT_EQ(equ_list[0].id, static_cast<uint32_t>(kEquSkillRemove));
}

// The colour of a list row's name as its window paints it.
uint32_t row_name_colour(int32_t row) {
    WIN_DATA* win = equ_view.row_win[row];
    if (!win || !win->draw_proc) return 0;
    EquWorld::nd()->clear_draws();
    win->draw_proc(win);
    const std::vector<Quad> q = EquWorld::quads();
    return q.empty() ? 0 : q.front().colour;
}

// A skill shows light blue when the character already has it: in the current skill set, or given by what it
// wears (the ability lists the recalculation fills from the equipment). How many items carry a feature byte (the
// attribute counters) has nothing to do with it: one worn item of feature 1 leaves skill 1 white.
TEST_F(EquList, TheSkillListShowsLightBlueTheSkillsTheCharacterHolds) {
    const int32_t learned[] = {1, 48, 84, 937, 401, 424, 425};
    for (int32_t id : learned) {
        md.skill(id, ("わざ" + std::to_string(id)).c_str(), id == 1 ? 0 : id == 401 ? 8 : 1);
        plat::wr_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * id + 2, 3); // usable and learned
    }
    uint8_t* sword = md.record(para::TBL_ITEM, kSword);
    plat::wr_i32(sword, ITEMD::OFF_ABILITIES_A, 48); // the sword gives 48 (the first list)
    sword[ITEMD::OFF_SPECIAL_FEATURE] = 1;           // and feature 1: attribute counter 1 becomes 1
    uint8_t* armour = md.record(para::TBL_ITEM, kArmour);
    plat::wr_i32(armour, ITEMD::OFF_ABILITIES_B + 4, 401); // the robe gives 401 (the second list)
    ASSERT_TRUE(md.bind());
    plat::wr_i32(hero, chr_skillset_entry_off(hero, 2), 937); // 937 sits in the skill set
    ASSERT_EQ(soubi_equip(hero, bag_add(kSword), 0), 0);
    ASSERT_EQ(soubi_equip(hero, bag_add(kArmour), 1), 1);
    chr_recalc(hero);
    ASSERT_EQ(plat::rd_u16(hero, CHR::OFF_ATTR_COUNTERS + 2 * 1), 1); // the count that must not mark skill 1

    equ_win_open_soubi(hero);
    click_at(1146 + 32, 30 + 10); // the skill list's mode cell
    ASSERT_EQ(equ_soubi.mode, kEquModeSkills);
    constexpr uint32_t kWhite = 0xFFFFFFFF, kLightBlue = 0xFFC0C0FF;
    struct Case {
        const char* what;
        int32_t type_filter;
        std::vector<std::pair<int32_t, uint32_t>> rows; // skill id and colour, in list order
    };
    const Case cases[] = {
        {"all but types 0, 8 and 11",
         0,
         {{48, kLightBlue}, {84, kWhite}, {424, kWhite}, {425, kWhite}, {937, kLightBlue}}},
        {"neither spells nor techniques", 1, {{1, kWhite}, {401, kLightBlue}, {424, kWhite}, {425, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        equ_soubi.skl_category = 0;
        equ_soubi.skl_type = c.type_filter;
        equ_soubi.skl_sort = 0;
        equ_list_rebuild();
        ASSERT_EQ(equ_soubi.length, static_cast<int32_t>(c.rows.size()));
        for (int32_t i = 0; i < equ_soubi.length; i++) {
            EXPECT_EQ(static_cast<int32_t>(equ_list[i].id), c.rows[i].first) << "row " << i;
            EXPECT_EQ(row_name_colour(i), c.rows[i].second) << "skill " << c.rows[i].first;
        }
    }
}

TEST_F(EquList, TheKnobMapsToTheFirstRow) {
    struct Case {
        int32_t y, track, visible, length, first;
    };
    const Case cases[] = {
        {0, 357, 19, 0, 0},     // an empty list
        {100, 357, 19, 10, -9}, // shorter than its page: the steps, at once
        {100, 357, 19, 19, 0},  // exactly a page
        {-1, 357, 19, 40, -1},  // above the track
        {0, 357, 19, 40, 0},    // knob 169, free 188, 21 steps
        {187, 357, 19, 40, 20}, // 20 x 188 / 21 = 179 <= 187 < 188
        {188, 357, 19, 40, 21}, // the last step
        {500, 357, 19, 40, 21}, // below the track
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(equ_list_knob_to_top(c.y, c.track, c.visible, c.length), c.first);
    }
    // The first row kept over a rebuild: lowered to the last page, never below 0.
    for (int32_t i = 0; i < 25; i++) bag_add(kSword2);
    equ_soubi.mode = kEquModeItems;
    bag_add(kSword);
    equ_soubi.first = 30;
    equ_list_rebuild();
    EXPECT_EQ(equ_soubi.length, 2); // 25 unforged long swords make one row
    EXPECT_EQ(equ_soubi.first, 0);
    equ_list_set_first(-5);
    EXPECT_EQ(equ_soubi.first, 0);
}

} // namespace

// The character page: the numbers the status painter draws (the job base of a unit with two mastered jobs worked
// out by hand, bonuses and rates, the digit styles), the unit records, the view switch, the learnable skills and
// their lists, and a unit without maximum HP on every page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "castle_rooms.hpp"
#include "data/growth/jobs.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "equ_fixture.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/etc_skl.hpp"

namespace {

using namespace equ_test;

constexpr int32_t kStatsRows = 23;
constexpr int32_t kListsX = 1120 + 20, kListsY = 70 + 10, kViewX = 1120 + 20, kViewY = 100 + 10;

// A cell of the page's digit sheet as drawn: where, how wide, which cell of which row.
struct Glyph {
    int32_t x, y, w, cell, row;
};

class EquChr : public EquWorld {
protected:
    void SetUp() override {
        EquWorld::SetUp();
        if (HasFatalFailure()) return;
        equ_win_tex_load();
    }
    // The sheet's cells drawn since the last call.
    static std::vector<Glyph> glyphs() {
        std::vector<Glyph> out;
        const TEX_DATA* sheet = equ_win_tex.para2_moji;
        plat::gpu::Texture* t = sheet && sheet->texture ? sheet->texture->GetTexture() : nullptr;
        for (const plat::gpu::DrawRecord& d : nd()->draws()) {
            if (!t || d.textures[0] != t || d.vertices.size() < 3 * 52) continue;
            float x0, y0, x1, u, v;
            std::memcpy(&x0, d.vertices.data(), 4);
            std::memcpy(&y0, d.vertices.data() + 4, 4);
            std::memcpy(&u, d.vertices.data() + 20, 4);
            std::memcpy(&v, d.vertices.data() + 24, 4);
            std::memcpy(&x1, d.vertices.data() + 52, 4);
            const int32_t sx = static_cast<int32_t>(std::lround(u * 256)),
                          sy = static_cast<int32_t>(std::lround(v * 256));
            out.push_back({static_cast<int32_t>(std::lround(x0 + 0.5f)), static_cast<int32_t>(std::lround(y0 + 0.5f)),
                           static_cast<int32_t>(std::lround(x1 - x0)), sx / 16, sy});
        }
        if (t) t->Release(); // GetTexture counted a reference
        nd()->clear_draws();
        return out;
    }
    // The number drawn on a line between two x: digits, '+' for cell 10, '-' for 11, '%' for 12.
    static std::string number(const std::vector<Glyph>& g, int32_t y, int32_t from, int32_t to) {
        std::vector<Glyph> row;
        for (const Glyph& x : g)
            if (x.y == y && x.x >= from && x.x < to) row.push_back(x);
        std::sort(row.begin(), row.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
        std::string s;
        for (const Glyph& x : row)
            s += x.cell < 10 ? static_cast<char>('0' + x.cell) : "+-%?"[std::min(x.cell - 10, 3)];
        return s;
    }
    static void paint() {
        nd()->clear_draws();
        ASSERT_NE(equ_chr.panel, nullptr);
        equ_chr.panel->draw_proc(equ_chr.panel);
    }
    static void job(uint8_t* u, int32_t kind, uint8_t level) {
        job_entry_add(u, kind);
        job_entry_find(u, kind)[JOB_ENTRY::OFF_LEVEL] = level;
    }
};

TEST_F(EquChr, TheStatsViewShowsTheJobBaseOfAUnitWithTwoMasteredJobs) {
    md.kind_of(512, "せんし").curve({100, 0, 80, 60, 10, 10, 20, 30, 40, 20});
    md.kind_of(513, "まほうつかい").curve({40, 0, 10, 20, 90, 70, 60, 30, 30, 50});
    md.kind_of(514, "そうりょ").curve({50, 0, 20, 30, 40, 80, 70, 60, 30, 40});
    ASSERT_TRUE(md.bind());
    plat::wr_i64(hero, CHR::OFF_LEVEL, 100); // the curve values count at 100 %
    job(hero, 512, 8);
    job(hero, 513, 8);
    job(hero, 514, 4);
    // Stat 0 by hand: the job sum 100 x 8/8 + 40 x 8/8 + 50 x 4/8 = 165 takes 11 %: 18; mastering 512 and 513 adds
    // 100 + 20: 138. Stat 1 adds the job levels 8 + 8 + 4 to the masteries 0 + 10: 30. The others alike.
    const int64_t want[10] = {138, 30, 131, 130, 150, 64, 132, 111, 60, 93};
    for (int32_t k = 0; k < 10; k++) EXPECT_EQ(equ_para_base(hero, k), want[k]) << k;
    EXPECT_EQ(equ_para_base(hero, 10), 0);
    plat::wr_i64(hero, CHR::OFF_FLAT_ADD, -25);         // stat 0's bonus, negative
    plat::wr_i64(hero, CHR::OFF_BASE_PCT + 8 * 2, 150); // stat 2's rate: 150 + 10 - 100
    plat::wr_i64(hero, CHR::OFF_PCT_ADD + 8 * 2, 10);
    equ_win_open_chr(hero);
    paint();
    const std::vector<Glyph> g = glyphs();
    // The rows show the stats 0, 1, 2, 4, 5, 3, 6, 7, 8, 9, ... with the sign cell before each base value.
    const int32_t order[10] = {0, 1, 2, 4, 5, 3, 6, 7, 8, 9};
    for (int32_t i = 0; i < 10; i++)
        EXPECT_EQ(number(g, 153 + 16 * i, 950, 1010), "+" + std::to_string(want[order[i]])) << i;
    EXPECT_EQ(number(g, 153 + 16 * 10, 950, 1010), "+0");
    EXPECT_EQ(number(g, 153, 1012, 1052), "-25");
    EXPECT_EQ(number(g, 153 + 16 * 2, 1052, 1096), "+60%");
    EXPECT_EQ(number(g, 153 + 16 * 1, 1052, 1096), "+0%"); // the plain rate of 100
    // 23 stat rows; the attribute column to their right runs on.
    auto stats_at = [&](int32_t row) {
        return std::count_if(g.begin(), g.end(), [&](const Glyph& x) { return x.y == 153 + 16 * row && x.x < 1100; });
    };
    EXPECT_GT(stats_at(kStatsRows - 1), 0);
    EXPECT_EQ(stats_at(kStatsRows), 0);
    // The last attribute row of a unit without resistances: 100 away from 100 %, no second value, multiplier 100.
    EXPECT_EQ(number(g, 153 + 16 * 25, 1140, 1189), "100");
    EXPECT_EQ(number(g, 153 + 16 * 25, 1189, 1231), "0");
    EXPECT_EQ(number(g, 153 + 16 * 25, 1231, 1280), "100%");
}

TEST_F(EquChr, AResistanceRowReadsTheUnitsValueOfItsIndex) {
    // Index 6 stands for attribute 1; the table is kept by index.
    plat::wr_u16(hero, CHR::OFF_RESIST_PCT + 2 * 6, 30);
    plat::wr_u16(hero, CHR::OFF_RESIST_PCT + 2 * 1, 80);
    plat::wr_u16(hero, CHR::OFF_RESIST_FLAT + 2 * 6, static_cast<uint16_t>(-4));
    const EQU_RESIST_ROW r = equ_para_resist(hero, 6);
    EXPECT_EQ(r.shown, 70);
    EXPECT_EQ(r.second, -4);
    EXPECT_EQ(r.multiplier, 100);
    plat::wr_u16(hero, CHR::OFF_RESIST_PCT + 2 * 6, 150); // weak: the magnitude
    EXPECT_EQ(equ_para_resist(hero, 6).shown, 50);
}

// The recalculation stores a resistance by its resistance index (an item's group k into +8,822 + 2 k; an
// attribute's class into the index attr_to_resist gives), and the battle rules read it by that index; the
// attribute column reads the same place, the row's index, not the index of the row's attribute. A robe of fire
// breath 40 % and ice breath 70 %, with indexes 6 and 7 (attributes 1 and 5) at 50 % and 80 %: each row shows
// 100 minus its own value.
TEST_F(EquChr, TheAttributeColumnReadsTheValueTheRecalculationStoredForTheRowsIndex) {
    uint8_t* robe = md.record(para::TBL_ITEM, kArmour);
    const struct {
        int32_t group;
        int8_t value;
    } groups[] = {{1, 40}, {2, 70}, {6, 50}, {7, 80}};
    for (const auto& g : groups) robe[ITEMD::OFF_RESIST + g.group] = static_cast<uint8_t>(g.value);
    ASSERT_TRUE(md.bind());
    ASSERT_EQ(soubi_equip(hero, bag_add(kArmour), 1), 1);
    chr_recalc(hero);
    equ_win_open_chr(hero);
    paint();
    const std::vector<Glyph> g = glyphs();
    struct Case {
        int32_t row, index;  // the row of the column and the resistance index it shows
        const char* shown;   // 100 minus the value stored at the index
        const char* by_attr; // what reading at the index of the row's attribute would have shown
    } cases[] = {
        {0, 6, "50", "60"}, // index 6 is attribute 1, whose own index holds fire breath
        {1, 7, "20", "0"},  // index 7 is attribute 5: index 5 holds nothing
        {7, 1, "60", "0"},  // index 1 is attribute 26
        {8, 2, "30", "0"},  // index 2 is attribute 27
        {2, 8, "0", "30"},  // nothing at index 8; attribute 2's would-be place holds ice breath
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number(g, 153 + 16 * c.row, 1140, 1189), c.shown)
            << "index " << c.index << " (not " << c.by_attr << ")";
        EXPECT_EQ(equ_para_resist(hero, c.index).shown, std::stoi(c.shown));
    }
}

TEST_F(EquChr, FromLevel1000TheBaseIsAShareOfTheComputedStat) {
    plat::wr_i64(hero, CHR::OFF_LEVEL, 1000);
    job(hero, 512, 8);
    const int64_t b = equ_para_base(hero, 0); // the mastery alone, the curve being 0
    ASSERT_EQ(b, 100);
    plat::wr_i64(hero, CHR::OFF_BASE, 500); // computed stat 0: 400 above the base
    plat::wr_i64(hero, CHR::OFF_BASE + 8, 0);
    equ_win_open_chr(hero);
    paint();
    const std::vector<Glyph> g = glyphs();
    EXPECT_EQ(number(g, 153, 950, 1012), "+25%");
    EXPECT_EQ(number(g, 153 + 16, 950, 1012), "+0%"); // no difference: nothing to divide by
}

TEST_F(EquChr, TheNumberStylesAndSpacing) {
    struct Case {
        int64_t value;
        int32_t style;
        std::vector<std::pair<int32_t, int32_t>> xw; // each cell's x and width, left to right
        std::string text;
    };
    const Case cases[] = {
        {7, 0, {{491, 9}}, "7"},
        {-12, 0, {{482, 9}, {491, 9}}, "12"},
        {12345, 0, {{460, 9}, {468, 9}, {476, 9}, {484, 9}, {492, 9}}, "12345"},
        {123456, 0, {{464, 6}, {470, 6}, {476, 6}, {482, 6}, {488, 6}, {494, 6}}, "123456"},
        {1234, 1, {{460, 9}, {468, 9}, {476, 9}, {484, 9}, {492, 9}}, "+1234"},
        {5, 3, {{472, 9}, {481, 9}, {490, 10}}, "+5%"},
        {0, 2, {{491, 9}}, "0"},
        {5, 4, {{474, 9}, {481, 9}, {490, 10}}, "-5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        nd()->clear_draws();
        para_num_draw(c.value, 500, 300, para_sheet_row(c.value), c.style);
        std::vector<Glyph> g = glyphs();
        std::sort(g.begin(), g.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
        std::vector<std::pair<int32_t, int32_t>> xw;
        for (const Glyph& x : g) xw.emplace_back(x.x, x.w);
        EXPECT_EQ(xw, c.xw);
        EXPECT_EQ(number(g, 300, 0, 1280), c.text);
        for (const Glyph& x : g) EXPECT_EQ(x.row, para_sheet_row(c.value));
    }
}

TEST_F(EquChr, TheRecordsOfAUnit) {
    constexpr uint32_t kFields[18] = {2648, 2672, 2680, 2688, 2752, 2760, 2768, 2776, 2936,
                                      2944, 3024, 3032, 3040, 3016, 3096, 2976, 3064, 3072};
    for (int32_t i = 0; i < 18; i++) plat::wr_i64(hero, kFields[i], 1000 + i);
    plat::wr_i64(hero, 2648, 123456789012LL); // shown in full, not capped
    job(hero, 512, 8);
    job(hero, 515, 8);
    job(hero, 513, 7);
    for (int32_t id : {10, 48, 212, 2000}) {
        md.skill(id, "わざ");
        md.record(para::TBL_SKILL, id)[SKL::OFF_LISTED] = id != 2000;
    }
    ASSERT_TRUE(md.bind());
    const uint16_t both = CHR::SKF_USABLE | CHR::SKF_LEARNED;
    auto flags = [&](int32_t id, uint16_t f) { plat::wr_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * id + 2, f); };
    flags(10, both);
    flags(48, both | CHR::SKF_SPECIAL_LEARNED);
    flags(212, CHR::SKF_LEARNED); // learned but not usable: not counted
    flags(2000, both);            // not listed
    EXPECT_EQ(chr_record_value(hero, 0), 123456789012LL);
    for (int32_t i = 1; i < 18; i++) EXPECT_EQ(chr_record_value(hero, i), 1000 + i) << i;
    EXPECT_EQ(chr_record_value(hero, 18), 2);
    EXPECT_EQ(chr_record_value(hero, 19), 2);
    EXPECT_EQ(chr_record_value(hero, 20), 1);
    EXPECT_EQ(chr_record_value(nullptr, 0), 0);
    EXPECT_EQ(chr_record_value(hero, 21), 0);
    EXPECT_STREQ(kiroku_label_tbl[0], "与えた最大ダメージ");
    EXPECT_STREQ(kiroku_label_tbl[20], "持っている必殺技");
}

TEST_F(EquChr, SwitchingTheViewMakesTheWindowAgainOnThePage) {
    equ_win_open_chr(hero);
    ASSERT_TRUE(equ_chr.active);
    ASSERT_NE(equ_view.buttons, nullptr);
    EXPECT_EQ(equ_win.bg->tex->name, std::string("CID_EQU_WIN_PARA2"));
    const SPR_DATA* panel = equ_chr.panel;
    EXPECT_EQ(panel->priority, 25);
    EXPECT_EQ(panel->draw_proc, equ_para_draw);
    click_at(kViewX, kViewY); // "records"
    EXPECT_EQ(equ_para_view, 1);
    EXPECT_EQ(equ_win.page, kEquPageChr);
    EXPECT_TRUE(equ_win_is_open());
    EXPECT_EQ(equ_win.bg->tex->name, std::string("CID_EQU_WIN_PARA2B"));
    // The bar now offers the way back.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < equ_view.buttons->hit->count; i++) ids.push_back(equ_view.buttons->hit->items[i].value1);
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 7}));
    paint(); // the records view paints
    click_at(kViewX, kViewY);
    EXPECT_EQ(equ_para_view, 0);
    EXPECT_EQ(equ_win.bg->tex->name, std::string("CID_EQU_WIN_PARA2"));
    // The view outlasts a page change.
    equ_para_view = 1;
    equ_win_open_soubi(hero);
    equ_win_open_chr(hero);
    EXPECT_EQ(equ_win.bg->tex->name, std::string("CID_EQU_WIN_PARA2B"));
}

TEST_F(EquChr, TheLearnableSkillsOfTheNext1000LevelsAndTheirLists) {
    uint8_t* k = md.kind(kHuman);
    plat::wr_u16(k, KIND::OFF_SPECIAL_MOVES, 212);   // a special form at level 10
    plat::wr_u16(k, KIND::OFF_EXTRA_SKILLS + 2, 10); // a skill at level 50
    for (int32_t id : {10, 48, 49, 212}) {
        md.skill(id, id == 48 ? "ほのお" : "わざ");
        md.record(para::TBL_SKILL, id)[SKL::OFF_LISTED] = 1;
    }
    ASSERT_TRUE(md.bind());
    plat::wr_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * 48 + 2, CHR::SKF_USABLE | CHR::SKF_LEARNED);
    plat::wr_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * 49 + 2, CHR::SKF_USABLE | CHR::SKF_SPECIAL_LEARNED);
    const std::vector<uint8_t> before(hero, hero + CHR::SIZE);
    chr_learnable_build(hero);
    ASSERT_EQ(chr_learnable_count, 2);
    EXPECT_EQ(chr_learnable_ids[0], 212 + 16384);
    EXPECT_EQ(chr_learnable_levels[0], 10);
    EXPECT_EQ(chr_learnable_ids[1], 10);
    EXPECT_EQ(chr_learnable_ids[2], -1);
    EXPECT_EQ(std::vector<uint8_t>(hero, hero + CHR::SIZE), before); // the real unit is untouched
    // The same unit at the same level is not worked out again; another level is.
    chr_learnable_ids[1] = 999;
    chr_learnable_build(hero);
    EXPECT_EQ(chr_learnable_ids[1], 999);
    plat::wr_i64(hero, CHR::OFF_LEVEL, 20); // the special form is behind
    chr_learnable_build(hero);
    EXPECT_EQ(chr_learnable_count, 2);
    EXPECT_EQ(chr_learnable_ids[1], 10);

    // The spell page: a held spell as itself, one held as a special move as its form, the rest empty.
    int32_t ids[32];
    const int32_t n = etc_skl_list_fill(hero, 0, ids, 32);
    ASSERT_GE(n, 2);
    EXPECT_EQ(ids[0], 48);
    EXPECT_EQ(ids[1], 49 + 16384);
    EXPECT_EQ(std::count(ids, ids + n, 0), n - 2);
    EXPECT_EQ(ids[n], -1);

    // The lists from the page's button: six pages, confirm turning them, then the page takes input again.
    equ_win_open_chr(hero);
    click_at(kListsX, kListsY);
    EXPECT_TRUE(hit_suspended);
    EXPECT_EQ(equ_win_busy(), kEquDragDialog);
    frame();
    frame();
    ASSERT_NE(etc_list_window, nullptr);
    EXPECT_STREQ(etc_list_window->title, "魔法一覧");
    EXPECT_EQ(etc_list_window->x, 3);
    EXPECT_EQ(etc_list_window->width, 1274);
    for (int32_t page = 1; page < kEtcSklPages; page++) {
        key_trg = KEY_CONFIRM;
        frame();
        EXPECT_EQ(etc_skl.page, page);
    }
    const std::vector<main_test::Entry> last = main_test::entries(etc_list_window);
    const main_test::Entry* level = main_test::entry_at(last, 8, 36);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text, "⑳１０");
    EXPECT_EQ(std::string(level->text.substr(0, 2)), "\x87\x53");
    ASSERT_NE(main_test::entry_at(last, 98, 56), nullptr);
    key_trg = KEY_CONFIRM;
    frame();
    frame();
    EXPECT_EQ(etc_list_window, nullptr);
    EXPECT_EQ(equ_chr.state, 0);
    EXPECT_FALSE(hit_suspended);
    EXPECT_EQ(equ_win_busy(), 0);
    // Cancel ends them at once.
    click_at(kListsX, kListsY);
    frame();
    frame();
    ASSERT_NE(etc_list_window, nullptr);
    cancel();
    frame();
    EXPECT_EQ(etc_list_window, nullptr);
    EXPECT_FALSE(hit_suspended);
}

TEST_F(EquChr, AUnitWithoutMaximumHpOpensEveryPage) {
    castle_rooms_set(12, 1);
    uint8_t* zero = UnitSpec(kHuman).name("ゼロ").make();
    ASSERT_NE(zero, nullptr);
    std::memset(zero + CHR::OFF_GROWTH, 0, CHR::OFF_HP_WORK - CHR::OFF_GROWTH); // stats, maxima, HP and MP
    plat::wr_i64(zero, CHR::OFF_LEVEL, 0);
    md.skill(83, "すてみ", 4);
    ASSERT_TRUE(md.bind());
    plat::wr_u16(zero, CHR::OFF_SKILL_FLAGS + 4 * 83 + 2, CHR::SKF_LEARNED);
    auto draw_all = [] {
        win_update_all();
        win_update_all();
        spr_draw_all();
        nd()->clear_draws();
    };
    // Page 0: a skill that costs the whole HP costs none, and its window shows no HP share.
    equ_win_open_soubi(zero);
    equ_desc_skill = 83;
    equ_skl_desc_open();
    ASSERT_NE(equ_desc_window, nullptr);
    const std::vector<main_test::Entry> e = main_test::entries(equ_desc_window);
    EXPECT_EQ(main_test::entry_at(e, 80, 5), nullptr);
    EXPECT_NE(main_test::entry_at(e, 180, 5), nullptr);
    draw_all();
    // Page 1, also during a limit-break set-up.
    for (int32_t limit : {0, 1}) {
        limit_break_setup(limit != 0);
        equ_win_open_job(zero);
        ASSERT_TRUE(equ_job.built);
        frame();
        draw_all();
    }
    // Page 2 in both views, at level 0 and from level 1000, and its lists.
    for (int64_t level : {int64_t{0}, int64_t{1000}}) {
        plat::wr_i64(zero, CHR::OFF_LEVEL, level);
        for (int32_t view : {0, 1}) {
            equ_para_view = view;
            equ_win_open_chr(zero);
            frame();
            draw_all();
        }
    }
    click_at(kListsX, kListsY);
    for (int32_t i = 0; i < 9; i++) {
        key_trg = KEY_CONFIRM;
        frame();
    }
    EXPECT_EQ(equ_chr.state, 0);
    EXPECT_EQ(chr_record_value(zero, 0), 0);
}

} // namespace

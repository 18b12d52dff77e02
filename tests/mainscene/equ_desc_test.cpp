// The description window: what it shows for an item and for a skill (the costs of use for the shown character,
// the bonus line outside hard difficulties), and when it is rebuilt or closed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "equ_fixture.hpp"
#include "picture_words.hpp"

namespace {

using namespace equ_test;
using main_test::entries;
using main_test::Entry;
using ::testing::IsEmpty;

constexpr int32_t kFire = 48, kHeal = 84, kAllOut = 83, kStrike = 212;
constexpr int32_t kHissatsu = 16384;

class EquDesc : public EquWorld {
protected:
    void SetUp() override {
        EquWorld::SetUp();
        if (HasFatalFailure()) return;
        skill(kFire, "ほのお", 1, 4, 3, "ほのおで敵１体を焼く。ほのおに弱い敵には大きなダメージを与える。");
        skill(kHeal, "いやし", 1, 2, 2, "味方１人を回復する");
        skill(kAllOut, "すてみ", 4, 6, 0, "命をかけた一撃");
        skill(kStrike, "かぶとわり", 4, 5, 0, "敵の守備を下げる一撃");
        plat::wr_i32(md.record(para::TBL_SKILL, kFire), SKL::OFF_BONUS_STAT, 4);
        plat::wr_i32(md.record(para::TBL_SKILL, kFire), SKL::OFF_BONUS_VALUE, 10);
        plat::wr_i32(md.record(para::TBL_SKILL, kStrike), SKL::OFF_COURAGE_COST, 3);
        md.skill(1058, "こうげき");
        md.skill(1056, "まもり");
        md.skill(1068, "はやさ");
        uint8_t* sword = md.record(para::TBL_ITEM, kSword);
        const int32_t features[6] = {1058, 5, 1056, 1, 1068, 5};
        for (int32_t i = 0; i < 6; i++) plat::wr_i32(sword, ITEMD::OFF_FEATURES + 4 * i, features[i]);
        ASSERT_TRUE(md.bind());
        plat::wr_i64(hero, CHR::OFF_FINAL, 500); // the maximum HP
        party_sel_unit = hero;
    }
    void skill(int32_t id, const char* name, uint8_t type, int32_t cost, int32_t mp, const char* desc) {
        uint8_t* r = md.skill(id, name, type);
        plat::wr_i32(r, SKL::OFF_VALUE_E, cost);
        plat::wr_i32(r, SKL::OFF_MP_COST, mp);
        para::put_text(r, SKL::OFF_DESC, SKL::DESC_LEN, desc);
    }
    static const Entry* at(const std::vector<Entry>& list, int32_t x, int32_t y) {
        return main_test::entry_at(list, x, y);
    }
    static std::string text_at(const std::vector<Entry>& list, int32_t x, int32_t y) {
        const Entry* e = at(list, x, y);
        return e ? e->text : "(none)";
    }
    static std::vector<Entry> skill_window(int32_t id) {
        equ_desc_close();
        equ_desc_skill = id;
        equ_skl_desc_open();
        return entries(equ_desc_window);
    }
};

TEST_F(EquDesc, AnItemShowsItsCostAwakeningsAndDescription) {
    const uint32_t sword = bag_add(kSword);
    // Forging points that reach the first star: the first awakening is lit.
    plat::wr_u16(bag_handle_resolve(sword), IINST::OFF_FORGE, 30);
    equ_desc_item = sword;
    equ_item_desc_open();
    WAKU_WINDOW* w = equ_desc_window;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 916);
    EXPECT_EQ(w->y, 584);
    EXPECT_EQ(w->priority, 53);
    EXPECT_EQ(w->width, 364);
    EXPECT_EQ(w->height, 105);
    EXPECT_EQ(w->frame_on, 0);
    const std::vector<Entry> e = entries(w);
    EXPECT_EQ(text_at(e, 5, 5), bag_item_name(sword));
    EXPECT_EQ(at(e, 5, 5)->fit, 260);
    EXPECT_EQ(text_at(e, 285, 5), "コスト");
    EXPECT_EQ(text_at(e, 321, 5), "　３５"); // 5 of its own and 30 forged
    EXPECT_EQ(at(e, 321, 5)->g, 255);
    EXPECT_EQ(at(e, 321, 5)->r, 64);
    EXPECT_EQ(text_at(e, 5, 81), "覚醒：");
    EXPECT_EQ(text_at(e, 53, 81), "こうげき＋５％");
    EXPECT_EQ(text_at(e, 157, 81), "まもり＋１");
    EXPECT_EQ(text_at(e, 261, 81), "はやさ＋５");
    EXPECT_EQ(at(e, 53, 81)->r, 192); // lit: light green
    EXPECT_EQ(at(e, 53, 81)->g, 255);
    EXPECT_EQ(at(e, 157, 81)->g, 192); // not reached: grey
    EXPECT_EQ(text_at(e, 141, 81), "／");
    EXPECT_EQ(text_at(e, 245, 81), "／");
    // The description lines the data model builds: the first wide, the others beside the awakening room.
    char l1[kItemTextLine], l2[kItemTextLine], l3[kItemTextLine];
    ASSERT_GE(item_text_describe_copy(sword, 22, l1, l2, l3), 1);
    EXPECT_EQ(text_at(e, 5, 30), l1);
    EXPECT_EQ(at(e, 5, 30)->fit, 440);
    // A handle that resolves to nothing shows nothing.
    equ_desc_close();
    equ_desc_item = 0x4000FFFF;
    equ_item_desc_open();
    EXPECT_EQ(equ_desc_window, nullptr);
}

TEST_F(EquDesc, ASkillShowsWhatItsUseCostsTheShownCharacter) {
    struct Case {
        const char* what;
        int32_t id;
        std::vector<std::pair<int32_t, std::string>> top; // x and text of the row at y 5 after the name
    };
    const Case cases[] = {
        {"MP only", kFire, {{285, "コスト"}, {321, "　　４"}, {180, "消費ＭＰ"}, {228, "　　３"}}},
        {"the whole HP",
         kAllOut,
         {{285, "コスト"}, {321, "　　６"}, {80, "消費ＨＰ"}, {128, "１００％"}, {180, "消費ＭＰ"}, {228, "　　０"}}},
        {"a special move", kStrike + kHissatsu, {{285, "コスト"}, {321, "　　５"}, {180, "消費勇気"}, {228, "　　３"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Entry> e = skill_window(c.id);
        ASSERT_FALSE(e.empty());
        std::vector<std::pair<int32_t, std::string>> top;
        for (const Entry& x : e)
            if (x.y == 5 && x.x != 5) top.emplace_back(x.x, x.text);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(text_at(e, 5, 5), skl_name(c.id));
    }
    // The bonus line, and the description over three lines.
    const std::vector<Entry> e = skill_window(kFire);
    EXPECT_NE(at(e, 5, 81), nullptr);
    EXPECT_EQ(text_at(e, 5, 30), "ほのおで敵１体を焼く。ほのおに弱い敵には大き"); // 22 characters a line
    EXPECT_EQ(text_at(e, 5, 47), "なダメージを与える。");
    // No bonus line on a hard difficulty.
    plat::wr_u32(sys_para, kDifficulty, 4);
    EXPECT_EQ(at(skill_window(kFire), 5, 81), nullptr);
}

// The window writes its texts over a picture: no word of the picture lies where a text of the item window or of
// any form of the skill window stands.
TEST_F(EquDesc, ItsTextsStandClearOfItsPicturesWords) {
    equ_desc_close();
    equ_desc_item = bag_add(kSword);
    equ_item_desc_open();
    ASSERT_NE(equ_desc_window, nullptr);
    ASSERT_NE(equ_desc_window->pic_tex, nullptr);
    EXPECT_THAT(waku_texts_on_words(equ_desc_window), IsEmpty()) << "the item window";
    for (int32_t id : {kFire, kAllOut, kStrike + kHissatsu}) {
        skill_window(id);
        EXPECT_THAT(waku_texts_on_words(equ_desc_window), IsEmpty()) << "skill " << id;
    }
}

TEST_F(EquDesc, TheWindowFollowsTheHoveredEntry) {
    for (int32_t id : {kFire, kHeal}) plat::wr_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * id + 2, CHR::SKF_LEARNED);
    equ_win_open_soubi(hero);
    click_at(row_x(0), row_y(0)); // the skill list
    ASSERT_EQ(equ_soubi.mode, kEquModeSkills);
    ASSERT_GE(equ_soubi.length, 2);
    point(list_x(), list_y(0));
    frame();
    ASSERT_NE(equ_desc_window, nullptr);
    const int32_t first = equ_desc_skill;
    EXPECT_EQ(first, static_cast<int32_t>(equ_list[0].id));
    // Resting on the row keeps the window as it is.
    equ_desc_window->user_words[0] = 77;
    frame();
    EXPECT_EQ(equ_desc_window->user_words[0], 77u);
    // The next row builds it once for its skill.
    point(list_x(), list_y(1));
    frame();
    ASSERT_NE(equ_desc_window, nullptr);
    EXPECT_EQ(equ_desc_window->user_words[0], 0u);
    EXPECT_EQ(equ_desc_skill, static_cast<int32_t>(equ_list[1].id));
    EXPECT_NE(equ_desc_skill, first);
    // An empty panel row closes it.
    point(row_x(5), row_y(5));
    frame();
    EXPECT_EQ(equ_desc_window, nullptr);
    EXPECT_EQ(equ_desc_skill, 0);
}

} // namespace

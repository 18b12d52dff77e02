// The alchemy screen on the scene "main": a recipe chosen from the list, the question answered, the items made with
// their mark, the quantity changed, a refusal when nothing can be made, and the bars' memory between visits.
#include <gmock/gmock.h>
#include <string>
#include <vector>

#include "../../mainscene/main_scene_fixture.hpp"
#include "castle/screens/renkin_screen.hpp"
#include "data/bag.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "picture_words.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace castle_screens_test {
namespace {

using ::testing::IsEmpty;

constexpr int32_t kStone = 1500, kSword = 10, kPotion = 1889, kBook = 2327;

class RenkinScreen : public main_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // One book: a sword from two stones, a potion from a sword.
        uint8_t* l = md.list(0, "錬金レシピ１", {kSword, kPotion});
        plat::wr_u32(l, LIST::OFF_ROWS, kStone);
        plat::wr_u32(l, LIST::OFF_ROWS + 4, kStone);
        plat::wr_u32(l, LIST::OFF_ROWS + 16, kSword);
        ASSERT_TRUE(md.bind());
        into_field();
        main_input_lock = 0;
        sys_para[SP::OFF_ITEM_OBTAINED + kBook] = 1;
    }
    void into_alchemy() {
        main_mode_request(MAIN_MODE_RENKIN);
        run_until_mode(MAIN_MODE_RENKIN);
    }
    // Clicks the centre of the window's item whose first value is v.
    void click_item(WAKU_WINDOW* w, int32_t v) {
        ASSERT_NE(w, nullptr);
        for (int32_t i = 0; i < w->hit->count; i++) {
            const HIT_DATA& it = w->hit->items[i];
            if (it.used && it.value1 == v) return click(it.x + it.w / 2, it.y + it.h / 2);
        }
        FAIL() << "no item " << v;
    }
    static void stones(uint32_t n) { plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * kStone, n); }
};

TEST_F(RenkinScreen, ARecipeChosenAndConfirmedMakesItsItems) {
    stones(5);
    into_alchemy();
    ASSERT_EQ(renkin_shown_count, 2);
    const uint32_t sword_recipe = renkin_shown[0];
    click_item(sakaba_list_win, static_cast<int32_t>(sword_recipe));
    ASSERT_EQ(renkin_screen.state, kRenkinConfirm);
    // Two instead of one: the quantity window offers what five stones make.
    click_item(renkin_screen.confirm, 2);
    ASSERT_EQ(renkin_screen.state, kRenkinCount);
    EXPECT_EQ(std::vector<int32_t>(renkin_screen.count_rows, renkin_screen.count_rows + renkin_screen.count_row_count),
              (std::vector<int32_t>{1, 2, 0}));
    click_item(renkin_screen.count_win, 2);
    EXPECT_EQ(renkin_screen.quantity, 2);
    ASSERT_EQ(renkin_screen.state, kRenkinConfirm);
    click_item(renkin_screen.confirm, 1);
    ASSERT_EQ(renkin_screen.state, kRenkinMade);
    EXPECT_EQ(bag_count_of(kSword), 2);
    EXPECT_EQ(bag_count_of(kStone), 1);
    EXPECT_EQ(std::string(info_popup.lines[0]).find("を錬金した！！") != std::string::npos, true);
    const uint8_t* made = bag_handle_resolve(bag_handle_of_item(kSword));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(plat::rd_u16(made, IINST::OFF_CAP_COUNT) & IINST::ALCHEMY_FLAG, 0);
    frame(KEY_ENTER);
    frame();
    EXPECT_EQ(renkin_screen.state, kRenkinList);

    // One stone left: the sword's recipe refuses, the screen stays on the list.
    click_item(sakaba_list_win, static_cast<int32_t>(renkin_shown[0]));
    EXPECT_EQ(renkin_screen.state, kRenkinList);
}

// The list writes its recipes over a picture with column heads of its own: none of its texts lies on them.
TEST_F(RenkinScreen, TheListsTextsStandClearOfItsPicturesWords) {
    stones(5);
    into_alchemy();
    ASSERT_NE(sakaba_list_win, nullptr);
    EXPECT_THAT(waku_texts_on_words(sakaba_list_win), IsEmpty());
}

TEST_F(RenkinScreen, TheCategoryStaysBetweenVisitsAndTheMarksStartOver) {
    into_alchemy();
    renkin_screen.category = 6;
    renkin_screen.mark[6] = 40;
    renkin_refresh();
    EXPECT_EQ(renkin_shown_count, 1);
    EXPECT_EQ(renkin_screen.mark_count, 3); // any, 40 and 42
    main_mode_request(MAIN_MODE_FIELD);
    run_until_mode(MAIN_MODE_FIELD);
    into_alchemy();
    EXPECT_EQ(renkin_screen.category, 6);
    EXPECT_EQ(renkin_screen.mark[6], kRenkinMarkAny);
    EXPECT_EQ(renkin_screen.sort, 1);
    int32_t marks[kRenkinMemory];
    EXPECT_EQ(item_mark_list(12, true, marks), 29);
    EXPECT_EQ(item_mark_list(7, true, marks), 2);
    EXPECT_EQ(marks[1], 41);
    renkin_screen.category = kRenkinCategoryAll;
}

} // namespace
} // namespace castle_screens_test

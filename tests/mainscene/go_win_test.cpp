// The character window's geometry and tables: the page of the icon grid, the bar's knob, which display states keep
// a unit from the controls, the deploy zone's edges, and the icon menus' items and lit icons.
#include "mainscene/go_win/icon_menus.hpp"
#include "squad_fixture.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace main_test {
namespace {

using GoWin = SquadScreen;

TEST_F(GoWin, TheIconGridsPageKeepsTheLastRowInView) {
    into_squad();
    plat::wr_i32(sys_para, SP::OFF_LIST_LAYOUT_MODE, 1);
    struct Case {
        int32_t count, first, first_row, total;
    };
    for (const Case& c :
         {Case{0, 0, 0, 1}, Case{7, 0, 0, 1}, Case{35, 34, 0, 5}, Case{36, 35, 1, 6}, Case{36, 6, 0, 6}}) {
        plat::wr_i32(sys_para, SP::OFF_LIST_VIEW_COUNT, c.count);
        plat::wr_i32(sys_para, SP::OFF_LIST_VIEW, c.first);
        go_win_page_calc();
        EXPECT_EQ(go_win_page_word(0), c.first_row) << c.count << " " << c.first;
        EXPECT_EQ(go_win_page_word(1), c.total) << c.count << " " << c.first;
        EXPECT_EQ(go_win_page_word(2), 7);
        EXPECT_EQ(go_win_page_word(3), 5);
    }
    // Rows: the first entry and the count as they are.
    plat::wr_i32(sys_para, SP::OFF_LIST_LAYOUT_MODE, 0);
    go_win_page_calc();
    EXPECT_EQ(go_win_page_word(0), 6);
    EXPECT_EQ(go_win_page_word(1), 36);
}

TEST_F(GoWin, TheKnobOffsetGivesTheRowItStandsFor) {
    into_squad();
    plat::wr_i32(sys_para, SP::OFF_LIST_VIEW_COUNT, 20); // 15 rows to scroll; a knob of 430 x 5 / 20 = 107
    struct Case {
        int32_t offset, row;
    };
    for (const Case& c :
         {Case{0, 0}, Case{20, 0}, Case{21, 1}, Case{43, 2}, Case{322, 14}, Case{323, 15}, Case{430, 15}})
        EXPECT_EQ(go_win_bar_row_at(c.offset), c.row) << c.offset;
    plat::wr_i32(sys_para, SP::OFF_LIST_VIEW_COUNT, 5);
    EXPECT_EQ(go_win_bar_row_at(200), 0) << "a list that fits has nothing to scroll";
}

TEST_F(GoWin, DisplayStatesThatKeepAUnitFromTheControls) {
    into_squad();
    uint8_t* u = hero();
    std::string kept;
    for (uint32_t s = 0; s <= 20; s++) {
        plat::wr_u32(u, CHR::OFF_STATE, s);
        if (go_win_chr_selectable(u) == 0) kept += std::to_string(s) + " ";
    }
    EXPECT_EQ(kept, "2 4 5 6 7 8 10 11 12 13 14 ");
}

TEST_F(GoWin, TheDeployZonesEdges) {
    into_squad();
    const int32_t ox = btl_map_ofs_x, oy = btl_map_ofs_y;
    struct Case {
        int32_t x, y, cell;
    };
    for (const Case& c : {Case{ox + 159, oy, -1}, Case{ox + 160, oy, 2}, Case{ox + 319, oy + 559, 6 * 22 + 3},
                          Case{ox + 320, oy, -1}, Case{ox + 200, oy + 560, -1}, Case{ox + 200, oy + 260, 68}}) {
        mouse_x = c.x, mouse_y = c.y;
        EXPECT_EQ(go_win_deploy_cell_at(), c.cell) << c.x << "," << c.y;
    }
    // A castle-defence battle opens columns 0 and 1 as well: 28 cells.
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    mouse_x = ox, mouse_y = oy + 80;
    EXPECT_EQ(go_win_deploy_cell_at(), 22);
    int32_t cells = 0;
    for (int32_t y = oy; y < oy + 560; y += 80)
        for (int32_t x = ox; x < ox + 320; x += 80) {
            mouse_x = x, mouse_y = y;
            if (go_win_deploy_cell_at() >= 0) cells++;
        }
    EXPECT_EQ(cells, 28);
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 0);
}

TEST_F(GoWin, OpeningAgainForAnotherPurposeOnlyChangesThePurpose) {
    into_squad();
    HIT_MAS* rows = go_win.rows_hit;
    go_win_open(kGoWinQuestSetup);
    EXPECT_EQ(go_win_purpose, kGoWinQuestSetup);
    EXPECT_EQ(go_win.rows_hit, rows);
    EXPECT_EQ(go_win.open, 1);
}

TEST_F(GoWin, TheIconMenusItemsAndTheLitIcon) {
    into_squad();
    EXPECT_EQ(icon_menus[kIconLayout].count, 2);
    EXPECT_EQ(icon_menu_item_x(kIconGroup, 7), 497 + 48 * 7);
    const ICON_MENU_CELL sort21 = icon_menu_cell(kIconSort, 21), sort5 = icon_menu_cell(kIconSort, 5);
    EXPECT_EQ(sort21.src_x, 480);
    EXPECT_EQ(sort21.src_y, 336);
    EXPECT_EQ(sort5.src_x, 120);
    EXPECT_EQ(icon_menu_cell(kIconClass, 2).src_y, 48);
    // The current sort order (3, the fifth item) is drawn from its highlighted band, the others not.
    plat::wr_i32(sys_para, SP::OFF_LIST_SORT_MODE, 3);
    icon_menu_sort_open();
    WAKU_WINDOW* w = icon_menu_win[kIconSort];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->item_sprites[4]->src_y, 256 + 40);
    EXPECT_EQ(w->item_sprites[5]->src_y, 256);
    EXPECT_EQ(w->item_sprites[2]->src_x, 480) << "value 21 in third place";

    // Choosing the layout that is current does nothing; the other one reopens the window as an icon grid.
    move_to(873 + 4, 30 + 4);
    sounds();
    press_at(873 + 4, 30 + 4);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(go_win_layout(), 0);
    press_at(873 + 16 + 4, 30 + 4);
    EXPECT_EQ(go_win_layout(), 1);
    EXPECT_EQ(go_win.open, 1);
    EXPECT_EQ(go_win.rows_hit->count, 1) << "one panel row over the grid";
}

} // namespace
} // namespace main_test

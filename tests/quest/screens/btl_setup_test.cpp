// The set-up screen's input as a player works it: a unit picked from a cell and let go outside the cells goes back
// to its cell, the drop board takes a unit off, the group buttons and "全員はずす" change the formation, the close
// button and a cancel close the screen; and a dispatch launched from the map screen shows the party's numbers afresh
// as members join it, asks, shows its banner once the question is answered and gone, and leaves with the party, the
// map's list showing it away.
#include <cstring>

#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "quest/haken_party.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/haken_banner.hpp"
#include "quest/tizu_view.hpp"
#include "sortie_world.hpp"
#include "ui/toolkit/yesno.hpp"

namespace sortie_test {
namespace {

constexpr int32_t kHazusuX = 232, kHazusuY = 512, kNotX = 74, kNotY = 535, kOkX = 74, kOkY = 300;
constexpr int32_t kBoardX = 74, kBoardY = 300; // the board that takes a unit off lies over the launch button

class BtlSetup : public SortieWorld {
protected:
    // The board with a generated quest taken, its set-up screen open and running.
    void into_setup() {
        new_field();
        ids = companions(3);
        generated_quest();
        open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
        tap(kListRowX, list_row_y(0));
        ASSERT_TRUE(read_until_choice());
        answer(0);
        ASSERT_TRUE(event_over());
        ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupRunning && settled(); }, 100));
    }
    void from_row(int32_t row, int32_t cell) { drag(kGoRowX, go_row_y(row), cell_x(cell), cell_y(cell)); }
    // The first pixel of the information box's surface, which the null device keeps (its draws do not paint).
    static CTexture* info_texture() { return btl_setup_screen.info->surface->target->texture; }
    static uint32_t info_pixel() {
        void* bits = nullptr;
        uint32_t v = 0;
        if (!info_texture()->Lock(nullptr, &bits, nullptr, nullptr, nullptr, nullptr)) return 0xDEADBEEF;
        std::memcpy(&v, bits, sizeof v);
        info_texture()->Unlock();
        return v;
    }
    static int32_t slot(int32_t group, int32_t cell) { return formation_slot_id(btl_setup_area, group, cell); }
    std::vector<int32_t> ids;
};

TEST_F(BtlSetup, CellsTakeAndGiveBackUnitsAndTheButtonsChangeTheGroup) {
    into_setup();
    from_row(1, 0);
    from_row(2, 1);
    const int32_t first = slot(0, 0), second = slot(0, 1);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    // Picked from its cell and let go beside the cells: back in the same cell.
    drag(cell_x(1), cell_y(1), 600, 650);
    EXPECT_EQ(slot(0, 1), second);
    EXPECT_EQ(go_win_drag_state, kGoDragIdle);
    // Picked from its cell onto another: it moves.
    drag(cell_x(1), cell_y(1), cell_x(3), cell_y(3));
    EXPECT_EQ(slot(0, 1), 0);
    EXPECT_EQ(slot(0, 3), second);
    // Dropped beyond the four places: refused, and the unit is off the formation.
    drag(cell_x(3), cell_y(3), cell_x(7), cell_y(7));
    EXPECT_EQ(slot(0, 3), 0);
    EXPECT_EQ(slot(0, 7), 0);
    // A unit dragged from the list onto the board is taken off.
    from_row(1, 2);
    EXPECT_EQ(slot(0, 0), 0);
    EXPECT_EQ(slot(0, 2), first);
    drag(kGoRowX, go_row_y(1), kBoardX, kBoardY);
    EXPECT_EQ(slot(0, 2), 0);
    EXPECT_EQ(btl_setup_group_ready_count(0), 0);

    // Group 2 is a formation of its own; "全員はずす" empties the current group only.
    from_row(1, 0);
    tap(172 + 16 * 2 + 8, 47);
    EXPECT_EQ(btl_setup_group, 2);
    from_row(2, 0);
    from_row(3, 1);
    EXPECT_EQ(btl_setup_group_ready_count(2), 2);
    tap(kHazusuX, kHazusuY);
    EXPECT_EQ(btl_setup_group_ready_count(2), 0);
    EXPECT_EQ(btl_setup_group_ready_count(0), 1);
    // With nobody ready the launch button does nothing.
    tap(kOkX, kOkY);
    EXPECT_EQ(btl_setup_launch, 0);

    // The close button: the board's list again, the quest still on offer.
    tap(kNotX, kNotY);
    ASSERT_TRUE(run_until([] { return !btl_setup_is_open(); }, 10));
    EXPECT_EQ(quest_board.event_state, kQuestEvIdle);
    EXPECT_EQ(quest_board.shown_count, 1);
    EXPECT_NE(sakaba_list_win, nullptr);
    EXPECT_FALSE(go_win.open);
}

TEST_F(BtlSetup, ACancelClosesTheScreen) {
    into_setup();
    frame(KEY_ESC);
    ASSERT_TRUE(run_until([] { return !btl_setup_is_open(); }, 10));
    EXPECT_EQ(main_mode_cur, MAIN_MODE_QUEST);
}

TEST_F(BtlSetup, ADispatchAsksShowsItsBannerAndLeavesWithTheParty) {
    new_field();
    companions(2);
    uint8_t* r = tizu_alloc();
    ASSERT_NE(r, nullptr);
    r[TIZU::OFF_FLAGS] = TIZU::F_CLEARED_BATTLE;
    r[TIZU::OFF_PARTY_MAX] = 8;
    r[TIZU::OFF_TURN_LIMIT] = 20;
    r[TIZU::OFF_TERRAIN] = 10;
    plat::wr_u16(r, TIZU::OFF_STAGE, 1);
    const int32_t map = plat::rd_i32(r, TIZU::OFF_ID);
    tizu_tab = kTizuTabHaken;
    open_from_sysbar(kSysbarTizu, MAIN_MODE_TIZU);
    tap(kListRowX, list_row_y(0));
    ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupRunning; }, 20));
    EXPECT_EQ(btl_setup_purpose, kSortieHaken);
    from_row(1, 0);
    // The box's power and lengths change with the party: the second member's are drawn on a cleared box, not over
    // the first member's (the marker stands for them).
    constexpr uint32_t kLeftOver = 0xFF00FF00;
    ASSERT_NE(btl_setup_screen.info, nullptr);
    info_texture()->Fill(kLeftOver);
    ASSERT_EQ(info_pixel(), kLeftOver);
    from_row(2, 1);
    EXPECT_EQ(info_pixel(), 0u);

    // "いいえ": the question closes and with it the screen.
    tap(kOkX, kOkY);
    ASSERT_EQ(btl_setup_launch, 310);
    ASSERT_NE(yesno_window, nullptr);
    key_kbd_mode = 1;
    yesno_window->hit->current = 1;
    frame(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return !btl_setup_is_open(); }, 10));
    EXPECT_EQ(plat::rd_i32(tizu_find(map), TIZU::OFF_STATUS), TIZU::ST_IDLE);

    // Again, "はい": the banner, then the party leaves.
    tap(kListRowX, list_row_y(0));
    ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupRunning; }, 20));
    EXPECT_EQ(btl_setup_group_ready_count(0), 0); // a target set empties the first group
    from_row(1, 0);
    from_row(2, 1);
    tap(kOkX, kOkY);
    ASSERT_NE(yesno_window, nullptr);
    key_kbd_mode = 1;
    yesno_window->hit->current = 0;
    frame(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return btl_setup_launch == 317; }, 60));
    EXPECT_NE(haken_banner_win, nullptr);
    EXPECT_EQ(yesno_window, nullptr); // answered, the question does not stand over the banner
    ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupEnter && !btl_setup_is_open(); }, 600));
    EXPECT_EQ(haken_banner_win, nullptr);
    const uint8_t* away = tizu_find(map);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(plat::rd_i32(away, TIZU::OFF_STATUS), TIZU::ST_HAKEN);
    EXPECT_EQ(plat::rd_i32(away, TIZU::OFF_PARTY_SIZE), 2);
    EXPECT_EQ(haken_map_of_unit(plat::rd_i32(away, TIZU::OFF_PARTY)), map);
    EXPECT_EQ(std::string(tizu_status_text(away, kTizuTabHaken)).rfind("派遣中", 0), 0u);
    EXPECT_FALSE(hit_suspended);
}

} // namespace
} // namespace sortie_test

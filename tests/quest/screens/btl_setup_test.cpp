// The set-up screen's input as a player works it: a unit picked from a cell and let go outside the cells goes back
// to its cell, the drop board takes a unit off, the group buttons and "全員はずす" change the formation, the close
// button and a cancel close the screen; and a dispatch launched from the map screen shows the party's numbers afresh
// as members join it, asks, shows its banner once the question is answered and gone, and leaves with the party, the
// map's list showing it away; and after a dispatch or an exploration the map screen's bars answer the pointer.
#include <algorithm>
#include <cstring>

#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "quest/haken_party.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/haken_banner.hpp"
#include "quest/tizu_view.hpp"
#include "sortie_world.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/toolkit/yesno.hpp"

namespace sortie_test {
namespace {

constexpr int32_t kHazusuX = 232, kHazusuY = 512, kNotX = 74, kNotY = 535, kOkX = 74, kOkY = 300;
constexpr int32_t kBoardX = 74, kBoardY = 300; // the board that takes a unit off lies over the launch button
constexpr int32_t kMapTabsSeen = 399;          // the dispatch, exploration and fusion tabs open with it
constexpr int32_t kSysbarField = 1;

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
    // A map cleared in battle, open for a dispatch or an exploration; its id.
    static int32_t cleared_map() {
        uint8_t* r = tizu_alloc();
        EXPECT_NE(r, nullptr);
        if (!r) return 0;
        r[TIZU::OFF_FLAGS] = TIZU::F_CLEARED_BATTLE;
        r[TIZU::OFF_PARTY_MAX] = 8;
        r[TIZU::OFF_TURN_LIMIT] = 20;
        r[TIZU::OFF_TERRAIN] = 10;
        plat::wr_u16(r, TIZU::OFF_STAGE, 1);
        return plat::rd_i32(r, TIZU::OFF_ID);
    }
    // On the map screen: the map picked, the unit of a row of the character window put on the first cell, the
    // launch asked for and answered "はい", the start banner clicked through; frames until the screen has its list
    // back.
    void expedition(int32_t map, int32_t row) {
        const int32_t* shown = tizu_screen.shown;
        const int32_t at = static_cast<int32_t>(std::find(shown, shown + tizu_screen.shown_count, map) - shown);
        ASSERT_LT(at, tizu_screen.shown_count);
        tap(kListRowX, list_row_y(at - tizu_screen.first[tizu_screen.kind_filter]));
        ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupRunning; }, 20));
        from_row(row, 0);
        tap(kOkX, kOkY);
        ASSERT_NE(yesno_window, nullptr);
        key_kbd_mode = 1;
        yesno_window->hit->current = 0;
        frame(KEY_ENTER);
        const int32_t banner = btl_setup_launch / 100 * 100 + 17; // the start banner shown
        ASSERT_TRUE(run_until([banner] { return btl_setup_launch == banner; }, 60));
        for (int i = 0; i < 10; i++) frame(); // in from black
        tap(640, 360);
        ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupEnter && !btl_setup_is_open() && settled(); }, 100));
    }
    // The first item of the group that holds the value, under the pointer: whether the group takes it up.
    bool answers_pointer(HIT_MAS* hit, int32_t value) {
        for (int32_t i = 0; hit && i < hit->count; i++) {
            const HIT_DATA& it = hit->items[i];
            if (it.value1 != value) continue;
            point(it.x + it.w / 2, it.y + it.h / 2);
            const HIT_DATA* now = hit_current_item(hit);
            return now && now->value1 == value;
        }
        return false;
    }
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

// A dispatch, then an exploration, launched from the map screen: each time the screen has its list back, every
// tab of the command bar and the system bar's buttons answer the pointer and a click on a tab turns to it (the
// bar is built again then, so the first click tells); at the end the system bar's field leaves the screen.
TEST_F(BtlSetup, AfterAnExpeditionStartsTheMapScreensBarsStillTakeClicks) {
    new_field();
    sys_para[SP::OFF_EVENT_SEEN + kMapTabsSeen] = 1;
    companions(2);
    const int32_t tab_buttons[] = {39, 40, 41, 42, 55, 56}; // battle, dispatch, exploration, fusion, sale, lock
    struct Launch {
        int32_t map, row, status, next_tab_button;
    } launches[] = {{cleared_map(), 1, TIZU::ST_HAKEN, 41}, {cleared_map(), 2, TIZU::ST_TANSAKU, 39}};
    tizu_tab = kTizuTabHaken;
    open_from_sysbar(kSysbarTizu, MAIN_MODE_TIZU);
    for (const Launch& l : launches) {
        SCOPED_TRACE(tizu_tab);
        ASSERT_NO_FATAL_FAILURE(expedition(l.map, l.row));
        ASSERT_EQ(plat::rd_i32(tizu_find(l.map), TIZU::OFF_STATUS), l.status);
        for (const int32_t com : tab_buttons) EXPECT_TRUE(answers_pointer(comk_bar.hit, com)) << "tab " << com;
        for (const int32_t mode : {MAIN_MODE_FIELD, MAIN_MODE_QUEST})
            EXPECT_TRUE(answers_pointer(sysbar_win ? sysbar_win->hit : nullptr, mode)) << "system bar " << mode;
        ASSERT_TRUE(answers_pointer(comk_bar.hit, l.next_tab_button));
        tap(mouse_x, mouse_y);
        frame();
        ASSERT_EQ(tizu_tab, main_com_to_tab(l.next_tab_button));
    }
    tap(main_test::sysbar_x(kSysbarField), main_test::kSysbarY);
    EXPECT_TRUE(run_until([] { return main_mode_cur == MAIN_MODE_FIELD && settled(); }, 100));
}

} // namespace
} // namespace sortie_test

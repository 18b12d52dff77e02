// The squad screen as the player uses it: units dragged from the list onto the deploy zone, refused, given a squad
// on the command bar's buttons, lifted off the field again, the level controls held and pressed again, and the
// first visit.
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/input/game_input.hpp"
#include "squad_fixture.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/message/serifu.hpp"

namespace main_test {
namespace {

using Squad = SquadScreen;

TEST_F(Squad, TheReadyUnitOfRowZeroDraggedOntoACellStandsThere) {
    into_squad();
    uint8_t* u = hero();
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_READY);
    sounds();
    drag(row_x(), row_y(0), btl_map_ofs_x + 200, btl_map_ofs_y + 260);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_PLACED) << "placed";
    EXPECT_EQ(deploy_at_cell(3 * 22 + 2), plat::rd_i32(u, CHR::OFF_UNIT_ID));
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_CELL_X), 2);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_CELL_Y), 3);
    EXPECT_EQ(sounds(), (std::vector<SE_ID>{SEID_SYS_OK, SEID_TORU, SEID_OKU}));
    EXPECT_EQ(go_win_drag_state, kGoDragIdle);
    EXPECT_EQ(chr_drag.active, 0) << "the held icon let go";

    // Lifted from its cell again and dropped outside the zone: off the field, let go.
    drag(btl_map_ofs_x + 200, btl_map_ofs_y + 260, 700, 300);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(deploy_at_cell(3 * 22 + 2), -1);
    EXPECT_EQ(sounds(), (std::vector<SE_ID>{SEID_TORU, SEID_HANASU}));
}

TEST_F(Squad, ARestingUnitIsRefusedWithTheErrorSoundAndPlacesNothing) {
    into_squad();
    uint8_t* u = hero();
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_RESTING);
    sounds();
    drag(row_x(), row_y(0), btl_map_ofs_x + 200, btl_map_ofs_y + 260);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_RESTING);
    EXPECT_EQ(deploy_at_cell(3 * 22 + 2), -1);
    EXPECT_EQ(sounds(), (std::vector<SE_ID>{SEID_SYS_OK, SEID_TORU, SEID_SYS_ERR}));
    EXPECT_EQ(go_win_drag_state, kGoDragRefused) << "the icon goes on the next frame";
    frame();
    EXPECT_EQ(go_win_drag_state, kGoDragIdle);
    EXPECT_EQ(chr_drag.active, 0);
}

TEST_F(Squad, ADropOnASquadButtonSetsTheSquadByte) {
    into_squad();
    uint8_t* u = hero();
    struct Case {
        int32_t com_id, squad;
    };
    for (const Case& c : {Case{16, 1}, Case{19, 4}, Case{22, 9}}) {
        const COMK_LAYOUT& b = comk_layout[c.com_id];
        sounds();
        drag(row_x(), row_y(0), b.x + b.w / 2, b.y + kComkBarY + b.h / 2);
        EXPECT_EQ(u[CHR::OFF_GROUP], c.squad) << c.com_id;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_READY) << "a squad, not a cell";
        EXPECT_EQ(sounds().back(), SEID_OKU);
        EXPECT_EQ(go_win_drag_state, kGoDragIdle);
    }
}

TEST_F(Squad, HoldingPlusTenFrom995PendingEndsAtTheCap) {
    into_squad();
    uint8_t* u = hero();
    plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, 995);
    const GO_WIN_PART& plus10 = go_win_row_parts[1];
    const int32_t x = kGoWinRowX + plus10.x + 5, y = kGoWinRowY + plus10.y + 5;
    sounds();
    press_at(x, y);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PENDING_LEVELS), 1000) << "the press itself, capped";
    EXPECT_EQ(go_win_drag_state, kGoDragRaise);
    EXPECT_EQ(go_win_repeat_kind, 2);
    // Held: nothing until the key repeats, then a step every second frame; each still sounds.
    key_rep = 0;
    frame();
    frame();
    key_rep = KEY_LBUTTON;
    frame();
    key_rep = 0;
    for (int i = 0; i < 6; i++) frame();
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PENDING_LEVELS), 1000);
    const std::vector<SE_ID> s = sounds();
    EXPECT_EQ(s.size(), 5u) << "the press, the first repeat and three steps";
    for (SE_ID id : s) EXPECT_EQ(id, SEID_SYS_OK);
    release_at(x, y);
    EXPECT_EQ(go_win_drag_state, kGoDragIdle);
    EXPECT_EQ(go_win_repeat_kind, 0);

    // Plus one at the cap changes nothing and plays nothing; minus ten with 7 pending gives 0 at once.
    const GO_WIN_PART& plus1 = go_win_row_parts[2];
    press_at(kGoWinRowX + plus1.x + 5, kGoWinRowY + plus1.y + 5);
    sounds();
    key_rep = KEY_LBUTTON;
    frame();
    key_rep = 0;
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PENDING_LEVELS), 1000);
    EXPECT_TRUE(sounds().empty());
    release_at(0, 0);
    plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, 7);
    const GO_WIN_PART& minus10 = go_win_row_parts[3];
    press_at(kGoWinRowX + minus10.x + 5, kGoWinRowY + minus10.y + 5);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PENDING_LEVELS), 0);
    release_at(0, 0);
}

TEST_F(Squad, TheFirstVisitPlaysItsExplanationOnceThenCancelLeaves) {
    into_squad(false);
    EXPECT_EQ(sys_para[SP::OFF_EVENT_SEEN + 155], 1) << "played through the speech balloon";
    EXPECT_EQ(serifu_active(), 1);
    EXPECT_EQ(tutorial_state, 10);
    for (int i = 0; i < 30 && serifu_active(); i++) frame(KEY_ENTER);
    for (int i = 0; i < 5; i++) frame();
    EXPECT_EQ(tutorial_state, 0);
    // Later visits go straight to the list; a cancel returns to the field with the window closed.
    sounds();
    frame(KEY_ESC);
    EXPECT_EQ(main_mode_req, MAIN_MODE_FIELD);
    EXPECT_EQ(go_win.open, 0);
    EXPECT_EQ(go_win_purpose, 0);
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    EXPECT_EQ(butai_active, 0);
    EXPECT_EQ(map_detail_on, 0);
    main_mode_request(MAIN_MODE_BUTAI);
    frame();
    EXPECT_EQ(serifu_active(), 0);
    EXPECT_EQ(map_detail_on, 1);
}

// The squad screen with the mouse read by the input layer, so that a held button repeats on the game's own
// schedule.
class SquadHeld : public SquadScreen {
protected:
    void SetUp() override {
        SquadScreen::SetUp();
        engine_config.window_active = 1;
        key_map_init();
    }
    void TearDown() override {
        game_mouse.left = 0;
        engine_config.window_active = 0;
        SquadScreen::TearDown();
    }
    // The ＋１ control of the first row pressed and held for so many frames, then let go for a few: the frames of
    // the hold (from 1) at which a level was added.
    std::vector<int32_t> hold_plus_one(int32_t frames) {
        const GO_WIN_PART& plus1 = go_win_row_parts[2];
        const int32_t x = kGoWinRowX + plus1.x + 5, y = kGoWinRowY + plus1.y + 5;
        std::vector<int32_t> added;
        int64_t before = plat::rd_i64(hero(), CHR::OFF_PENDING_LEVELS);
        for (int32_t f = 0; f <= frames + 3; f++) { // the pointer over the control first
            game_mouse.left = f >= 1 && f <= frames ? 1 : 0;
            key_update();
            mouse_x = x, mouse_y = y;
            frame(key_trg);
            const int64_t now = plat::rd_i64(hero(), CHR::OFF_PENDING_LEVELS);
            if (now != before) added.push_back(f);
            before = now;
        }
        EXPECT_EQ(go_win_drag_state, kGoDragIdle);
        return added;
    }
};

// A hold adds one at the press, the next when the key repeats 11 frames later, then one every second frame; a
// press of 0.15 s (9 frames) adds one, and so does the next; a hold after them repeats as the first one did.
TEST_F(SquadHeld, EachPressOfALevelControlWaitsForTheKeyRepeatAfresh) {
    into_squad();
    const std::vector<int32_t> hold = {1, 12, 14, 16, 18, 20, 22, 24};
    const struct {
        int32_t frames;
        std::vector<int32_t> added;
    } presses[] = {{24, hold}, {9, {1}}, {9, {1}}, {24, hold}};
    for (const auto& p : presses) EXPECT_EQ(hold_plus_one(p.frames), p.added) << p.frames << " frames held";
}

} // namespace
} // namespace main_test

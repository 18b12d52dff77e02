// The character window's input over a table of purposes, states and presses: each reaches the handler its purpose
// names (the set-up screen's, the placement tab's, the monster house's, the squad screen's or its own).
#include "castle/haigo_house.hpp"
#include "castle/screens/mamono.hpp"
#include "castle/seats.hpp"
#include "castle/skl_denju.hpp"
#include "castle_rooms.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/btl_setup.hpp"
#include "squad_fixture.hpp"

namespace main_test {
namespace {

using GoWinInput = SquadScreen;

// The unit the monster house's pick of a purpose holds (0 none).
int32_t picked_by(int32_t purpose) {
    switch (purpose) {
    case kGoWinBreed:
        return haigo_house.picks == 1 ? haigo_house.parent[0] : 0;
    case kGoWinInherit:
        return skl_denju.picks == 1 ? skl_denju.receiver : 0;
    case kGoWinRename:
        return chr_rename.unit;
    case kGoWinFarewell:
        return owakare.unit;
    default:
        return 0;
    }
}
void picks_clear() {
    haigo_picks_clear();
    skl_denju.picks = skl_denju.receiver = 0;
    chr_rename.unit = owakare.unit = 0;
    // The inheritance pick leaves its receiver out of the list: everyone back in it.
    skl_denju_filter(0, 0);
    mamono_list_refresh();
}

enum Act { kNothing, kRowPress, kFieldPress, kCancel, kCloseButton };

struct Case {
    const char* what;
    int32_t purpose;
    int32_t state; // the drag state before the frame
    Act act;
    // The stand-in call the frame makes ("" none; "<id>" stands for the hero's id), or "picked" when the monster
    // house's pick of the purpose takes the hero.
    const char* call;
    int32_t state_after;
    int32_t request; // the mode requested (-1 none)
};

constexpr Case kCases[] = {
    // The drag states by purpose reach their owners' handlers, which end them (the set-up screen's own tests show
    // what its handlers do).
    {"set-up list drag", 45, 10, kNothing, "", 2, -1},
    {"map capture list drag", 54, 12, kNothing, "", 2, -1},
    {"dispatch list drag", 55, 14, kNothing, "", 2, -1},
    {"exploration list drag", 56, 16, kNothing, "", 2, -1},
    {"set-up slot drag", 45, 11, kNothing, "", 0, -1},
    {"final set-up slot drag", 63, 20, kNothing, "", 0, -1},
    {"exploration slot drag", 56, 17, kNothing, "", 0, -1},
    {"placement list drag", 47, 8, kNothing, "", 0, -1},
    {"placement slot drag", 47, 9, kNothing, "", 0, -1},
    {"a state without a handler ends", 4, 19, kNothing, "", 2, -1},
    {"a refused drop lets go", 4, 2, kNothing, "", 0, -1},
    {"a level control no longer held", 4, 6, kNothing, "", 0, -1},
    // Idle: the per-frame click handlers.
    {"set-up click", 45, 0, kNothing, "", 0, -1},
    {"placement click", 47, 0, kNothing, "", 0, -1},
    // A press on a unit of the list: the drag of the purpose, or the monster house's pick.
    {"squad pick", 4, 0, kRowPress, "", 3, -1},
    {"set-up pick", 45, 0, kRowPress, "", 10, -1},
    {"final set-up pick", 63, 0, kRowPress, "", 10, -1},
    {"map capture pick", 54, 0, kRowPress, "", 12, -1},
    {"dispatch pick", 55, 0, kRowPress, "", 14, -1},
    {"exploration pick", 56, 0, kRowPress, "", 16, -1},
    {"placement pick", 47, 0, kRowPress, "", 8, -1},
    {"breeding pick", 59, 0, kRowPress, "picked", 0, -1},
    {"inheritance pick", 60, 0, kRowPress, "picked", 0, -1},
    {"renaming pick", 61, 0, kRowPress, "picked", 0, -1},
    {"farewell pick", 62, 0, kRowPress, "picked", 0, -1},
    // A press on a unit standing in the deploy zone.
    {"squad field pick", 4, 0, kFieldPress, "", 4, -1},
    {"set-up field pick", 45, 0, kFieldPress, "", 11, -1},
    {"final set-up field pick", 63, 0, kFieldPress, "", 20, -1},
    {"breeding field pick", 59, 0, kFieldPress, "", 4, -1},
    // Cancel and the close button.
    {"squad cancel", 4, 0, kCancel, "", 0, MAIN_MODE_FIELD},
    {"breeding cancel", 59, 0, kCancel, "", 0, MAIN_MODE_FIELD},
    {"squad close button", 4, 0, kCloseButton, "", 0, MAIN_MODE_FIELD},
    {"set-up has no close button", 45, 0, kCloseButton, "", 0, -1},
};

TEST_F(GoWinInput, EachInputReachesItsPurposesHandler) {
    into_squad();
    const int32_t id = plat::rd_i32(hero(), CHR::OFF_UNIT_ID);
    const std::string id_text = std::to_string(id);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (!go_win.open) go_win_open(c.purpose);
        go_win_purpose = c.purpose;
        plat::wr_u32(hero(), CHR::OFF_STATE, CHR::STATE_READY);
        deploy_remove(id);
        if (c.act == kFieldPress) chr_place_on_cell(id, 3 * 22 + 2);
        const int32_t x = c.act == kFieldPress ? cell_x(2) : c.act == kCloseButton ? 895 : row_x();
        const int32_t y = c.act == kFieldPress ? cell_y(3) : c.act == kCloseButton ? 9 : row_y(0);
        move_to(x, y); // the hit areas find the row under the pointer
        stand_in_calls().clear();
        main_mode_req = -1;
        go_win_drag_state = c.state;
        if (c.state != 0) chr_drag_begin_icon(id);
        key_trg = c.act == kCancel ? KEY_ESC : c.act == kNothing ? 0 : KEY_LBUTTON;
        key_hold = c.act == kRowPress || c.act == kFieldPress ? KEY_LBUTTON : 0;
        go_win_input();
        key_trg = key_hold = 0;

        std::string want = c.call;
        if (const size_t at = want.find("<id>"); at != std::string::npos) want.replace(at, 4, id_text);
        const std::vector<std::string> made = stand_in_calls();
        if (want == "picked") {
            EXPECT_EQ(picked_by(c.purpose), id);
        } else if (want.empty()) {
            for (const std::string& call : made)
                EXPECT_TRUE(call.rfind("btl_setup", 0) != 0 && call.rfind("siro_", 0) != 0 &&
                            call.find("_pick") == std::string::npos)
                    << call;
        } else {
            EXPECT_NE(std::find(made.begin(), made.end(), want), made.end()) << want;
        }
        EXPECT_EQ(go_win_drag_state, c.state_after);
        EXPECT_EQ(main_mode_req, c.request);

        picks_clear();
        chr_drag_release();
        hit_resume_all();
        go_win_drag_state = kGoDragIdle;
        main_mode_req = -1;
    }
}

TEST_F(GoWinInput, CancelDuringAnOpenSetUpOnlyAsksItToClose) {
    into_squad();
    go_win_purpose = kGoWinQuestSetup;
    btl_setup_active = 1;
    btl_setup_outer = kSetupRunning;
    key_trg = KEY_ESC;
    go_win_input();
    key_trg = 0;
    btl_setup_active = 0;
    EXPECT_EQ(btl_setup_outer, kSetupClose);
    btl_setup_outer = kSetupEnter;
    EXPECT_EQ(go_win.open, 1);
    EXPECT_EQ(main_mode_req, -1);
}

TEST_F(GoWinInput, TheEggQuestionAsksThenStartsOrNot) {
    into_squad();
    // An egg and a warmer in the first group of the first egg room, which the warm button chose.
    uint8_t* egg = UnitSpec(8).level(30).state(CHR::STATE_LAID).make();
    plat::wr_u32(egg, CHR::OFF_EGG_MARK, 1);
    uint8_t* warmer = UnitSpec(8).level(3).make();
    siro_chr_cat = kCatEggFirst;
    siro_chr_action = 2;
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        for (uint8_t* u : {egg, warmer}) castle_seat_set(u, 27);
        hit_suspend_all();
        go_win_dialog_state = 110;
        go_win_input();
        EXPECT_EQ(go_win_dialog_state, 111);
        ASSERT_NE(yesno_window, nullptr);
        stand_in_calls().clear();
        yesno_window->hit->current = yes ? 0 : 1;
        key_trg = KEY_ENTER;
        go_win_input();
        key_trg = 0;
        EXPECT_EQ(go_win_dialog_state, yes ? 115 : 113);
        go_win_input();
        EXPECT_EQ(go_win_dialog_state, 0);
        EXPECT_EQ(plat::rd_u32(egg, CHR::OFF_STATE), yes ? CHR::STATE_WARMING : CHR::STATE_LAID);
        plat::wr_u32(egg, CHR::OFF_STATE, CHR::STATE_LAID);
        plat::wr_u32(warmer, CHR::OFF_STATE, CHR::STATE_READY);
        EXPECT_EQ(hit_suspended, 0) << "the hit areas come back";
    }
}

} // namespace
} // namespace main_test

// A click on the system bar's save button on the home field: taken and saved while the field waits for the player,
// answered with the error sound (and nothing written) while the field cannot take it.
#include <ostream>

#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "field_notices.hpp"
#include "main_scene_fixture.hpp"
#include "sounds_heard.hpp"

namespace main_test {
namespace {

constexpr int32_t kSavePosition = 9;

class FieldBarClick : public MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        if (HasFatalFailure()) return;
        talking_scene();
        into_field();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 20 && !waiting(); i++) frame();
        ASSERT_TRUE(waiting());
        // The pointer on the save button while the field waits: the button is lit.
        point(sysbar_x(kSavePosition), kSysbarY);
        ASSERT_NE(hit_current_item(sysbar_win->hit), nullptr);
        ASSERT_EQ(hit_current_item(sysbar_win->hit)->value1, MAIN_MODE_SAVE);
        std::remove(folder.file(slot_name(2)).c_str());
        SoundsHeard::listen();
    }
    void TearDown() override {
        SoundsHeard::stop();
        talking_scene_end();
        MainScene::TearDown();
    }
    static bool waiting() {
        return main_mode_cur == MAIN_MODE_FIELD && btl_phase == kPhasePlayer && btl_player_state == kPlayerInput &&
               sysbar_win && sysbar_win->hit->enabled;
    }
    void click_save() {
        mouse_x = sysbar_x(kSavePosition), mouse_y = kSysbarY;
        frame(KEY_LBUTTON);
    }
    static long heard_of(SE_ID id) { return SoundsHeard::count(id); }
};

TEST_F(FieldBarClick, TakenWhileTheFieldWaitsItSaves) {
    click_save();
    EXPECT_EQ(heard_of(SEID_SYS_OK), 1);
    EXPECT_EQ(heard_of(SEID_SYS_ERR), 0);
    run_until_mode(MAIN_MODE_SAVE, 3);
    EXPECT_TRUE(folder.exists(slot_name(2)));
}

// What keeps the field from its input, each started from the waiting field with the save button lit. A balloon
// reads the same click with its own sound: the error sound tells that the button did not take it. A story event's
// window lies over the bar and takes the click itself: no error sound there.
struct Busy {
    const char* name;
    void (*start)();
    bool refused = true; // the click is answered with the error sound
};

void PrintTo(const Busy& busy, std::ostream* os) {
    *os << busy.name;
}

class FieldBusy : public FieldBarClick, public ::testing::WithParamInterface<Busy> {};

TEST_P(FieldBusy, TheSaveButtonWritesNothingAndOnlyTheFieldAnswersWithTheErrorSound) {
    GetParam().start();
    frame();
    ASSERT_FALSE(waiting()) << GetParam().name;
    ASSERT_EQ(sysbar_win->hit->enabled, 0) << GetParam().name;
    SoundsHeard::clear();
    click_save();
    EXPECT_EQ(heard_of(SEID_SYS_ERR), GetParam().refused ? 1 : 0) << GetParam().name;
    for (int i = 0; i < 5; i++) frame();
    EXPECT_NE(main_mode_cur, MAIN_MODE_SAVE) << GetParam().name;
    EXPECT_FALSE(folder.exists(slot_name(2))) << GetParam().name;
    // A confirm key is the focused notice's or dialog's, and a click beside the bar is nobody's refusal.
    SoundsHeard::clear();
    frame(KEY_ENTER);
    mouse_x = 1100, mouse_y = kSysbarY;
    frame(KEY_LBUTTON);
    EXPECT_EQ(heard_of(SEID_SYS_ERR), 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Moments, FieldBusy,
                         ::testing::Values(Busy{"a notice pending", [] { notices_unseen({386}); }},
                                           Busy{"the enemies' turn", [] { btl_phase = kPhasePlayerEnd; }},
                                           Busy{"a question asked",
                                                [] { btl_player_state = kPlayerGiveUp, btl_phase_step = 0; }},
                                           // As the field starts one: the in-game controller plays it, every hit
                                           // area suspended meanwhile.
                                           Busy{"a story event",
                                                [] {
                                                    ingame_state = kInGameEventRun;
                                                    hit_suspend_all();
                                                },
                                                false}),
                         [](const ::testing::TestParamInfo<Busy>& info) { return std::to_string(info.index); });

} // namespace
} // namespace main_test

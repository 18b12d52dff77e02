// The sound, text and window commands: the opening text's layout and pace, the window types on the first and on later
// lines, putting the window away, music and sound words, and the commands that leave the event.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exec_fixture.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/mes_window.hpp"

namespace {

using EventWindow = ExecFixture;

// Three opening lines stand centred on the black page, which is placed at y 252 so that they sit in the middle; each
// line takes 32 ticks of ramp and then its width x 12 + 30, the last one is held 180 more, and the page fades.
TEST_F(EventWindow, TheOpeningPlacesItsLinesAndKeepsTheirPace) {
    start({"#TYPE_OP", "あいう", "かきくけこ", "さ", "#TYPE_OP_END", "after"});
    EXPECT_EQ(mes_name_mode(), kMesNameHang); // the opening runs in the classic layout
    int collecting = 0;
    while (event_runner.op_state != 2 && collecting < 10) {
        play();
        collecting++;
    }
    EXPECT_EQ(collecting, 3); // one line a frame
    ASSERT_NE(event_opening.window, nullptr);
    const std::vector<Entry> lines = entries(event_opening.window);
    ASSERT_EQ(lines.size(), 3u);
    const int32_t xs[] = {482, 462, 502};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(lines[i].x, xs[i]) << i;
        EXPECT_EQ(lines[i].y, 24 * i) << i;
    }
    play();
    EXPECT_EQ(event_opening.window->y, 252);
    EXPECT_EQ(event_opening.window->visible, 1);
    const int frames = frames_to_text();
    const int part = (32 + 3 * 12 + 30) + (32 + 5 * 12 + 30) + (32 + 1 * 12 + 30) + 180 + 64;
    EXPECT_GE(frames, part - 1);
    EXPECT_LE(frames, part + 8);
    EXPECT_EQ(current(), "after");

    // A confirm adds 1000 ticks in its frame: with one in every frame each step takes a single frame.
    start({"#TYPE_OP", "あいう", "かきくけこ", "さ", "#TYPE_OP_END", "after"});
    int hurried = 0;
    while (event_queue.state != kDriveText && hurried < 100) {
        play(event_runner.op_state == 2 ? KEY_ENTER : 0);
        hurried++;
    }
    EXPECT_LE(hurried, 3 + 1 + 3 * 3 + 4);

    // Lines past the page's width list are not kept.
    event_op_begin();
    for (int i = 0; i < 40; i++) event_op_add_line("あ");
    EXPECT_EQ(event_opening.lines, kEventOpLinesMax);
    event_op_close();
}

// TYPE_W on the first line selects the CG-window layout; later it only moves the pictures' variant. MES_OFF in the
// classic layout empties the queue and puts the window away in its mode.
TEST_F(EventWindow, WindowTypesDifferOnTheFirstLine) {
    start({"#TYPE_W", "x"});
    EXPECT_EQ(mes_name_mode(), kMesNameKeep);
    EXPECT_EQ(event_runner.variant, 0);
    start({"#TYPE_I", "x", "#TYPE_W", "#MES_OFF", "#DRAW", "passed over", "y"});
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(mes_name_mode(), kMesNameHang);
    play(KEY_ENTER);
    play();
    EXPECT_EQ(event_runner.variant, 1);
    EXPECT_EQ(mes_name_mode(), kMesNameHang);
    EXPECT_EQ(mes_window_cur->shown, 0);
    EXPECT_EQ(mes_queue_slot(0)[0], '\0');
    // DRAW waits for a confirm without new text; the line after it is passed over.
    ASSERT_EQ(event_queue.state, kDriveText);
    play(KEY_ENTER);
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(current(), "y");
}

// Music requests and the world record's music words; SE_WAIT holds the script until its sound has played.
TEST_F(EventWindow, MusicAndSoundsReachTheirSlotsAndWords) {
    start({"#BGM:ＶＢ＿城", "A", "#WORLD_BGM:ＶＢ＿マップ", "#BGM_AUTOSTOP_ON", "#BGM:ワールド", "B", "#BGM_OFF",
           "#BGM_REPLAY", "C", "#SE_WAIT:ファンファーレ", "D"});
    EXPECT_STREQ(bgm_last_name, "qx_siro.ogg");
    play(KEY_ENTER);
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MUSIC_WORLD), 6u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MUSIC_AUTO_STOP), 1u);
    EXPECT_STREQ(bgm_last_name, "qx_map_def.ogg");
    play(KEY_ENTER);
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_STREQ(bgm_last_name, "qx_map_def.ogg"); // stopped, then played again
    play(KEY_ENTER);
    const int frames = frames_to_text();
    EXPECT_GT(frames, 20); // the fanfare lasts 0.6 seconds
    EXPECT_LT(frames, 60);
    EXPECT_EQ(current(), "D");
}

// The ending leaves the controller in the ending; the end check ends the event and returns to the scene "main" (it
// never leaves the controller in a state that nothing leaves); TITLE_GO asks for the title and goes on.
TEST_F(EventWindow, LeavingTheEvent) {
    start({"#TITLE_GO", "#ENDING1", "after"});
    EXPECT_EQ(scene_state, kSceneToTitle);
    EXPECT_EQ(ingame_state, kInGameEnding);
    EXPECT_EQ(event_runner.ending, 1);
    EXPECT_EQ(event_queue.state, kDriveText); // the runner answered 100

    start({"#EVT_CHK_END", "never read"});
    for (int i = 0; i < 3 && ingame_state == kInGameEventRun; i++) play();
    EXPECT_EQ(ingame_state, kInGameEventDone);
}

} // namespace

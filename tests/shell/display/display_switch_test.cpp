// The display rows, the desktop's aspect class, the switch between window and full screen over a headless window
// with a pretend monitor, and the window menu's commands and greyed item.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "answered_dialogs.hpp"
#include "call_record.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "gfx/fade.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/display.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"
#include "platform/menu.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/dialogs/dialogs.hpp"
#include "shell/display/display_mode.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Each desktop size maps to one of three classes. In these cases the 16:9 and wider sizes give 0,
// the 16:10 ones (1920 x 1200, 1280 x 800, 1440 x 900) give 3, and the 4:3 and 5:4 ones give 6,
// with sizes close to those shapes such as 1200 x 1024 and 1360 x 1024 included. 0 is also the
// answer for a shape that fits none of them.
TEST(DisplayRows, AspectClassesOfDesktops) {
    struct Case {
        int w, h, cls;
    } cases[] = {{1920, 1080, 0}, {1366, 768, 0},  {1920, 1200, 3}, {1280, 800, 3}, {1440, 900, 3},
                 {1280, 1024, 6}, {1600, 1200, 6}, {1200, 1024, 6}, {1024, 768, 6}, {2560, 1080, 0},
                 {1360, 1024, 6}, {1280, 960, 6},  {10, 200, 0}}; // the last: narrower than 16
    for (const Case& c : cases) EXPECT_EQ(disp_aspect_class(c.w, c.h), c.cls) << c.w << "x" << c.h;
}

TEST(DisplayRows, SurveyCountsModesPerRowAndChoosesRowZeroOnlyTheFirstTime) {
    // The list holds one size twice at 32 bits, one size at 16 bits only, and 800 x 600 as an
    // extra. The two 1280 x 720 entries give rows 1 and 3 a count of 2, while row 4 counts its
    // single 1280 x 800 mode in the 16-bit table and 0 in the 32-bit one.
    std::vector<plat::DisplayMode> monitor = {
        {1280, 720, 32, 60}, {1280, 720, 32, 75}, {1280, 800, 16, 60}, {1920, 1200, 32, 60}, {800, 600, 32, 60}};
    plat::display_test_modes(&monitor);
    // A zeroed record has no first-survey mark, so the call below counts as the first one.
    std::memset(sys_save, 0, sizeof(sys_save));
    desktop_width = 1920;
    desktop_height = 1200;
    // A row other than 0 is stored beforehand, otherwise the reset to row 0 could not be told from
    // the zeroed record.
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_ROW, 7);
    disp_mode_list();
    // One for being always offered plus the two 1280 x 720 modes makes 3.
    EXPECT_EQ(disp_mode_count32[0], 3); // always offered, and counted as well
    EXPECT_EQ(disp_mode_count32[1], 2);
    EXPECT_EQ(disp_mode_count32[3], 2);
    EXPECT_EQ(disp_mode_count32[4], 0);
    EXPECT_EQ(disp_mode_count16[4], 1);
    EXPECT_EQ(disp_mode_count32[17], 1);
    EXPECT_EQ(disp_mode_count32[16], 0);
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_ROW), 0u);
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_ASPECT), 3u);
    // The same stored row again, but the first survey is now over, so this time the choice must
    // survive.
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_ROW, 7);
    disp_mode_list();
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_ROW), 7u);
    EXPECT_EQ(disp_mode_count32[1], 2); // counted anew, not added up
    plat::display_test_modes(nullptr);
}

// A game window of a display row, as the start makes it, on a pretend monitor.
struct Switch : ::testing::Test {
    // Only the pretend monitor is set here. The window is made by open(), because each case needs
    // its own row, full-screen setting and desktop size.
    void SetUp() override { plat::display_test_modes(&monitor); }
    // Fills the record first and then follows the start's order: user init, window class, window,
    // device. It returns void because the ASSERT macros require that.
    void open(int row, bool full_b, int desk_w, int desk_h) {
        // Fields not listed below stay 0. The tests count on the game starting in a window, so
        // that one switch leads to full screen and a second one back.
        std::memset(sys_save, 0, sizeof(sys_save));
        const DISP_MODE& d = disp_mode_table[row];
        // Pairs of record offset and value, taken from the display table. Rows above 8 are marked
        // as scaled: rows 9 and 12 store 1, rows 0, 1 and 4 store 0.
        uint32_t values[][2] = {{OFF_SYS_SAVE_DISP_ROW, static_cast<uint32_t>(row)},
                                {OFF_SYS_SAVE_DISP_WINDOW_KIND, static_cast<uint32_t>(d.kind)},
                                {OFF_SYS_SAVE_DISP_WINDOW_W, static_cast<uint32_t>(d.window_w)},
                                {OFF_SYS_SAVE_DISP_WINDOW_H, static_cast<uint32_t>(d.window_h)},
                                {OFF_SYS_SAVE_DISP_PICTURE_W, static_cast<uint32_t>(d.picture_w)},
                                {OFF_SYS_SAVE_DISP_PICTURE_H, static_cast<uint32_t>(d.picture_h)},
                                {OFF_SYS_SAVE_DISP_SCALED, row > 8 ? 1u : 0u}};
        for (auto& v : values) plat::wr_u32(sys_save, v[0], v[1]);
        sys_save[OFF_SYS_SAVE_FULLSCREEN_B] = full_b;
        desktop_width = desk_w;
        desktop_height = desk_h;
        desktop_bpp = 32;
        engine_config = {};
        // These are globals, so the bars of an earlier case would otherwise carry over into this
        // one.
        bar_height = bar_width = 0;
        ASSERT_TRUE(game_user_init());
        ASSERT_TRUE(RegisterWindowClass());
        ASSERT_TRUE(CreateMainWindow());
        // Must come before Game3D::Initialize, so that the device made there is the null device
        // whose resets are counted.
        plat::gpu::use_null_devices(true);
        ASSERT_TRUE(Game3D::Initialize());
        ASSERT_TRUE(Game3D::Start());
        // Taken after Start, so that restores() counts only the resets that come later.
        resets_at_open = plat::gpu::as_null_device(Game3D::device)->resets();
        disp_menu_rule();
        // Messages left from making the window are thrown away, so that the tests see only what
        // their own commands cause.
        drain();
        stand_in_calls().clear();
    }
    // Undoes open() in reverse: the quad goes before the device it belongs to, and the window
    // after the device. Tests with several cases also call this by hand, so it must work when no
    // window is open.
    void TearDown() override {
        Game::ReleaseQuad(); // the switch's device restore made the screen quad anew
        Game3D::Release();
        plat::gpu::use_null_devices(false);
        // The exit command may already have destroyed the window.
        if (plat::window_alive(main_window)) plat::window_destroy(main_window);
        drain();
        main_window = game_window = nullptr;
        plat::window_class_unregister();
        plat::display_test_modes(nullptr);
    }
    // Empties the message queue without dispatching anything. quit_seen stays true once a quit
    // message has passed.
    void drain() {
        plat::Msg m;
        while (plat::peek_message(&m)) quit_seen |= m.message == plat::kMsgQuit;
    }
    // The command is handled before this returns, so the tests can check its effects without
    // pumping messages.
    void command(uint32_t id) { plat::send_message(main_window, plat::kMsgCommand, id, 0); }
    // Device resets since the window opened (the display switch restores the device for its new back buffer).
    int restores() const {
        plat::gpu::NullDevice* dev = plat::gpu::as_null_device(Game3D::device);
        // -1 stands for no null device and cannot be mistaken for a count of resets.
        return dev ? static_cast<int>(dev->resets() - resets_at_open) : -1;
    }
    uint32_t resets_at_open = 0;
    bool switch_item() const {
        return plat::menu_item_enabled(static_cast<plat::Menu*>(main_menu), kMenuDisplaySwitch);
    }
    std::vector<plat::DisplayMode> monitor = {{1280, 720, 32, 60}, {1280, 800, 32, 60}, {1920, 1200, 32, 60}};
    bool quit_seen = false;
    RecordedBoxes boxes;
};

// Each case opens a new window, switches the given number of times and checks the state it ends
// in. The bar is half the height the picture leaves free: (1200 - 1080) / 2 = 60, (800 - 720) / 2
// = 40, (900 - 810) / 2 = 45. Drawing moves down by the bar only when the picture is not scaled,
// so row 4 has an offset of 40 and rows 1 and 12 have 0.
TEST_F(Switch, TargetsBarsAndScreenOfEachSwitch) {
    struct Case {
        int row;
        bool full_b;
        int switches;
        int disp_w, disp_h, picture_h, scaled, bar;
        float offset_y;
        bool full;
    } cases[] = {
        {1, true, 1, 1920, 1200, 1080, 1, 60, 0, true},  // B: the desktop's size, the picture scaled into it
        {1, true, 2, 1280, 720, 720, 0, 0, 0, false},    // and back to the window of the start
        {4, false, 1, 1280, 800, 720, 0, 40, 40, true},  // A: the display takes 1280 x 800, the picture 40 down
        {4, false, 2, 1280, 800, 720, 0, 40, 40, false}, // back in a 1280 x 800 window
        {9, false, 1, 1280, 720, 720, 1, 0, 0, true},    // a small window's back buffer is scaled
        {12, false, 1, 1440, 900, 810, 1, 45, 0, true},  // no 1440 x 900 mode: the current one, 1920 x 1200
    };
    for (const Case& c : cases) {
        open(c.row, c.full_b, 1920, 1200);
        for (int i = 0; i < c.switches; i++) command(kMenuDisplaySwitch);
        EXPECT_EQ(disp_width, c.disp_w) << c.row << " " << c.switches;
        EXPECT_EQ(disp_height, c.disp_h) << c.row;
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W), static_cast<uint32_t>(c.disp_w));
        // The picture takes the full display width in each case, so there are bars only above and
        // below.
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W), static_cast<uint32_t>(c.disp_w));
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H), static_cast<uint32_t>(c.picture_h));
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_SCALED), static_cast<uint32_t>(c.scaled)) << c.row;
        EXPECT_EQ(bar_height, c.bar) << c.row << " " << c.switches;
        EXPECT_EQ(engine_config.draw_offset_y, c.offset_y) << c.row;
        EXPECT_EQ(plat::window_is_fullscreen(main_window), c.full) << c.row;
        EXPECT_EQ(engine_config.windowed, c.switches % 2 == 0);
        // One device reset for each switch, in either direction.
        EXPECT_EQ(restores(), c.switches);
        EXPECT_EQ(win_redraw_all, 2);
        EXPECT_EQ(win_suspended, 1);
        EXPECT_EQ(fade_work.size_w, c.disp_w);
        EXPECT_EQ(spr_frame_skip, c.switches % 2);
        // TearDown takes the pretend monitor away, so SetUp has to follow before the next open().
        // After the last case the framework runs TearDown once more with nothing open.
        TearDown();
        SetUp();
    }
    // Row 12 raises no box although 1440 x 900 is missing, because the desktop's own 1920 x 1200
    // mode exists.
    EXPECT_TRUE(boxes.boxes.empty());
}

// The switch tries the row's size and then the desktop's. With both missing it shows one box and
// posts a quit message, which is why the queue is drained before quit_seen is checked.
TEST_F(Switch, AModeTheDisplayRefusesEndsTheGame) {
    monitor = {{1920, 1200, 32, 60}};
    plat::display_test_modes(&monitor);
    open(4, false, 1600, 900); // neither 1280 x 800 nor the desktop's 1600 x 900 exists
    command(kMenuDisplaySwitch);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ChangeDisplaySettings");
    EXPECT_EQ(boxes.boxes[0].text, "不正なディスプレイモードです");
    drain();
    EXPECT_TRUE(quit_seen);
}

TEST_F(Switch, TheSwitchItemIsGreyOnlyInAWindowOnlyRowWithoutDesktopFullScreen) {
    struct Case {
        int row;
        bool full_b, go_full, enabled;
    } cases[] = {{0, false, false, false},
                 {0, true, false, true},
                 {1, false, false, true},
                 {0, false, true, true},
                 {12, false, false, true}};
    for (const Case& c : cases) {
        open(c.row, c.full_b, 1280, 720);
        if (c.go_full) {
            // Only the flag is changed, without a real switch. In full screen the item must stay
            // usable even for row 0, as it is the way back to the window.
            engine_config.windowed = 0;
            disp_menu_rule();
        }
        EXPECT_EQ(switch_item(), c.enabled) << c.row << c.full_b << c.go_full;
        TearDown();
        SetUp();
    }
    // The settings dialog applies the rule again when it closes.
    open(0, false, 1280, 720);
    EXPECT_FALSE(switch_item());
    TempGameFolder g;
    AnsweredDialogs dialogs; // OK as the dialog opened: full screen B is still off
    // Written straight into the record, so the item stays grey until the dialog command applies
    // the rule again.
    sys_save[OFF_SYS_SAVE_FULLSCREEN_B] = 1;
    bgm_volume_changed = se_volume_changed = 0;
    command(kMenuConfig);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"VB_CONFIG_EX"});
    EXPECT_TRUE(switch_item());
    EXPECT_EQ(bgm_volume_changed, 1);
    EXPECT_EQ(se_volume_changed, 1);
    EXPECT_EQ(plat::window_menu(main_window), main_menu); // attached again
}

// Real mouse events are used here instead of command(), so the path from a click through the strip
// to the menu procedure is covered. Cancel is the answer throughout, so the exit and title items
// leave the window open for the clicks that follow.
TEST_F(Switch, EachStripItemReachesTheMenuProcedureWithItsId) {
    open(0, false, 1280, 720); // a window-only row: the display switch is greyed
    TempGameFolder g;
    AnsweredDialogs dialogs(plat::dlg::kIdCancel);
    plat::Menu* menu = static_cast<plat::Menu*>(main_menu);
    ASSERT_EQ(plat::window_menu(main_window), menu);
    ASSERT_FALSE(switch_item());
    ASSERT_EQ(plat::menu_item_count(menu), 7u);
    SDL_Window* sdl = static_cast<SDL_Window*>(plat::window_native(main_window));
    for (size_t i = 0; i < 7; i++) {
        int x = 0, width = 0;
        plat::menu_item_span(menu, i, &x, &width);
        for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(sdl);
            e.button.button = SDL_BUTTON_LEFT;
            // The middle of the item, so that the click cannot fall on a neighbour.
            e.button.x = x + width / 2;
            e.button.y = 10;
            SDL_PushEvent(&e);
        }
        plat::Msg m;
        while (plat::peek_message(&m)) plat::dispatch_message(m);
    }
    // Exit, title, (the greyed display switch), settings, capture, environment, version: each did its part.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"VB_GAMEEND", "TITLE", "VB_CONFIG_EX", "BMPGETBOX", "KANKYO",
                                                       "VB_GAMEVERSION"}));
    // Seven clicks gave six dialogs, and the greyed switch did not reset the device.
    EXPECT_EQ(restores(), 0);
}

TEST_F(Switch, MenuCommandsOpenTheirDialogsAndActOnTheAnswers) {
    open(1, false, 1280, 720);
    TempGameFolder g;
    {
        AnsweredDialogs yes;
        // A known scene, so that the change made by the title command can be seen.
        scene_state = kSceneBoot;
        command(kMenuTitle);
        EXPECT_EQ(scene_state, kSceneToTitle);
        command(kMenuVersion);
        command(kMenuCapture);
        command(kMenuDebug);
        command(kMenuMahjong);
        // This command opens no dialog: seven commands are sent and six names are expected.
        command(kMenuTest);
        command(kMenuInfo);
        EXPECT_EQ(yes.shown,
                  (std::vector<std::string>{"TITLE", "VB_GAMEVERSION", "BMPGETBOX", "VB_DB_MJ", "MJAUTO", "KANKYO"}));
    }
    {
        // The first set of answers ends with its block before this one begins. With Cancel,
        // neither the title nor the exit command may change anything.
        AnsweredDialogs no(plat::dlg::kIdCancel);
        scene_state = kSceneBoot;
        command(kMenuTitle);
        command(kMenuExit);
        EXPECT_EQ(scene_state, kSceneBoot);
        EXPECT_TRUE(plat::window_alive(main_window));
    }
    AnsweredDialogs yes;
    command(kMenuExit);
    // The window is gone as soon as the command returns, while the quit arrives as a message and
    // needs the drain.
    EXPECT_FALSE(plat::window_alive(main_window));
    drain();
    EXPECT_TRUE(quit_seen);
    // Screen saver and monitor power are refused; other system commands pass.
    EXPECT_FALSE(game_menu_proc(nullptr, plat::kMsgSysCommand, plat::kSysCmdScreenSave));
    EXPECT_FALSE(game_menu_proc(nullptr, plat::kMsgSysCommand, plat::kSysCmdMonitorPower));
    EXPECT_TRUE(game_menu_proc(nullptr, plat::kMsgSysCommand, plat::kSysCmdMinimize));
}

} // namespace

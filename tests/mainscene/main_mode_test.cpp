// The mode machine of the scene "main": the switch at the start of the update, requests that wait, the default
// rule, the automatic save, music, the field tick, the set-up's repairs, and the rules of the bar buttons.
#include "battle/scene/btl_popup.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "castle/castle_services.hpp"
#include "castle/screens/mamono.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/event_ids.hpp"
#include "data/units/roster.hpp"
#include "main_scene_fixture.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/held_icon.hpp"

namespace main_test {
namespace {

using MainMode = MainScene;

TEST_F(MainMode, TheLastRequestOfAFrameIsTheOnePerformed) {
    into_field();
    main_mode_request(MAIN_MODE_EXPSEL);
    main_mode_request(MAIN_MODE_MAMONO);
    main_input_lock = 0;
    mouse_x = 500, mouse_y = 300;
    chr_drag.icon_x = 0;
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_MAMONO);
    EXPECT_EQ(main_mode_prev, MAIN_MODE_FIELD);
    EXPECT_EQ(mamono_screen.open, 1);
    // The new mode's first update in the frame of the switch: the house's character window read the pointer.
    EXPECT_EQ(chr_drag.icon_x, 500 - kChrIconSize / 2);
}

TEST_F(MainMode, RequestsWaitForAStoryEventAndForTheFrozenScreen) {
    into_field();
    main_mode_request(MAIN_MODE_MAMONO);
    ingame_state = kInGameEventRun;
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    ingame_state = kInGameMain;
    // The frozen screen dissolves by 2 x the frame step a frame; the request is taken on the frame after it is gone.
    fade_work.frozen_alpha = 64;
    frame();
    EXPECT_EQ(fade_work.frozen_alpha, 32);
    frame();
    EXPECT_EQ(fade_work.frozen_alpha, 0);
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_MAMONO);
}

TEST_F(MainMode, TheRefreshLeavesTheFieldForAFrameAndComesBack) {
    into_field();
    stand_in_calls().clear();
    main_mode_request(MAIN_MODE_REFRESH);
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_REFRESH);
    // Left: the field's grid hides and takes no input.
    ASSERT_NE(btl_grid_win, nullptr);
    EXPECT_EQ(btl_grid_win->visible, 0);
    EXPECT_FALSE(btl_grid_win_input_is_on());
    frame();
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    EXPECT_EQ(main_mode_prev, MAIN_MODE_REFRESH);
    // Entered again: a new grid, shown and taking input.
    ASSERT_NE(btl_grid_win, nullptr);
    EXPECT_EQ(btl_grid_win->visible, 1);
    EXPECT_TRUE(btl_grid_win_input_is_on());
}

// Every enter tries the automatic save, also of the mode already current; the next stage never does.
TEST_F(MainMode, EveryEnterButTheNextStageTriesTheAutomaticSave) {
    into_field();
    plat::wr_u32(sys_para, SP::OFF_AUTOSAVE_OFF, 0);
    struct Case {
        int32_t mode;
        bool saves;
    } cases[] = {{MAIN_MODE_FIELD, true}, {MAIN_MODE_EXPSEL, true}, {MAIN_MODE_NEXT_STAGE, false}};
    for (const Case& c : cases) {
        autosave_done = 0;
        if (c.mode == MAIN_MODE_NEXT_STAGE) plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1); // the last stage's
        main_mode_request(c.mode);
        frame();
        EXPECT_EQ(autosave_done, c.saves ? 1 : 0) << c.mode;
    }
    // The next stage's enter cleared the last stage's flag and the step; its first update goes on to the build.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG), 0u);
    EXPECT_EQ(btl_phase_step, 100);
}

TEST_F(MainMode, MusicOfTheEnters) {
    into_field();
    plat::wr_u32(sys_para, SP::OFF_MUSIC_FIELD, 6);
    plat::wr_u32(sys_para, SP::OFF_MUSIC_SCREEN, 5);
    plat::wr_u32(sys_para, SP::OFF_MUSIC_STAGE, 9);
    struct Case {
        int32_t mode;
        bool stage;
        int32_t tab;
        int32_t track;
    } cases[] = {
        {MAIN_MODE_SIRO, false, 46, 5},  {MAIN_MODE_SIRO, false, 49, 4}, // the tavern's own music
        {MAIN_MODE_FIELD, false, 46, 6}, {MAIN_MODE_FIELD, true, 46, 9}, // the battle stage's
        {MAIN_MODE_MENU, false, 46, 5},
    };
    for (const Case& c : cases) {
        bgm_last_name[0] = 0;
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, c.stage ? 1 : 0);
        siro_tab = c.tab;
        main_mode_request(c.mode);
        frame();
        EXPECT_STREQ(bgm_last_name, bgm_track_file[c.track]) << c.mode << " " << c.tab;
    }
    // The camp menu keeps the stage's music during a battle stage.
    main_mode_request(MAIN_MODE_FIELD);
    frame();
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    bgm_last_name[0] = 0;
    main_mode_request(MAIN_MODE_MENU);
    frame();
    EXPECT_STREQ(bgm_last_name, "");
    siro_tab = 46;
}

TEST_F(MainMode, FastActionsStepTheEffectsFourTimesAFrame) {
    into_field();
    btl_hover_unit = -1; // the pointer over no unit, so that the panel stays
    btl_panel_show_left(hero_unit_get());
    for (uint8_t fast : {0, 1}) {
        sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = fast;
        btl_popup_clear_all();
        btl_popup_hp_damage(hero_unit_get(), 5); // a pop-up loses its life at every dispatch
        const uint32_t hud_timer = btl_ui_timer;
        frame();
        EXPECT_EQ(btl_popup_pool[0].life, kPopupLife - frame_step() * (fast ? 4 : 1));
        EXPECT_EQ(btl_ui_timer - hud_timer, 1u); // the HUD timer steps once a frame either way
        // The panels are refreshed at the end of the tick: a shown panel's sprite is on.
        ASSERT_NE(btl_panel_left.sprite, nullptr);
        EXPECT_EQ(btl_panel_left.sprite->visible, 1);
        btl_panel_left.sprite->visible = 0;
    }
    btl_panels_hide();
    btl_popup_clear_all();
}

// A stand-in the field calls every frame for as long as the game runs: its record keeps only the latest.
TEST_F(MainMode, TheFieldsEveryFrameCallsDoNotGrowTheRecordWithoutEnd) {
    into_field();
    stand_in_calls().clear();
    for (int i = 0; i < 200000; i++) stand_in_record("btl_update");
    frame();
    stand_in_record("the latest");
    EXPECT_LE(stand_in_calls().size(), size_t{1} << 16);
    EXPECT_EQ(stand_in_calls().back(), "the latest");
}

TEST_F(MainMode, TheSetUpRepairsTheWorldOnceAndFadesInAfterTheFirstMode) {
    new_game(2);
    plat::wr_i64(sys_para, SP::OFF_GOLD, -5);
    plat::wr_i64(sys_para, SP::OFF_COUNTER_799640, -1);
    plat::wr_i64(sys_para, SP::OFF_COUNTER_799648, 7);
    plat::wr_u32(sys_para, SP::OFF_WORD_790924, 0);
    plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * 2221, 30);
    enter_scene();
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 0);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_COUNTER_799640), 0);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_COUNTER_799648), 7);
    EXPECT_EQ(world(SP::OFF_WORD_790924), 2u);
    EXPECT_EQ(bag_count_of(2221), 21);
    EXPECT_EQ(map_draw_ofs_y, -60);
    EXPECT_EQ(entryfree_count(), 1); // main_term, run when the scene is left
    // A second set-up without a reset does nothing.
    stand_in_calls().clear();
    plat::wr_i64(sys_para, SP::OFF_GOLD, -5);
    main_init();
    EXPECT_TRUE(stand_in_calls().empty());
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), -5);
    // The first update enters the field under black, then asks for the fade-in from black.
    EXPECT_EQ(main_fadein_pending, 1);
    scene_state = kSceneInGame;
    frame();
    EXPECT_EQ(main_fadein_pending, 0);
    EXPECT_EQ(scene_state, kSceneFadeWait);
    EXPECT_EQ(fade_work.mode, 1);
}

TEST_F(MainMode, ReleasingTheSceneTwiceIsHarmless) {
    into_field();
    main_mode_request(MAIN_MODE_MENU);
    frame();
    main_term();
    EXPECT_EQ(main_mode_cur, -1);
    EXPECT_EQ(sysbar_win, nullptr);
    EXPECT_FALSE(comk_bar.created);
    EXPECT_EQ(waku_count_free(), kWakuCount); // every window of the scene is gone
    main_term();
    EXPECT_EQ(waku_count_free(), kWakuCount);
}

// The system-bar rule of the screens, by the confirmed button, on the EXP rule screen and in the camp menu.
TEST_F(MainMode, TheSystemBarRule) {
    into_field();
    plat::wr_u32(sys_para, SP::OFF_EVENT_SEEN + kEventUnlockQuestBoard, 1); // the quest board unlocked
    struct Case {
        int32_t from, position, wanted; // -1 no request
    } cases[] = {
        {MAIN_MODE_EXPSEL, 0, MAIN_MODE_MENU},
        {MAIN_MODE_EXPSEL, 1, MAIN_MODE_FIELD},
        {MAIN_MODE_EXPSEL, 9, MAIN_MODE_SAVE},
        {MAIN_MODE_EXPSEL, 6, MAIN_MODE_QUEST},
        {MAIN_MODE_EXPSEL, 3, -1},               // alchemy: no room built, shown disabled
        {MAIN_MODE_EXPSEL, 2, MAIN_MODE_EXPSEL}, // its own button, selected and so enabled: entered again
        {MAIN_MODE_MENU, 0, -1},                 // the camp menu's own button does nothing there
        {MAIN_MODE_MENU, 2, MAIN_MODE_EXPSEL},
    };
    for (const Case& c : cases) {
        main_mode_request(c.from);
        frame();
        ASSERT_EQ(main_mode_cur, c.from);
        point(sysbar_x(c.position), kSysbarY);
        ASSERT_NE(hit_current_item(sysbar_win->hit), nullptr);
        frame(KEY_LBUTTON);
        EXPECT_EQ(main_mode_req, c.wanted) << c.from << " " << c.position;
        main_mode_req = -1;
    }
    // The quest board and the squad buttons lead back to the field from their own mode (the squad screen's first
    // visit, which plays its explanation, is over).
    sys_para[SP::OFF_EVENT_SEEN + 155] = 1;
    for (int32_t mode : {MAIN_MODE_QUEST, MAIN_MODE_BUTAI}) {
        main_mode_cur = mode;
        sysbar_build();
        sysbar_input_on();
        point(sysbar_x(mode == MAIN_MODE_QUEST ? 6 : 4), kSysbarY);
        EXPECT_TRUE(main_sysbar_click() == false); // no confirm yet
        key_trg = KEY_ENTER;
        EXPECT_TRUE(main_sysbar_click());
        key_trg = 0;
        EXPECT_EQ(main_mode_req, MAIN_MODE_FIELD) << mode;
        main_mode_req = -1;
    }
    main_mode_cur = MAIN_MODE_FIELD;
}

TEST_F(MainMode, TabButtonsAndTheirTabs) {
    struct Case {
        int32_t com, tab;
    } cases[] = {{31, 46}, {38, 53}, {39, 54}, {42, 57}, {43, 59}, {46, 62}, {55, 66}, {56, 67}, {5, -1}, {47, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(main_com_to_tab(c.com), c.tab) << c.com;
        if (c.tab >= 0) {
            EXPECT_EQ(main_tab_to_com(c.tab), c.com) << c.tab;
        }
    }
    for (int32_t tab : {45, 58, 63}) EXPECT_EQ(main_tab_to_com(tab), -1) << tab;
}

TEST_F(MainMode, WhenBarButtonsAreEnabled) {
    new_game(2);
    auto seen = [](int32_t id) { sys_para[SP::OFF_EVENT_SEEN + id] = 1; };
    auto room = [](int32_t type) { castle_rooms_set(type, 1); };
    // SYSBAR_ID: by the story's events and the alchemy room.
    EXPECT_EQ(main_sysbar_enabled(2) + main_sysbar_enabled(5) + main_sysbar_enabled(6) + main_sysbar_enabled(7), 0);
    EXPECT_EQ(main_sysbar_enabled(1) + main_sysbar_enabled(3) + main_sysbar_enabled(8), 3);
    seen(kEventUnlockQuestBoard), room(13), seen(kEventUnlockCastle), seen(kEventUnlockTreasureMaps);
    EXPECT_EQ(main_sysbar_enabled(2) + main_sysbar_enabled(5) + main_sysbar_enabled(6) + main_sysbar_enabled(7), 4);
    // COM_ID: one case a row.
    struct Case {
        int32_t com;
        void (*grant)();
    } cases[] = {
        {32, [] { castle_rooms_set(16, 1); }},
        {33, [] { castle_rooms_set(11, 1); }}, // with 393 seen below
        {34, [] { castle_rooms_set(10, 1); }},
        {35, [] { plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * 2221, 1); }}, // with 401 seen below
        {40, [] { sys_para[SP::OFF_EVENT_SEEN + kEventUnlockMapCommands] = 1; }},
        {43, [] { sys_para[SP::OFF_EVENT_SEEN + kEventUnlockBreeding] = 1; }},
        {56, [] {}}, // 398 seen above
    };
    seen(kEventUnlockShop), seen(kEventUnlockSpecialDrop);
    castle_rooms_set(10, 0); // a new game's castle has its tavern
    for (const Case& c : cases) {
        if (c.com != 56) {
            EXPECT_EQ(main_com_enabled(c.com), 0) << c.com;
        }
        c.grant();
        EXPECT_EQ(main_com_enabled(c.com), 1) << c.com;
    }
    // The shop's buy page never on a hard difficulty.
    EXPECT_EQ(main_com_enabled(36), 1);
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    EXPECT_EQ(main_com_enabled(36), 0);
    EXPECT_EQ(main_com_enabled(13), 1);
}

} // namespace
} // namespace main_test

// The top-level state machine and the in-game controller, with the neighbours' stand-ins recording their calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "call_record.hpp"
#include "data/chr_gfx.hpp"
#include "data/clock.hpp"
#include "data/event_ids.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "data_fixtures.hpp"
#include "game_folder.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_pictures.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story/cgmode.hpp"
#include "ui/story/ending.hpp"
#include "ui/story/title.hpp"
#include "ui/story_services.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

using Calls = std::vector<std::string>;

class Scene : public ::testing::Test {
protected:
    // The machine's boot writes the seen-picture list into the game folder.
    TempGameFolder folder;

    void SetUp() override {
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        stand_in_calls().clear();
        stand_in_script() = StandInScript{};
        btl_eff_seen = [](const char* line) { stand_in_record(line); }; // the scene "main" released
        fade_work = FADE_WORK{};
        fade_work.default_duration = 240;
        spr_pool_clear();
        tex_pool_clear();
        scene_req_boot();
        ingame_state = kInGameContinue;
        game_quit_req = 0;
        play_time_ms = 0;
        frame_seconds = 0.0f;
        // The master data comes from the archives, as in a real start.
        folder_.write("QX_MD.DAT", master_data_archive());
        folder_.write("QX_BOOT.DAT", "QX_MD.DAT\r\n");
        mount();
    }
    void TearDown() override {
        btl_eff_seen = nullptr;
        cls_filectrl_init();
        para_dat_unbind();
    }
    static void mount() {
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        cls_filectrl_open_boot();
        testing::internal::GetCapturedStdout();
    }

    // One frame of the loop as far as the machine sees it: the scene, then the fade advancing after it.
    void frame() {
        if (states.empty() || states.back() != scene_state) states.push_back(scene_state);
        if (scene_state == kSceneInGame && (ingame.empty() || ingame.back() != ingame_state))
            ingame.push_back(ingame_state);
        scene_update();
        if ((fade_work.mode == 1 || fade_work.mode == 2) && !fade_work.finished) {
            fade_work.step += fade_work.rate;
            if (fade_work.step > fade_work.duration) fade_work.finished = 1;
        }
    }
    // Runs frames until the machine is in `state` (at most `limit` frames).
    void run_to(int32_t state, int limit = 300) {
        for (int i = 0; i < limit && scene_state != state; i++) frame();
        ASSERT_EQ(scene_state, state);
    }
    // Plays the title's part: from the title, the fade-out to `next` (the game's start or the gallery).
    void leave_title(int32_t next) {
        run_to(kSceneTitle);
        scene_fade_req2(next);
    }
    // Into the game: the scene "main" has made its first mode and its fade-in from black is over.
    void run_into_play() {
        run_to(kSceneInGame);
        for (int i = 0; i < 300 && (main_fadein_pending || scene_state != kSceneInGame); i++) frame();
        ASSERT_EQ(scene_state, kSceneInGame);
        ASSERT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    }
    void reset_record() {
        states.clear();
        ingame.clear();
        stand_in_calls().clear();
    }
    static bool called(const char* name) {
        const Calls& c = stand_in_calls();
        return std::find(c.begin(), c.end(), name) != c.end();
    }
    // The recorded calls that are in `names`, in order.
    static Calls only(std::initializer_list<const char*> names) {
        Calls out;
        for (const std::string& c : stand_in_calls())
            for (const char* n : names)
                if (c == n) out.push_back(c);
        return out;
    }

    // A slot file beside the game: a game without units whose opening has been played, its kind-seen flag `seen`
    // set; and the slot the system file names as the game mode's last one.
    void slot_file(int32_t slot, uint32_t seen = 0) {
        char name[32];
        std::snprintf(name, sizeof(name), "SAV/QX_%03d.SAV", slot);
        folder_.write(name, slot_file_bytes([&](uint8_t* world) {
                          plat::wr_u32(world, SP::OFF_GAME_STARTED, 1);
                          world[SP::OFF_KIND_SEEN + seen] = 1;
                      }));
    }
    static void last_slot(int32_t slot) { plat::wr_i32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4, slot); }
    static bool seen_merged(uint32_t kind) { return sys_save[OFF_SYS_SAVE_SEEN_B_SYS + kind] != 0; }

    std::vector<int32_t> states;
    std::vector<int32_t> ingame;
    TempGameFolder folder_;
    RecordedBoxes boxes_;
};

TEST_F(Scene, StartRunsBootLogoAndSlotScanToTheTitle) {
    cg_pages[1] = CG_PAGE{};
    frame();
    EXPECT_TRUE(stand_in_calls().empty()); // nothing of the boot is a stand-in any more
    EXPECT_NE(mes_id_map, nullptr);        // the message files' map is made at boot
    // The boot binds once and unbinds: no slot is current until the slot scan.
    EXPECT_EQ(save_mode_get(), 8);
    EXPECT_EQ(game_para, nullptr);
    EXPECT_EQ(save_slot_get(), -1);
    // The message window made at boot keeps its sprites and text surface for the whole run.
    ASSERT_NE(mes_window, nullptr);
    const int32_t kept_sprites = spr_count, kept_textures = tex_count;
    EXPECT_TRUE(para_dat_loaded());
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(game_quit_req, 0);
    // The slot layer now works on the game's own save block, with the main buffer selected.
    EXPECT_EQ(savefile_buffer(), save_static_block());
    EXPECT_EQ(savefile_is_work(), 0);
    int logo_frames = 0, logo_sprites = 0;
    for (int i = 0; i < 300 && scene_state != kSceneTitle; i++) {
        if (scene_state == kSceneLogo) logo_frames++, logo_sprites = spr_count - kept_sprites;
        frame();
    }
    frame();
    EXPECT_EQ(states, (std::vector<int32_t>{kSceneBoot, kSceneBootDone, kSceneLogoStart, kSceneFadeWait, kSceneLogo,
                                            kSceneFadeWait, kSceneLogoEnd, kSceneTitleEntry, kSceneSlotScan,
                                            kSceneTitleStart, kSceneFadeWait, kSceneTitle}));
    EXPECT_EQ(logo_frames, 30);             // 30 frames at 60 FPS after its fade-in
    EXPECT_EQ(logo_sprites, 1);             // the logo's sprite while it shows, given back with its picture afterwards
    EXPECT_EQ(spr_count, kept_sprites + 1); // the title's picture
    EXPECT_EQ(tex_count, kept_textures);    // which is not in this test's archives
    EXPECT_EQ(title_state, kTitlePicture);
    EXPECT_EQ(cg_pages[1].first, kCgPageItems); // the gallery's tables are set before the title
}

TEST_F(Scene, MissingMasterDataEndsTheStartWithABoxNamingIt) {
    folder_.write("QX_BOOT.DAT", "");
    mount();
    frame();
    EXPECT_FALSE(para_dat_loaded());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "データDID_VB_PARA_DATが読み込めません。");
    EXPECT_EQ(boxes_.boxes[0].icon, plat::BoxIcon::hand);
    EXPECT_EQ(game_quit_req, 1); // the loop ends before another frame
}

TEST_F(Scene, ANewGameReachesTheMainSceneThroughTheOpeningEvent) {
    roster_tbl = {};
    run_to(kSceneTitle);
    // The title makes the new game in slot 1; the world record holds the hero's name in the first entry of the
    // story characters' names.
    save_slot_set(1);
    save_bind();
    std::memcpy(sys_para + SP::OFF_CHAR_NAMES, "勇者", sizeof("勇者"));
    reset_record();
    frame();
    scene_fade_req2(kSceneGameStart);
    run_to(kSceneInGame);
    for (int i = 0; i < 8; i++) frame();
    // The scene "main" comes up under black and fades in once its first mode has run.
    EXPECT_EQ(states,
              (std::vector<int32_t>{kSceneTitle, kSceneFadeWait, kSceneGameStart, kSceneGameFree, kSceneGameStepA,
                                    kSceneGameStepB, kSceneInGameStart, kSceneInGame, kSceneFadeWait}));
    EXPECT_EQ(ingame, (std::vector<int32_t>{kInGameNewGame, kInGameEventRequest, kInGameEventRun, kInGameEventDone,
                                            kInGameMainStart, kInGameMain}));
    // The field was entered: its grid over the cells shows.
    ASSERT_NE(btl_grid_win, nullptr);
    EXPECT_EQ(btl_grid_win->visible, 1);
    EXPECT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    EXPECT_TRUE(save_game_started());
    EXPECT_NE(clock_stamp_get(), 0u);
    EXPECT_TRUE(folder_.exists("QX_SYS.SAV"));    // written at the entry
    EXPECT_EQ(event_runner.event, kEventOpening); // the opening event was played
    EXPECT_EQ(roster_tbl.count[8], 44);           // the kind catalogue was built at the entry
    ASSERT_NE(mes_window, nullptr);
    EXPECT_EQ(mes_window->name_mode, kMesNameKeep); // the story starts in the CG-window layout
    // The new game's name reaches the first entry of the system file's name table.
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE), "勇者");
}

TEST_F(Scene, ALoadedGameGoesStraightToTheMainScene) {
    slot_file(2);
    last_slot(2);
    leave_title(kSceneGameStart);
    run_to(kSceneInGame);
    for (int i = 0; i < 5; i++) frame();
    EXPECT_EQ(ingame, (std::vector<int32_t>{kInGameContinue, kInGameMainStart, kInGameMain})); // no event played
}

TEST_F(Scene, TheGalleryLeadsBackToTheTitle) {
    slot_file(2);
    last_slot(2);
    run_to(kSceneTitle);
    ASSERT_NE(sys_para, nullptr); // the slot scan has left the last slot's game bound
    const int32_t kept_sprites = spr_count, kept_textures = tex_count;
    reset_record();
    frame();
    scene_fade_req2(kSceneGalleryStart); // the title's album row
    run_to(kSceneGallery);
    EXPECT_EQ(sys_para, nullptr); // no game while the gallery is open
    EXPECT_EQ(cgmode_flag, 1);
    for (int i = 0; i < 3; i++) frame(); // the page comes up and takes input
    key_trg = KEY_CANCEL;
    frame();
    key_trg = 0;
    for (int i = 0; i < 300 && scene_state != kSceneTitle; i++) frame();
    frame();
    EXPECT_EQ(states, (std::vector<int32_t>{kSceneTitle, kSceneFadeWait, kSceneGalleryStart, kSceneFadeWait,
                                            kSceneGallery, kSceneFadeWait, kSceneGalleryEnd, kSceneTitleEntry,
                                            kSceneSlotScan, kSceneTitleStart, kSceneFadeWait, kSceneTitle}));
    EXPECT_EQ(cgmode_flag, 0);
    EXPECT_EQ(cgmode_work.open, 0);
    // Every sprite and picture of the gallery is given back, its viewer window two frames after it was left.
    win_tick_all();
    win_tick_all();
    EXPECT_EQ(spr_count, kept_sprites);
    EXPECT_EQ(tex_count, kept_textures);
}

TEST_F(Scene, ReturningToTheTitleResetsTheGame) {
    slot_file(2);
    leave_title(kSceneGameStart);
    run_to(kSceneInGame);
    frame();
    reset_record();
    std::snprintf(bgm_last_name, sizeof(bgm_last_name), "qx_adv.ogg"); // the music stops: its request is cleared
    // The game's hit areas go quiet at once, and again when the machine leaves for the title.
    HIT_MAS table[kHitMasCount] = {};
    hit_mas_table = table;
    hit_mas_count = kHitMasCount;
    HIT_MAS* menu = hit_create(1, nullptr);
    ASSERT_NE(menu, nullptr);
    event_sprites_create(); // as a played event leaves them
    ASSERT_NE(event_pics.bg.spr, nullptr);
    *chr_gfx_slot_alloc() = {kChrGfxFull, 738, 0, {}, {}, {}, {}, {}, {}}; // a unit picture the game asked for
    scene_req_title();
    EXPECT_EQ(menu->enabled, 0);
    menu->enabled = 1;
    run_to(kSceneTitle);
    EXPECT_EQ(menu->enabled, 0);
    hit_release(menu);
    hit_mas_table = nullptr;
    hit_mas_count = 0;
    EXPECT_EQ(states, (std::vector<int32_t>{kSceneToTitle, kSceneFadeWait, kSceneTitleReset, kSceneTitleEntry,
                                            kSceneSlotScan, kSceneTitleStart, kSceneFadeWait}));
    EXPECT_STREQ(bgm_last_name, "qx_title.ogg"); // the game's music stopped, the title's requested
    EXPECT_TRUE(called("btl_ui_release"));       // the scene "main" is released
    EXPECT_EQ(chr_gfx_used, 0);                  // and the unit pictures are given back
    EXPECT_EQ(save_mode_get(), 1);
    EXPECT_EQ(event_pics.bg.spr, nullptr); // the event sprites are given back
    EXPECT_EQ(savefile_is_work(), 0);
}

TEST_F(Scene, TheEndingFadesOutAndTheGameGoesOnWithoutAnotherFrameOfTheController) {
    slot_file(2);
    leave_title(kSceneGameStart);
    run_into_play();
    ingame_state = kInGameEnding; // a story script asks for the ending
    frame();
    EXPECT_EQ(ingame_state, kInGameEndingRun);
    reset_record();
    ending_work.row = 2; // the second heroine page: a confirm ends the ending
    key_trg = KEY_CONFIRM;
    frame(); // the ending reports its end: fade out, back to the start of the game
    key_trg = 0;
    EXPECT_EQ(scene_state, kSceneFadeWait);
    EXPECT_EQ(scene_next_state, kSceneInGame);
    stand_in_calls().clear();
    const uint32_t played = play_time_ms;
    const uint32_t hud_timer = btl_ui_timer;
    int fade_frames = 0;
    while (scene_state == kSceneFadeWait && fade_frames < 100) {
        frame();
        fade_frames++;
    }
    EXPECT_EQ(scene_state, kSceneInGame);
    // While the fade ran the controller stood still, but the per-frame tail did not.
    EXPECT_EQ(btl_ui_timer, hud_timer);                                         // the scene's field tick
    EXPECT_EQ(play_time_ms - played, 16u * static_cast<uint32_t>(fade_frames)); // 16 ms a frame at 60 FPS
    // The game starts again: the scene "main" is made anew, and its field tick runs with its bars.
    for (int i = 0; i < 5 && btl_ui_timer == hud_timer; i++) frame();
    EXPECT_NE(btl_ui_timer, hud_timer);
}

TEST_F(Scene, AReloadResetsAndLoadsTheCurrentSlot) {
    slot_file(2);
    last_slot(2);
    leave_title(kSceneGameStart);
    run_into_play();
    reset_record();
    plat::wr_i64(sys_para, SP::OFF_GOLD, 12345); // played since the slot was saved
    play_time_ms = 5000;
    ingame_req_reset();
    for (int i = 0; i < 4; i++) frame();
    EXPECT_EQ(ingame, (std::vector<int32_t>{kInGameReload, kInGameContinue, kInGameMainStart, kInGameMain}));
    EXPECT_TRUE(called("btl_ui_release")); // the scene "main" released
    // The slot's own game again: its gold, and play time counted from the load.
    EXPECT_EQ(save_slot_get(), 2);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), 0);
    EXPECT_LT(play_time_ms, 5000u);
}

TEST_F(Scene, SlotScanMergesTheSlotsThatExist) {
    slot_file(1, 11);
    slot_file(3, 13);
    slot_file(12, 22);
    last_slot(3);
    run_to(kSceneSlotScan); // the boot's slot layer, the title entry's game mode
    frame();
    EXPECT_TRUE(seen_merged(11));
    EXPECT_TRUE(seen_merged(13));
    EXPECT_FALSE(seen_merged(22)); // only slots 1-9 at first
    EXPECT_EQ(save_slot_get(), 3);
    EXPECT_TRUE(folder_.exists("QX_SYS.SAV"));

    // A test system file beside the game asks once for every slot.
    folder_.write("QX_FILE_T.SAV", "x");
    scene_state = kSceneSlotScan;
    frame();
    EXPECT_TRUE(seen_merged(22));
    EXPECT_EQ(plat::rd_u8(sys_save, OFF_SYS_SAVE_ALL_SLOTS_SCANNED), 1);
    sys_save[OFF_SYS_SAVE_SEEN_B_SYS + 22] = 0;
    scene_state = kSceneSlotScan;
    frame();
    EXPECT_FALSE(seen_merged(22));
}

// A damaged slot is refused with a message and left as it is; the slots beside it are read as before.
TEST_F(Scene, SlotScanPassesOverADamagedSlot) {
    slot_file(1, 11);
    std::vector<unsigned char> damaged = slot_file_bytes([](uint8_t* world) { world[SP::OFF_KIND_SEEN + 12] = 1; });
    damaged.erase(damaged.end() - 100, damaged.end());
    folder_.write("SAV/QX_002.SAV", damaged);
    slot_file(3, 13);
    run_to(kSceneSlotScan);
    frame();
    EXPECT_TRUE(seen_merged(11));
    EXPECT_FALSE(seen_merged(12));
    EXPECT_TRUE(seen_merged(13));
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_NE(boxes_.boxes[0].text.find("QX_002.SAV"), std::string::npos);
    EXPECT_EQ(folder_.read("SAV/QX_002.SAV"), damaged);
}

TEST_F(Scene, PlayTimeAddsTheFrameAndStopsAtTwoToThe31st) {
    scene_state = kSceneIdle; // a state that does nothing
    frame();
    EXPECT_EQ(play_time_ms, 16u); // no measured duration: the frame step
    frame_seconds = 0.0334f;
    frame();
    EXPECT_EQ(play_time_ms, 16u + 33u);
    play_time_ms = kPlayTimeCap - 10;
    frame();
    EXPECT_EQ(play_time_ms, kPlayTimeCap);
    frame();
    EXPECT_EQ(play_time_ms, kPlayTimeCap);
}

TEST_F(Scene, AFadeRequestedWithMinusOneReturnsToTheStateThatAsked) {
    scene_state = kSceneInGame;
    EXPECT_EQ(scene_fade_req2(-1), 16);
    EXPECT_EQ(scene_state, kSceneFadeWait);
    EXPECT_EQ(scene_next_state, kSceneInGame);
    EXPECT_EQ(fade_work.mode, 2);
    EXPECT_EQ(fade_work.duration, 240);
    EXPECT_EQ(fade_work.finished, 0);
    fade_work.drawing = 1;
    scene_state = kSceneIdle;
    scene_fade_req(-1);
    EXPECT_EQ(scene_next_state, kSceneIdle);
    EXPECT_EQ(fade_work.mode, 1);
    EXPECT_EQ(fade_work.drawing, 0);
}

} // namespace

// The start-up, settings, capture and question dialogs, answered by scripts: the bytes of the system file they
// change, the rows the monitor cannot show, the capture's number rules and the music they replay.
#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <set>
#include <string>

#include "call_record.hpp"
#include "data/save.hpp"
#include "game_folder.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/dialog/scripted.hpp"
#include "platform/display.hpp"
#include "platform/fs.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/text.hpp"
#include "png_file.hpp"
#include "record_fields.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/dialogs/dialogs.hpp"
#include "shell/display/display_mode.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"

namespace {

// The radio of each display row.
constexpr int kRowRadio[kDispModeRows] = {0x40F, 0x409, 0x40A, 0,     0x410, 0x411, 0,     0x40D, 0x40E, 0x412,
                                          0x413, 0x414, 0x415, 0x416, 0x418, 0x41A, 0x417, 0x419, 0x41C, 0x41D};

struct Dialogs : ::testing::Test {
    void SetUp() override {
        std::memset(sys_save, 0, sizeof(sys_save));
        plat::wr_u32(sys_save, OFF_SYS_SAVE_INIT_FLAG, 1);
        plat::display_test_modes(&monitor);
        desktop_width = 1280;
        desktop_height = 720;
        stand_in_calls().clear();
    }
    void TearDown() override {
        plat::dlg::install(nullptr);
        plat::display_test_modes(nullptr);
    }
    // Runs the script (UTF-8 lines) for the dialogs that follow.
    void answer(const std::string& script) {
        answers = std::make_unique<plat::dlg::ScriptedAnswers>(script);
        plat::dlg::install(answers.get()); // dialogs only: boxes stay with whoever records them
    }
    std::vector<unsigned char> saved() const { return game.read("QX_SYS.SAV"); }
    uint32_t saved_u32(uint32_t off) const { return plat::rd_u32(saved().data(), off); }

    TempGameFolder game;
    std::vector<plat::DisplayMode> monitor = {{1280, 720, 32, 60}, {1280, 720, 16, 60}, {1920, 1080, 32, 60}};
    std::unique_ptr<plat::dlg::ScriptedAnswers> answers;
};

TEST_F(Dialogs, StartUpCaptureShowsTheRowsWithThoseTheMonitorLacksDisabled) {
    plat::dlg::Dialog d = dlg_kidou_resource();
    DlgProcHandler h(dlg_kidou_proc);
    plat::dlg::Capture cap;
    ASSERT_TRUE(plat::dlg::capture(d, &h, &cap));
    ASSERT_EQ(cap.w, static_cast<int>(d.w * plat::dlg::kUnitPixels));
    PictureVariety v = picture_variety(cap.rgba);
    EXPECT_GT(v.colours, 20u);
    EXPECT_GT(v.dark, 2000); // eighteen rows of labels and the options
    const char* dir = std::getenv("TEST_OUTPUT_DIR");
    EXPECT_TRUE(write_png(std::string(dir && *dir ? dir : ".") + "/kidou_capture.png", cap.w, cap.h, cap.rgba));
    // The monitor offers 1280 x 720 only (at 32 bits): the 1280 x 800 and 1280 x 1024 rows are disabled, the first
    // rows and every row from 9 on are offered, and the first row is chosen on a first survey.
    for (int row = 0; row < kDispModeRows; row++) {
        if (!kRowRadio[row]) continue;
        bool offered = row < 3 || row > 8;
        EXPECT_EQ(d.find(kRowRadio[row])->enabled, offered) << row;
        EXPECT_EQ(d.find(kRowRadio[row])->value, row == 0 ? 1 : 0) << row;
    }
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_FIRST_SURVEY), 1u);
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_ASPECT), 0u); // a 1280 x 720 desktop is 16:9
}

TEST_F(Dialogs, StartUpOkWritesTheChosenRowIntoTheSystemFile) {
    struct Case {
        int row;
        bool force_full;
        uint32_t kind, w, h, full, pic_w, pic_h, scaled;
    } cases[] = {
        {0, false, 0, 1280, 720, 0, 1280, 720, 0},    {2, false, 1, 1280, 720, 1, 1280, 720, 0},
        {9, false, 3, 1280, 720, 0, 640, 360, 1},     {12, false, 2, 1440, 900, 0, 1440, 810, 1},
        {12, true, 2, 1440, 900, 0, 1440, 810, 1},   // the monitor has no 1440 x 900: no full-screen start
        {16, true, 2, 1920, 1080, 1, 1920, 1080, 1}, // it has 1920 x 1080
        {19, false, 2, 2560, 1600, 0, 2560, 1440, 1},
    };
    for (const Case& c : cases) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_FIRST_SURVEY, 1);
        answer("dialog VB_KIDOU_EX\n  value " + std::to_string(kRowRadio[c.row]) + " 1\n  value 1051 " +
               (c.force_full ? "1" : "0") + "\n  value 1108 1\n  value 1109 1\n  press 1\n");
        kidou_result = 0;
        dlg_kidou_open(nullptr);
        EXPECT_EQ(kidou_result, 1) << c.row;
        ASSERT_EQ(saved().size(), SYS_SAVE_SIZE);
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_ROW), static_cast<uint32_t>(c.row));
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_WINDOW_KIND), c.kind) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_WINDOW_W), c.w) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_WINDOW_H), c.h) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_FULLSCREEN), c.full) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_PICTURE_W), c.pic_w) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_PICTURE_H), c.pic_h) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_TARGET_W), c.pic_w) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_TARGET_H), c.pic_h) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_SCALED), c.scaled) << c.row;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_FORCE_FULL), c.force_full ? 1u : 0u);
        EXPECT_EQ(saved()[OFF_SYS_SAVE_FULLSCREEN_B], 1);
        EXPECT_EQ(saved()[OFF_SYS_SAVE_BICUBIC], 0); // bilinear chosen
    }
}

// Keyboard only, in the dialog's own window: Tab reaches the chosen row, Down chooses the next row the monitor
// offers (past the 1280 x 800 and 1280 x 1024 rows it lacks), Return starts.
TEST_F(Dialogs, StartUpTakesTabDownAndReturn) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_FIRST_SURVEY, 1);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_ROW, 2);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (SDL_Keycode k : {SDLK_TAB, SDLK_DOWN, SDLK_RETURN}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e); // window 0: whichever window has the keyboard, the dialog's once it is open
    }
    plat::dlg::Dialog d = dlg_kidou_resource();
    DlgProcHandler h(dlg_kidou_proc);
    kidou_result = 0;
    int result = 0;
    ASSERT_TRUE(plat::dlg::run_on_window(d, &h, &result));
    EXPECT_EQ(result, plat::dlg::kIdOk);
    EXPECT_EQ(kidou_result, 1);
    EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_ROW), 9u);
    EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_WINDOW_W), 1280u);
    EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_PICTURE_W), 640u);
}

TEST_F(Dialogs, StartUpRefusesADisabledRowAndCancelWritesNothing) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_FIRST_SURVEY, 1);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_ROW, 9);
    answer("dialog VB_KIDOU_EX\n  value 1040 1\n  press 1\n"); // 0x410, row 4: the monitor has no 1280 x 800
    dlg_kidou_open(nullptr);
    EXPECT_EQ(saved_u32(OFF_SYS_SAVE_DISP_ROW), 9u);

    std::vector<unsigned char> before = saved();
    answer("dialog VB_KIDOU_EX\n  value 1042 1\n  press 2\n");
    kidou_result = 1;
    dlg_kidou_open(nullptr);
    EXPECT_EQ(kidou_result, 0);
    EXPECT_RECORD_EQ(kSysSaveFields, saved(), before);
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_ROW), 9u);
}

TEST_F(Dialogs, SettingsChangeTheirBytesAndMusicReplaysTheLastTrack) {
    sys_save[OFF_SYS_SAVE_BGM_ON] = 1;
    sys_save[OFF_SYS_SAVE_VOICE_ON] = 1;
    sys_save[OFF_SYS_SAVE_SE_ON] = 1;
    plat::wr_u32(sys_save, OFF_SYS_SAVE_CFG_VALUES, 77);
    sys_save[OFF_SYS_SAVE_CFG_RADIO_B] = 5;
    sys_save[OFF_SYS_SAVE_CFG_FLAG_H] = 3;
    std::strcpy(bgm_replay_name, "qx_title.ogg");
    std::strcpy(bgm_last_name, "qx_title.ogg");
    answer("dialog VB_CONFIG_EX\n  value 1006 3\n  value 1008 12\n  value 1010 0\n  value 1017 4\n"
           "  value 1012 6\n  value 1019 9\n  value 1005 1\n  value 1007 1\n  value 1018 1\n  value 1073 1\n"
           "  value 1108 1\n  value 1054 1\n  press 1\n");
    dlg_config_open(nullptr);
    std::vector<unsigned char> s = saved();
    struct Field {
        uint32_t off, value;
    } u32s[] = {{OFF_SYS_SAVE_VOICE_VOLUME, 3},    {OFF_SYS_SAVE_BGM_VOLUME, 10},    {OFF_SYS_SAVE_SE_VOLUME, 0},
                {OFF_SYS_SAVE_MES_SPEED, 4},       {OFF_SYS_SAVE_MES_AUTO_SPEED, 6}, {OFF_SYS_SAVE_BTL_SPEED, 9},
                {OFF_SYS_SAVE_BTL_MES_INSTANT, 1}, {OFF_SYS_SAVE_CFG_CHOICE_A, 4},   {OFF_SYS_SAVE_CFG_VALUES, 77}};
    for (const Field& f : u32s) EXPECT_EQ(plat::rd_u32(s.data(), f.off), f.value) << f.off;
    Field bytes[] = {{OFF_SYS_SAVE_VOICE_ON, 0},    {OFF_SYS_SAVE_BGM_ON, 0},        {OFF_SYS_SAVE_SE_ON, 1},
                     {OFF_SYS_SAVE_MES_INSTANT, 0}, {OFF_SYS_SAVE_RUN_INACTIVE, 1},  {OFF_SYS_SAVE_FULLSCREEN_B, 1},
                     {OFF_SYS_SAVE_BICUBIC, 1},     {OFF_SYS_SAVE_CFG_RADIO_B, 0},   {OFF_SYS_SAVE_CFG_FLAG_H, 0},
                     {OFF_SYS_SAVE_CFG_TABLE, 0},   {OFF_SYS_SAVE_CFG_TABLE + 1, 1}, {OFF_SYS_SAVE_CFG_TABLE + 28, 1}};
    for (const Field& f : bytes) EXPECT_EQ(s[f.off], f.value) << f.off;
    // Music off stops the track but keeps its name; music on again plays that track.
    EXPECT_STREQ(bgm_last_name, "");
    EXPECT_STREQ(bgm_replay_name, "qx_title.ogg");
    answer("dialog VB_CONFIG_EX\n  value 1007 0\n  press 1\n");
    dlg_config_open(nullptr);
    EXPECT_EQ(saved()[OFF_SYS_SAVE_BGM_ON], 1);
    EXPECT_STREQ(bgm_last_name, "qx_title.ogg");
    // Cancel changes nothing.
    std::vector<unsigned char> before = saved();
    answer("dialog VB_CONFIG_EX\n  value 1006 10\n  press 2\n");
    dlg_config_open(nullptr);
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_VOICE_VOLUME), 3u);
    EXPECT_RECORD_EQ(kSysSaveFields, saved(), before);
}

// A PNG file of the back buffer: present, readable, of the back buffer's size.
void expect_png(const std::string& path, uint32_t w, uint32_t h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str())) << path;
    EXPECT_EQ(img.width, w) << path;
    EXPECT_EQ(img.height, h) << path;
    png_image_free(&img);
}

TEST_F(Dialogs, CaptureNumberAndNameRulesThenThePicture) {
    // A device with a back buffer of the window's size (the null device keeps its pixels in memory).
    engine_config = {};
    engine_config.screen_width = engine_config.view_width = 1280;
    engine_config.screen_height = engine_config.view_height = 720;
    engine_config.windowed = 1;
    plat::gpu::use_null_devices(true);
    ASSERT_TRUE(Game3D::Initialize());
    ASSERT_TRUE(Game3D::Start());
    plat::gpu::SurfaceDesc desc{};
    ASSERT_TRUE(Game3D::backBuffer != nullptr);
    Game3D::backBuffer->GetDesc(&desc);
    struct Case {
        const char* name;
        const char* number;
        int auto_inc;
        const char* file;
        uint32_t stored_no;
        const char* stored_name;
    } cases[] = {
        {"CG", "12345", 0, "CG2345.png", 2345, "CG"}, {"CG", "9999", 1, "CG9999.png", 0, "CG"},
        {"SHOTS", "7", 1, "SHOT0007.png", 8, "SHOT"}, {"画像取込", "42", 0, "画像0042.png", 42, "画像"},
        {"CG", "12a", 0, "CG0000.png", 0, "CG"},      {"", "4294967296", 0, "0000.png", 0, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(plat::native_path(c.file));
        answer("dialog BMPGETBOX\n  set 1027 " + plat::cp932_to_utf8(c.name) + "\n  set 1028 " + c.number +
               "\n  value 1029 " + std::to_string(c.auto_inc) + "\n  press 1\n");
        dlg_capture_open(nullptr);
        // The file goes to the current folder (the game folder here), its name CP932 on the game's side.
        expect_png(game.file(plat::cp932_to_utf8(c.file)), desc.Width, desc.Height);
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_CAPTURE_NO), c.stored_no) << c.number;
        EXPECT_EQ(saved_u32(OFF_SYS_SAVE_CAPTURE_AUTO_INC), static_cast<uint32_t>(c.auto_inc));
        EXPECT_STREQ(reinterpret_cast<const char*>(saved().data() + OFF_SYS_SAVE_CAPTURE_NAME), c.stored_name);
    }
    // The dialog opens with what was stored; Cancel captures nothing.
    std::filesystem::remove(game.file("CG0000.png"));
    answer("dialog BMPGETBOX\n  press 2\n");
    dlg_capture_open(nullptr);
    EXPECT_FALSE(game.exists("CG0000.png"));
    Game3D::Release();
    plat::gpu::use_null_devices(false);
}

TEST_F(Dialogs, QuestionAnswers) {
    answer("dialog TITLE\n  press 1\ndialog TITLE\n  press 2\ndialog VB_GAMEEND\n  press 1\n"
           "dialog VB_GAMEEND\n  press 2\ndialog VB_GAMEVERSION\n  press 1\n");
    dlg_title_open(nullptr);
    EXPECT_EQ(title_answer, 1);
    dlg_title_open(nullptr);
    EXPECT_EQ(title_answer, 0);
    dlg_gameend_open(nullptr);
    EXPECT_EQ(gameend_answer, 1);
    dlg_gameend_open(nullptr);
    EXPECT_EQ(gameend_answer, 0);
    dlg_version_open(nullptr);
    EXPECT_EQ(answers->pending(), 0u);
}

TEST_F(Dialogs, EnvironmentShowsTheFolderAndItsButtonWritesTheReport) {
    RecordedBoxes boxes;
    // The start's scan of the slots writes the system file, as the program does before its title.
    system_save_name[0] = game_save_name[0] = '\0';
    scene_state = kSceneSlotScan;
    scene_update();
    std::strcpy(game_save_name, "SAV\\QX_003.SAV"); // as a slot save records it
    plat::dlg::Dialog d = dlg_kankyo_resource();
    DlgProcHandler h(dlg_kankyo_proc);
    plat::dlg::Modal m(d, &h);
    m.open();
    for (int id : {1078, 1079, 1080}) EXPECT_NE(m.text(id).find(" MB"), std::string::npos) << id;
    EXPECT_EQ(m.text(1081), game_dir);
    EXPECT_EQ(m.text(1082), game_path("QX_SYS.SAV"));
    EXPECT_EQ(m.text(1083), "SAV\\QX_003.SAV");
    answer("dialog KANKYO\n  press 1\ndialog KANKYO\n  press 3\n");
    dlg_kankyo_open(nullptr);
    EXPECT_FALSE(game.exists(plat::cp932_to_utf8("環境.TXT")));
    dlg_kankyo_open(nullptr);
    EXPECT_TRUE(game.exists(plat::cp932_to_utf8("環境.TXT")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("を出力しました。"), std::string::npos);
}

TEST_F(Dialogs, DebugPanelKeepsBadNumbersAndPadOffOnlyByItsBox) {
    sys_save[OFF_SYS_SAVE_PAD_OFF] = 1;
    plat::wr_u32(sys_save, 35728, 5);
    plat::wr_u32(sys_save, 35732, 9);
    plat::wr_u32(sys_save, 35680, 3);
    answer("dialog VB_DB_MJ\n  set 1261 123\n  set 1042 x9\n  value 1134 0\n  value 1082 2\n  press 1\n");
    dlg_db_open(nullptr);
    EXPECT_EQ(plat::rd_u32(sys_save, 35728), 123u);
    EXPECT_EQ(plat::rd_u32(sys_save, 35732), 9u); // not a number: kept
    EXPECT_EQ(plat::rd_u32(sys_save, 35680), 3u); // its list shows the stored row
    EXPECT_EQ(plat::rd_u32(sys_save, 35684), 2u);
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_PAD_OFF], 0);
    answer("dialog MJAUTO\n  value 1287 1\n  value 1292 1\n  press 1\n");
    dlg_mjauto_open(nullptr);
    std::vector<unsigned char> s = saved();
    EXPECT_EQ(std::vector<unsigned char>(s.begin() + OFF_SYS_SAVE_MJAUTO, s.begin() + OFF_SYS_SAVE_MJAUTO + 8),
              (std::vector<unsigned char>{0, 1, 0, 0, 0, 0, 0, 1}));
}

// The panel's switches: 81 check boxes with the pad box; each shows its byte, and OK writes every one of them, so a
// switch turned off is cleared while the bytes outside the switches keep their values.
TEST_F(Dialogs, DebugPanelSwitchesFollowTheirBytes) {
    plat::dlg::Dialog d = dlg_db_resource();
    int checks = 0;
    for (const plat::dlg::Control& c : d.controls) checks += c.kind == plat::dlg::Ctl::check;
    EXPECT_EQ(checks, 81);

    struct Case {
        int id;
        uint32_t off;
        uint8_t before;
        const char* action; // empty: the box is left as it opened
        uint8_t after;
    };
    const Case cases[] = {
        {1016, 35745, 1, "value 1016 0", 0}, // the battle skip turned off
        {1033, OFF_SYS_SAVE_QUEST_TEST_MODE, 0, "value 1033 1", 1},
        {1091, OFF_SYS_SAVE_DEBUG_BYTES + 4, 1, "", 1}, // kept by its ticked box
        {1110, OFF_SYS_SAVE_DEBUG_BYTES_B + 8, 0, "value 1110 1", 1},
    };
    std::string script = "dialog VB_DB_MJ\n";
    for (const Case& c : cases) {
        sys_save[c.off] = c.before;
        if (*c.action) script += std::string("  ") + c.action + "\n";
    }
    sys_save[35930] = 7; // beside the block's switches: left alone
    answer(script + "  press 1\n");
    dlg_db_open(nullptr);
    for (const Case& c : cases) EXPECT_EQ(sys_save[c.off], c.after) << c.id;
    EXPECT_EQ(sys_save[35930], 7);
    EXPECT_EQ(saved()[OFF_SYS_SAVE_QUEST_TEST_MODE], 1);
}

} // namespace

// The program's start-up, frame loop and shutdown, run for real on a headless window in a temporary game
// folder: the log's markers, the recorded folder, a start with an argument, a second instance, a missing
// archive, and the real program ending on a close request with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sched.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "answered_dialogs.hpp"
#include "archive_bytes.hpp"
#include "call_record.hpp"
#include "data_fixtures.hpp"
#include "effect_archive.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "gfx/sprite_pool.hpp"
#include "model3d/model_tables.hpp"
#include "platform/bytes.hpp"
#include "platform/display.hpp"
#include "platform/fs_test.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/keystore.hpp"
#include "platform/menu.hpp"
#include "platform/sys.hpp"
#include "platform/text.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"
#include "png_file.hpp"
#include "record_fields.hpp"
#include "recorded_boxes.hpp"
#include "scoped_env.hpp"
#include "screen_capture.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "shell/sysinfo/sysinfo.hpp"
#include "text_lines.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

std::vector<unsigned char> sys_save_fixture() {
    std::vector<unsigned char> b(SYS_SAVE_SIZE, 0);
    plat::wr_u32(b.data(), OFF_SYS_SAVE_INIT_FLAG, 1); // a file written before: no defaults over it
    plat::wr_u32(b.data(), OFF_SYS_SAVE_LOG_ON, 1);
    plat::wr_u32(b.data(), OFF_SYS_SAVE_DISP_WINDOW_W, 1280);
    plat::wr_u32(b.data(), OFF_SYS_SAVE_DISP_WINDOW_H, 720);
    plat::wr_u32(b.data(), OFF_SYS_SAVE_DISP_PICTURE_W, 1280);
    plat::wr_u32(b.data(), OFF_SYS_SAVE_DISP_PICTURE_H, 720);
    return b;
}

// The base archive: the scaling effect the engine's start needs, the master data the boot loads, and more.
std::vector<unsigned char> base_archive(std::vector<ArcEntry> more = {}) {
    more.push_back({"DID_BIC_FX", demo_effect_text()});
    more.push_back({"DID_VB_PARA_DAT", master_data_image()});
    return archive_bytes(more);
}

void lay_out_game(const TempGameFolder& g, bool with_add_on = true) {
    g.write("QX_SYS.SAV", sys_save_fixture());
    g.write("QX_BOOT.DAT", "QX_BASE.DAT\r\n");
    g.write("QX_BASE.DAT", base_archive());
    for (const char* n : {"QX_CG.DAT", "QX_VOI.DAT"}) g.write(n, "");
    if (with_add_on) g.write("QX_ADD.DAT", "");
}

std::vector<std::string> numbered(const char* stem, int first, int last) {
    std::vector<std::string> v;
    for (int i = first; i <= last; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

std::vector<std::string> start_markers() {
    std::vector<std::string> v = {std::string("kidou ミレルーン  Version 1.29 ") + os_name(),
                                  "kidou end",
                                  "boot start",
                                  "boot a0",
                                  "boot a1",
                                  "boot a2",
                                  "boot b",
                                  "boot c",
                                  "boot d",
                                  "boot e",
                                  "boot f",
                                  "boot g",
                                  "boot h",
                                  "boot i",
                                  "wm_create",
                                  "boot j",
                                  "GAME START"};
    for (auto& s : numbered("START ", 1, 27)) v.push_back(s);
    for (auto& s : numbered("MSTART ", 1, 16)) v.push_back(s);
    v.push_back("MSTART OK!");
    return v;
}

const std::vector<std::string> kShutdownMarkers = {"wm_close", "wm_destroy", "GAME END",  "boot k",       "boot l",
                                                   "boot m",   "boot n",     "game_exit", "game_exit_end"};

std::string stored_game_path() {
    plat::KeyValue v;
    for (uint32_t i = 0; plat::keystore_enum_value("Software\\TAVOLINSOFT\\QX", i, &v); ++i)
        if (v.name == "GAMEPATH") return v.data;
    return {};
}

int close_at_pump = 0;
void close_when_due(int pumps) {
    if (pumps == close_at_pump) plat::window_request_close(main_window);
}

// Each thread of the process: its id, name and how many processors it may run on.
struct ThreadPlaces {
    int tid;
    std::string name;
    int processors;
};

int count_list(const std::string& list) { // "0-3,5" is five processors
    int n = 0;
    std::stringstream in(list);
    std::string part;
    while (std::getline(in, part, ',')) {
        size_t dash = part.find('-');
        n += dash == std::string::npos ? 1 : std::stoi(part.substr(dash + 1)) - std::stoi(part) + 1;
    }
    return n;
}

std::vector<ThreadPlaces> thread_places() {
    std::vector<ThreadPlaces> out;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ThreadPlaces t{std::stoi(task.path().filename().string()), "", 0};
        std::ifstream(task.path() / "comm") >> t.name;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Cpus_allowed_list:", 0) == 0) t.processors = count_list(line.substr(18));
        out.push_back(t);
    }
    return out;
}

struct Startup : ::testing::Test {
    void SetUp() override {
        // The start pins the thread that runs it, which is this one: each test begins where the process began.
        sched_getaffinity(0, sizeof(processors), &processors);
        places = make_temp_dir("qxplaces");
        setenv("XDG_CONFIG_HOME", places.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", places.c_str(), 1);
        clock.read_step_ns = 100000; // the frame limiter's spin ends quickly
        close_at_pump = 8;
        // A start that failed after making its window leaves the handles behind, as the ended process would: each
        // test starts with none, as a new process does.
        main_window = game_window = nullptr;
        plat::window_test_hook(close_when_due);
    }
    void TearDown() override {
        sched_setaffinity(0, sizeof(processors), &processors);
        plat::window_test_hook(nullptr);
        plat::module_path_override("");
        std::filesystem::remove_all(places);
    }
    void program_in(const TempGameFolder& g) { plat::module_path_override(plat::utf8_to_cp932(g.file("QX"))); }
    // A game whose system file has the display row chosen (the start-up dialog's OK copies it).
    void lay_out_game_with_row(const TempGameFolder& g, uint32_t row) {
        lay_out_game(g);
        std::vector<unsigned char> sys = sys_save_fixture();
        plat::wr_u32(sys.data(), OFF_SYS_SAVE_DISP_FIRST_SURVEY, 1);
        plat::wr_u32(sys.data(), OFF_SYS_SAVE_DISP_ROW, row);
        g.write("QX_SYS.SAV", sys);
        program_in(g);
    }
    cpu_set_t processors;
    std::string places;
    FakeClock clock;
    RecordedBoxes boxes;
    AnsweredDialogs dialogs; // the start-up dialog answers OK
};

TEST_F(Startup, RunsTheLoopAndEndsOnAScriptedClose) {
    TempGameFolder g;
    lay_out_game(g);
    program_in(g);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
    EXPECT_TRUE(in_order(lines, start_markers()));
    EXPECT_TRUE(in_order(lines, {"MSTART OK!"}));
    // The real device was made at the first attempt, and the survey went into the system record.
    EXPECT_TRUE(in_order(lines, {"START3D 1", "START3D chk 0 ", "IDS 9", "RDS 10", "START3D 13", "START 2"}));
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_CAPS_COPY + 2], 1);              // hardware rasterisation
    EXPECT_GT(plat::rd_i32(sys_save, OFF_SYS_SAVE_ADAPTER_COPY), 0); // display modes listed
    std::vector<std::string> after_start(std::find(lines.begin(), lines.end(), "MSTART OK!"), lines.end());
    EXPECT_TRUE(in_order(after_start, kShutdownMarkers));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(stored_game_path(), plat::utf8_to_cp932(g.path()));
    EXPECT_EQ(instance_mutex, -1);
}

std::vector<ThreadPlaces> places_seen;
int game_thread = 0;
void look_at_threads(int pumps) {
    if (pumps == 4) {
        places_seen = thread_places();
        game_thread = static_cast<int>(syscall(SYS_gettid));
    }
    close_when_due(pumps);
}

TEST_F(Startup, OnlyTheGameThreadKeepsItsProcessor) {
    int all = CPU_COUNT(&processors);
    if (all < 2) GTEST_SKIP() << "one processor: nothing to tell apart";
    TempGameFolder g;
    lay_out_game(g);
    program_in(g);
    plat::window_test_hook(look_at_threads);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    int others = 0;
    for (const ThreadPlaces& t : places_seen) {
        if (t.tid == game_thread) {
            EXPECT_EQ(t.processors, 1) << "the game thread";
        } else {
            others++;
            EXPECT_EQ(t.processors, all) << "thread " << t.tid << " (" << t.name << ")";
        }
    }
    EXPECT_GT(others, 0) << "the sound output runs on a thread of its own";
}

TEST_F(Startup, AnArgumentTakesTheSystemFileFromTheRecordedFolder) {
    TempGameFolder program; // the program's own folder, with the archives
    lay_out_game(program);
    std::filesystem::remove(program.file("QX_SYS.SAV"));
    program_in(program);
    // The recorded folder is where the last normal start ran: the game's folder with its archives.
    std::string recorded = make_temp_dir("qxrecorded");
    {
        std::ofstream(recorded + "/QX_SYS.SAV", std::ios::binary)
            .write(reinterpret_cast<const char*>(sys_save_fixture().data()), SYS_SAVE_SIZE);
        for (const char* n : {"QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT", "QX_ADD.DAT"})
            std::ofstream(recorded + "/" + n);
    }
    ASSERT_TRUE(plat::keystore_set_string("Software\\TAVOLINSOFT\\QX", "GAMEPATH", plat::utf8_to_cp932(recorded)));

    EXPECT_EQ(WinMain(nullptr, nullptr, "/update", 1), 0);
    // The system file and the first part of the log belong to the recorded folder...
    EXPECT_TRUE(in_order(read_lines(recorded + "/LOG.TXT"), {"kidou end", "boot start", "boot j"}));
    // ...while the game itself runs from the program's folder.
    EXPECT_TRUE(
        in_order(read_lines(program.file("LOG.TXT")), {"GAME START", "START 27", "MSTART OK!", "game_exit_end"}));
    // The environment report that the log takes at "MSTART 16" saves the system file where the game runs.
    EXPECT_TRUE(program.exists("QX_SYS.SAV"));
    EXPECT_EQ(stored_game_path(), plat::utf8_to_cp932(recorded)); // a start with an argument records nothing
    std::filesystem::remove_all(recorded);
}

TEST_F(Startup, CancellingTheStartUpDialogEndsTheProgram) {
    TempGameFolder g;
    lay_out_game(g);
    program_in(g);
    AnsweredDialogs cancel(plat::dlg::kIdCancel);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(cancel.shown, std::vector<std::string>{"VB_KIDOU_EX"});
    std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
    EXPECT_TRUE(in_order(lines, {std::string("kidou ミレルーン  Version 1.29 ") + os_name(), "kidou yame"}));
    EXPECT_FALSE(in_order(lines, {"boot start"}));
    EXPECT_EQ(main_window, nullptr);
    EXPECT_EQ(instance_mutex, -1);
}

TEST_F(Startup, ASecondInstanceTouchesNothing) {
    TempGameFolder g;
    lay_out_game(g);
    program_in(g);
    int first = plat::instance_lock_acquire("ミレルーン  Version 1.29");
    ASSERT_GE(first, 0);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
    plat::instance_lock_release(first);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "２重起動になります！！");
    EXPECT_EQ(boxes.boxes[0].icon, plat::BoxIcon::hand);
    EXPECT_FALSE(g.exists("LOG.TXT"));
    EXPECT_RECORD_EQ(kSysSaveFields, g.read("QX_SYS.SAV"), sys_save_fixture());
    EXPECT_EQ(stored_game_path(), "");
}

// When no lock file can be made (a runtime and a temporary folder nobody can write into), the game runs.
TEST_F(Startup, ALockFileThatCannotBeMadeClaimsNoSecondCopy) {
    TempGameFolder g;
    lay_out_game(g);
    program_in(g);
    std::string blocked = places + "/a-file";
    std::ofstream(blocked) << "x";
    setenv("XDG_RUNTIME_DIR", blocked.c_str(), 1);
    {
        ScopedEnv tmp("TMPDIR", blocked);
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    }
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(in_order(read_lines(g.file("LOG.TXT")), {"boot f", "MSTART OK!", "game_exit_end"}));
}

TEST_F(Startup, AMissingAddOnArchiveIsNamedInABox) {
    TempGameFolder g;
    lay_out_game(g, false);
    program_in(g);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("QX_ADD.DAT"), std::string::npos);
    std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
    EXPECT_TRUE(in_order(lines, {"boot j", "GAME START", "boot k", "game_exit_end"}));
    EXPECT_FALSE(in_order(lines, {"START 1"}));
}

TEST_F(Startup, MissingMasterDataIsNamedInABoxAndTheProgramEnds) {
    TempGameFolder g;
    lay_out_game(g);
    g.write("QX_BASE.DAT", effect_archive());
    program_in(g);
    close_at_pump = 2000; // nothing closes the window: the box's quit request must end the loop
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("DID_VB_PARA_DAT"), std::string::npos);
    std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
    EXPECT_TRUE(in_order(lines, {"MSTART OK!", "GAME END", "game_exit_end"}));
}

TEST_F(Startup, EachFailingStepShowsItsBoxesAndTakesTheExitPath) {
    struct Case {
        const char* failing;
        std::vector<std::string> boxes;
        std::vector<std::string> log;
    } cases[] = {
        {"Game3D::Initialize",
         {"Direct3Dオブジェクトの生成に失敗\nDirectX9cが正しくインストールされているか\n確認して下さい",
          "アダプターの初期化に失敗", "３Ｄシステムの初期化に失敗"},
         {"boot e", "game_exit", "game_exit_end"}},
        {"AnimationTable::Initialize",
         {"アニメーションクラスの初期化に失敗\nメモリの割り当て量が少ないかもしれません", "DirectXの初期化に失敗"},
         {"boot i", "wm_create", "game_exit", "game_exit_end"}},
        {"CameraTable::Initialize", {"DirectXの初期化に失敗"}, {"boot i", "game_exit", "game_exit_end"}},
        {"Game3D::Start",
         {"ＤＩＲＥＣＴ３Ｄの起動に失敗しました"},
         {"boot j", "GAME START", "START 1", "GAME END", "boot k", "boot n", "game_exit_end"}},
    };
    for (const Case& c : cases) {
        TempGameFolder g;
        lay_out_game(g);
        program_in(g);
        boxes.boxes.clear();
        // The device layer refuses through its own seam.
        plat::gpu::refuse_direct3d(std::string(c.failing) == "Game3D::Initialize");
        plat::gpu::refuse_devices(std::string(c.failing) == "Game3D::Start");
        // The engine tables fail as when their memory is refused: a preset size the heap cannot give.
        if (std::string(c.failing) == "AnimationTable::Initialize") AnimationTable::capacity = 0xFFFFFFFFu;
        if (std::string(c.failing) == "CameraTable::Initialize") CameraTable::cameraCapacity = 0xFFFFFFFFu;
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1) << c.failing; // a box ended the start
        AnimationTable::capacity = CameraTable::cameraCapacity = 0;
        plat::gpu::refuse_direct3d(false);
        plat::gpu::refuse_devices(false);
        std::vector<std::string> texts;
        for (const auto& b : boxes.boxes) texts.push_back(b.text);
        EXPECT_EQ(texts, c.boxes) << c.failing;
        std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
        EXPECT_TRUE(in_order(lines, c.log)) << c.failing;
        EXPECT_EQ(instance_mutex, -1) << c.failing;
        if (main_window) plat::window_destroy(main_window); // a window the failed start left behind
        main_window = game_window = nullptr;
    }
}

TEST_F(Startup, AFullScreenStartSwitchesOnceAtTheEndOfTheThirdFrame) {
    struct Case {
        int frames, switches;
    } cases[] = {{2, 0}, {3, 1}, {7, 1}};
    for (const Case& c : cases) {
        TempGameFolder g;
        lay_out_game_with_row(g, 2);  // 1280 x 720, starting in full screen
        close_at_pump = c.frames + 1; // the pump that takes the close request runs no frame
        plat::window_test_hook(close_when_due);
        stand_in_calls().clear();
        std::vector<plat::DisplayMode> monitor = {{1280, 720, 32, 60}};
        plat::display_test_modes(&monitor);
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
        plat::display_test_modes(nullptr);
        // Each switch resets the device for the new back buffer (the restore logs its steps from "RDS 1").
        std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
        auto started = std::find(lines.begin(), lines.end(), "MSTART OK!");
        EXPECT_EQ(std::count(started, lines.end(), "RDS 1"), c.switches) << c.frames;
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

// In full screen the strip is attached while the cursor is within the top 8 pixels of the picture.
std::vector<int> strip_seen;
void hover_then_leave(int pumps) {
    if (pumps >= 6) strip_seen.push_back(plat::window_menu(main_window) != nullptr);
    if (pumps == 6) plat::window_test_cursor(100, 3);
    if (pumps == 9) plat::window_test_cursor(100, 8);
    if (pumps == 11) plat::window_request_close(main_window);
}

TEST_F(Startup, InFullScreenTheMenuStripShowsOnlyInTheTopBand) {
    TempGameFolder g;
    lay_out_game_with_row(g, 2);
    std::vector<plat::DisplayMode> monitor = {{1280, 720, 32, 60}};
    plat::display_test_modes(&monitor);
    plat::window_test_cursor(100, 300);
    strip_seen.clear();
    plat::window_test_hook(hover_then_leave);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    plat::window_test_cursor(-1, 0);
    plat::display_test_modes(nullptr);
    // Full screen from the fourth frame; the cursor enters the band before the sixth pump's frame and leaves it
    // before the ninth's: the strip is attached after the frame's present and removed at once.
    EXPECT_EQ(strip_seen, (std::vector<int>{0, 1, 1, 1, 0, 0}));
}

int client_w = 0, client_h = 0;
void measure_then_close(int pumps) {
    if (pumps == 2) plat::window_client_size(main_window, &client_w, &client_h);
    if (pumps == 3) plat::window_request_close(main_window);
}

TEST_F(Startup, TheSmallWindowKindTakesThePictureSize) {
    TempGameFolder g;
    lay_out_game_with_row(g, 9); // the 640 x 360 window
    plat::window_test_hook(measure_then_close);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(client_w, 640);
    EXPECT_EQ(client_h, 360);
}

int deactivate_at = 0, activate_at = 0;
void deactivate_then_activate(int pumps) {
    if (pumps == deactivate_at) plat::post_message(main_window, plat::kMsgActivateApp, 0, 0);
    if (pumps == activate_at) plat::post_message(main_window, plat::kMsgActivateApp, 1, 0);
    if (pumps == close_at_pump) plat::window_request_close(main_window);
}

TEST_F(Startup, AnInactiveWindowIdlesUntilActiveAgain) {
    TempGameFolder g;
    lay_out_game(g);
    program_in(g);
    deactivate_at = 3;
    activate_at = 9;
    close_at_pump = 12;
    plat::window_test_hook(deactivate_then_activate);
    clock.sleeps.clear();
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    // Pumps 5 to 8 wait 50 ms each; then the loop runs normally again until the close request.
    EXPECT_EQ(std::count(clock.sleeps.begin(), clock.sleeps.end(), 50u), 4);
    std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
    EXPECT_TRUE(in_order(lines, {"MSTART OK!", "wm_active_app", "wm_active_app", "wm_close", "game_exit_end"}));
}

// The real program, started as its own process.
TEST_F(Startup, TheProgramEndsWithCodeZeroWhenAskedToClose) {
    const char* built = std::getenv("QX_GAME_DIR");
    ASSERT_NE(built, nullptr);
    TempGameFolder g;
    lay_out_game(g);
    // The program and its demo archives, as the build lays out the game folder.
    for (const char* n : {"QX", "QX_BOOT.DAT", "QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT", "QX_ADD.DAT"})
        std::filesystem::copy_file(std::string(built) + "/" + n, g.file(n),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(g.file("QX"), std::filesystem::perms::owner_all);

    // The program's start-up dialog is answered from a file, as in any unattended run.
    g.write("answers.txt", "dialog VB_KIDOU_EX\n  press 1\n");
    setenv("QX_ANSWERS", g.file("answers.txt").c_str(), 1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(g.file("QX").c_str(), "QX", static_cast<char*>(nullptr));
        _exit(127);
    }
    unsetenv("QX_ANSWERS");
    // Wait (bounded) until the program is in its frame loop.
    bool running = false;
    for (int i = 0; i < 600 && !running; ++i) {
        std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
        running = std::find(lines.begin(), lines.end(), "MSTART OK!") != lines.end();
        if (!running) usleep(100000);
    }
    EXPECT_TRUE(running);

    // A second start from the same folder is turned away and leaves the running one's files alone.
    std::vector<unsigned char> log_before = g.read("LOG.TXT");
    program_in(g);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "２重起動になります！！");
    // The running program goes on writing its log; the second start neither recreated it nor added to it.
    std::vector<unsigned char> log_after = g.read("LOG.TXT");
    ASSERT_GE(log_after.size(), log_before.size());
    EXPECT_TRUE(std::equal(log_before.begin(), log_before.end(), log_after.begin()));
    std::vector<std::string> now = read_lines(g.file("LOG.TXT"));
    EXPECT_EQ(std::count(now.begin(), now.end(), "kidou end"), 1);

    kill(child, SIGTERM); // the session asks the program to end: as the close box does
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> lines = read_lines(g.file("LOG.TXT"));
    EXPECT_TRUE(in_order(lines, start_markers()));
    EXPECT_TRUE(in_order(lines, kShutdownMarkers));
    EXPECT_EQ(stored_game_path(), plat::utf8_to_cp932(g.path()));
}

// Runs a program as its own process in a folder (answers from a file), waits up to a minute for `ready`, then asks
// it to end as a session does. Its exit status, or -1.
int run_program(const std::string& program, const std::string& cwd, const std::string& answers,
                const std::function<bool()>& ready, bool end_it, const std::string& errors = "") {
    setenv("QX_ANSWERS", answers.c_str(), 1);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (!errors.empty() && !std::freopen(errors.c_str(), "w", stderr)) _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    unsetenv("QX_ANSWERS");
    if (child < 0) return -1;
    for (int i = 0; i < 600 && !ready(); ++i) usleep(100000);
    if (end_it) kill(child, SIGTERM);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool file_holds(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}

// The real game and the real updater in folders whose names hold characters Shift-JIS lacks, spaces and Japanese:
// the game makes every file of its own there, records the folder exactly in the key store, and the updater finds it
// there and copies into it.
TEST_F(Startup, TheGameAndTheUpdaterWorkFromFoldersNamedWithAccentsSpacesAndJapanese) {
    const char* built = std::getenv("QX_GAME_DIR");
    ASSERT_NE(built, nullptr);
    namespace fs = std::filesystem;
    const std::string game = places + "/Jeu \xC3\xA9t\xC3\xA9 \xC3\xBC\xC3\xB1 " + plat::cp932_to_utf8("ゲーム");
    const std::string update = places + "/Mise \xC3\xA0 jour " + plat::cp932_to_utf8("更新");
    fs::create_directories(game);
    fs::copy_file(std::string(built) + "/QX", game + "/QX");
    for (const char* n : {"QX_BOOT.DAT", "QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT", "QX_ADD.DAT"})
        fs::create_symlink(std::string(built) + "/" + n, game + "/" + n);
    std::vector<unsigned char> sys = sys_save_fixture();
    std::ofstream(game + "/QX_SYS.SAV", std::ios::binary).write(reinterpret_cast<const char*>(sys.data()), sys.size());
    std::ofstream(places + "/game_answers.txt") << "dialog VB_KIDOU_EX\n  press 1\n";

    // Started from another folder: the game folder is the program's own.
    int code = run_program(
        game + "/QX", "/", places + "/game_answers.txt", [&] { return file_holds(game + "/QX_FILE.SAV", "CID_LOGO"); },
        true);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(in_order(read_lines(game + "/LOG.TXT"), {"MSTART OK!", "GAME END", "game_exit_end"}));
    EXPECT_EQ(fs::file_size(game + "/QX_SYS.SAV"), SYS_SAVE_SIZE);
    EXPECT_TRUE(file_holds(game + "/QX_FILE.SAV", "CID_LOGO")); // the seen pictures
    EXPECT_TRUE(fs::is_directory(game + "/SAV"));
    std::vector<std::string> made; // nothing went to a folder of a garbled name
    for (const auto& e : fs::directory_iterator(places)) made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    std::vector<std::string> expected = {fs::path(game).filename().string(), "game_answers.txt", "qx",
                                         fs::path(plat::instance_lock_path(kGameTitle)).filename().string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    EXPECT_TRUE(file_holds(places + "/qx/keystore", "Software\\TAVOLINSOFT\\QX\tGAMEPATH\tsz\t" + game + "\n"));

    // The updater, started in its own such folder, finds the game through the key store.
    fs::create_directories(update + "/GAME");
    std::ofstream(update + "/update.ini") << "#TITLE QX\n#REG_T QX\n#INSTALL_LST\n[BASE]\n#FILE\n[BASE]\n新.txt\n";
    std::ofstream(update + "/GAME/" + plat::cp932_to_utf8("新.txt")) << "new";
    std::ofstream(places + "/update_answers.txt") << "dialog UPDATE\n  press 1\ndialog FILECOPY\nbox ok\n";
    code = run_program(
        std::string(built) + "/updater", update, places + "/update_answers.txt", [] { return true; }, false);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(file_holds(game + "/" + plat::cp932_to_utf8("新.txt"), "new"));
}

// A system file that cannot be read ends the start: the box names the file and the cause, and the program's exit
// code says that it failed.
TEST_F(Startup, AnUnreadableSystemFileEndsTheProgramWithItsNameAndCodeOne) {
    const char* built = std::getenv("QX_GAME_DIR");
    ASSERT_NE(built, nullptr);
    TempGameFolder g;
    lay_out_game(g);
    std::filesystem::copy_file(std::string(built) + "/QX", g.file("QX"));
    std::filesystem::remove(g.file("QX_SYS.SAV"));
    g.write("QX_SYS.SAV/inside", "a folder cannot be read as a file");
    g.write("answers.txt", "box ok\n");
    EXPECT_EQ(run_program(
                  g.file("QX"), "/", g.file("answers.txt"), [] { return true; }, false, g.file("err.txt")),
              1);
    std::vector<unsigned char> err = g.read("err.txt");
    std::string transcript(err.begin(), err.end()); // the boxes as the answers file saw them (UTF-8)
    EXPECT_NE(
        transcript.find("[Error] " + g.path() + "\\QX_SYS.SAV\n" + plat::cp932_to_utf8("アクセスが拒否されました。")),
        std::string::npos)
        << transcript;
    EXPECT_TRUE(std::filesystem::is_directory(g.file("QX_SYS.SAV"))); // left as it was
}

std::string golden_path(const char* name) {
    return std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/e2e/" + name;
}

// Pictures over the title as the running program draws them: the demo archive's font sheets and window pictures,
// `show` run in the third frame of the title, the back buffer of its eighth captured.
void (*title_show)() = nullptr;
std::vector<uint8_t> title_capture;
int title_frames_seen = 0;
void show_over_the_title(int pumps) {
    if (scene_state == kSceneTitle && title_capture.empty()) {
        ++title_frames_seen;
        if (title_frames_seen == 3) title_show();
        if (title_frames_seen == 8) {
            title_capture = capture_back_buffer();
            close_at_pump = pumps + 1;
        }
    }
    close_when_due(pumps);
}

// The capture, written beside the test's output as <name>_capture.png and compared with the golden picture
// <name>.png (QX_UPDATE_GOLDEN=1 writes that instead); empty when there is nothing further to check.
std::vector<uint8_t> capture_over_the_title(Startup& t, void (*show)(), const std::string& name) {
    const char* game = std::getenv("QX_GAME_DIR");
    if (!game) {
        ADD_FAILURE() << "QX_GAME_DIR is not set";
        return {};
    }
    TempGameFolder g;
    lay_out_game(g);
    std::filesystem::copy_file(std::string(game) + "/QX_BASE.DAT", g.file("QX_BASE.DAT"),
                               std::filesystem::copy_options::overwrite_existing);
    t.program_in(g);
    close_at_pump = 4000;
    title_capture.clear();
    title_frames_seen = 0;
    title_show = show;
    plat::window_test_hook(show_over_the_title);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    if (title_capture.size() != 1280u * 720 * 4) {
        ADD_FAILURE() << "no capture of " << name;
        return {};
    }
    const char* out_dir = std::getenv("TEST_OUTPUT_DIR");
    write_png(std::string(out_dir ? out_dir : ".") + "/" + name + "_capture.png", 1280, 720, title_capture);
    if (std::getenv("QX_UPDATE_GOLDEN")) {
        EXPECT_TRUE(write_png(golden_path((name + ".png").c_str()), 1280, 720, title_capture));
        return {};
    }
    EXPECT_TRUE(matches_golden(title_capture, golden_path((name + ".png").c_str())));
    return title_capture;
}

// The windows are shown on black: the title's picture goes.
void hide_title_picture() {
    if (title_work.sprite) title_work.sprite->visible = 0;
}

// Light pixels (red above 200) of a capture in [x0, x1) x [y0, y1).
int light_pixels(const std::vector<uint8_t>& capture, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) n += capture[(static_cast<size_t>(y) * 1280 + x) * 4] > 200 ? 1 : 0;
    return n;
}

// A yes/no window with its Japanese question.
TEST_F(Startup, TheRunningProgramShowsAYesNoWindow) {
    const std::vector<uint8_t> c = capture_over_the_title(
        *this,
        [] {
            hide_title_picture();
            yesno_open("セーブしてよろしいですか？");
        },
        "yesno");
    if (c.empty()) return;
    // The window's text is there: light pixels inside the window, none far from it.
    EXPECT_GT(light_pixels(c, 490, 316, 780, 340), 200); // the question
    EXPECT_EQ(light_pixels(c, 0, 0, 300, 300), 0);
}

// The message window: a line with the hero's name in the CG-window layout, with its frame and buttons.
TEST_F(Startup, TheRunningProgramShowsTheMessageWindow) {
    const std::vector<uint8_t> c = capture_over_the_title(
        *this,
        [] {
            hide_title_picture();
            std::strcpy(mes_name_table(0), "ゆうしゃ");
            mes_type_cgwin();
            mes_window_clear();
            mes_show_line("NA00「ようこそ、ぼうけんのせかいへ！」");
            mes_type_all();
            mes_window_open();
        },
        "message");
    if (c.empty()) return;
    // The text is there: light pixels on the line inside the frame, none above the window.
    EXPECT_GT(light_pixels(c, 216, 608, 216 + 22 * 26, 634), 400);
    EXPECT_EQ(light_pixels(c, 0, 0, 1280, 590), 0);
}

// The music as the running program plays it: the title's track requested by the title itself, found in the folder bgm
// that the frame loop names, and heard on SDL's disk audio driver, which writes what it mixes to a file.
double real_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}
double music_started = 0;
bool title_track_playing = false;
void hear_title_music(int pumps) {
    if (scene_state == kSceneTitle && music_started == 0) {
        title_track_playing = bgm_is_track(1) != 0; // qx_title.ogg, asked for by the title
        music_started = real_seconds();
    }
    // Let the mixer run for a while of real time: the disk driver writes at the pace of a sound card.
    if (music_started != 0 && close_at_pump == 100000 && real_seconds() - music_started > 1.5)
        close_at_pump = pumps + 1;
    if (music_started != 0) usleep(1000);
    close_when_due(pumps);
}

TEST_F(Startup, TheTitlePlaysItsTrackFromTheMusicFolder) {
    const char* built = std::getenv("QX_GAME_DIR");
    ASSERT_NE(built, nullptr);
    TempGameFolder g;
    lay_out_game(g);
    std::vector<unsigned char> sys = sys_save_fixture();
    sys[OFF_SYS_SAVE_BGM_ON] = 1;
    plat::wr_u32(sys.data(), OFF_SYS_SAVE_BGM_VOLUME, 10);
    g.write("QX_SYS.SAV", sys);
    std::filesystem::create_directories(g.file("bgm"));
    std::filesystem::copy_file(std::string(built) + "/bgm/qx_title.ogg", g.file("bgm/qx_title.ogg"));
    program_in(g);

    std::string recording = places + "/mixed.raw";
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", recording);
        close_at_pump = 100000; // the music closes the window
        music_started = 0;
        title_track_playing = false;
        plat::window_test_hook(hear_title_music);
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    }

    EXPECT_STREQ(bgm_folder, "bgm");
    EXPECT_TRUE(title_track_playing);
    std::ifstream in(recording, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    ASSERT_GT(pcm.size(), 44100u / 2); // a quarter of a second of stereo at least
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 1000); // a tone, not silence
}

} // namespace

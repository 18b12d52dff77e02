// Replays: each folder of tests/fixtures/replay/ is one run of the real program on a headless window, in a game
// folder made of the demo data set and the folder's start files, driven by its input.txt (replay_script.hpp) and
// checked against its expected files (run_folders.hpp), and:
//
//   expected/states.txt     the road: "<frame> <state>" whenever the scene state, or in the game the in-game
//                           controller's sub-state or the mode of the scene "main", changes
//   expected/<name>.png     a capture the input takes, pixel for pixel
//
// Only the frame before each capture is drawn whole (the others stop after the vertex stage), every frame while
// QX_UPDATE_GOLDEN=1 writes states.txt and the captures from the run instead of comparing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "gfx/game3d.hpp"
#include "hex_fixture.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/text.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"
#include "png_file.hpp"
#include "program_run.hpp"
#include "replay_script.hpp"
#include "run_folders.hpp"
#include "scene_names.hpp"
#include "screen_capture.hpp"
#include "shell/common/screen.hpp"
#include "text_lines.hpp"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kFrameLimit = 3000; // a replay that never closes the window is ended here, and fails

fs::path replay_root() {
    return fixture_path("replay");
}

std::vector<std::string> replay_names() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(replay_root(), ec))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The run in progress: the window layer calls on_pump at the start of every frame.
struct ReplayRun {
    ReplayScript script;
    size_t next = 0;
    std::vector<std::pair<int, ReplayStep>> later; // releases due at a frame
    std::vector<std::string> road;
    int32_t scene = -1, ingame = -1, mode = -1;
    std::map<std::string, Bytes> captures;
    std::vector<std::string> errors;
    int frames = 0;
    bool closed = false;
    // Only the frames a capture reads are drawn whole (all of them while goldens are written); a read of the back
    // buffer that a frame left undrawn is an error of the replay's, found by the device's count.
    std::set<int> drawn;
    bool draw_all = false;
    uint32_t stale_reads = 0;
};
ReplayRun* run = nullptr;

int button_of(const std::string& name) {
    return name == "left" ? 1 : name == "middle" ? 2 : 3;
}

void perform(ReplayRun& r, const ReplayStep& s, int frame) {
    auto fail = [&](const std::string& why) {
        r.errors.push_back("input.txt line " + std::to_string(s.line) + ": " + why);
    };
    if (s.verb == "key" || s.verb == "keydown" || s.verb == "keyup") {
        if (!plat::window_test_push_key(main_window, s.args[0].c_str(), s.verb != "keyup")) fail("no key " + s.args[0]);
        if (s.verb == "key") r.later.push_back({frame + 1, {frame + 1, "keyup", s.args, s.line}});
    } else if (s.verb == "move") {
        plat::window_test_push_motion(main_window, std::stoi(s.args[0]), std::stoi(s.args[1]));
    } else if (s.verb == "click" || s.verb == "buttondown" || s.verb == "buttonup") {
        plat::window_test_push_button(main_window, button_of(s.args[0]), s.verb != "buttonup");
        if (s.verb == "click") r.later.push_back({frame + 1, {frame + 1, "buttonup", s.args, s.line}});
    } else if (s.verb == "wheel") {
        plat::window_test_push_wheel(main_window, std::stoi(s.args[0]), false);
    } else if (s.verb == "text") {
        plat::window_test_push_text(main_window, s.args[0].c_str());
    } else if (s.verb == "capture") {
        Bytes picture = capture_back_buffer();
        if (picture.empty()) fail("no 1280 x 720 picture to capture");
        r.captures[s.args[0]] = std::move(picture);
    } else if (s.verb == "close") {
        plat::window_request_close(main_window);
        r.closed = true;
    }
}

void on_pump(int frame) {
    ReplayRun& r = *run;
    r.frames = frame;
    if (scene_state != r.scene) r.road.push_back(std::to_string(frame) + " " + scene_state_name(scene_state));
    r.scene = scene_state;
    if (scene_state == kSceneInGame && ingame_state != r.ingame)
        r.road.push_back(std::to_string(frame) + " " + ingame_state_name(ingame_state));
    r.ingame = scene_state == kSceneInGame ? ingame_state : -1;
    if (scene_state == kSceneInGame && main_mode_cur != r.mode && main_mode_cur >= 0)
        r.road.push_back(std::to_string(frame) + " " + main_mode_name(main_mode_cur));
    r.mode = scene_state == kSceneInGame ? main_mode_cur : r.mode;

    const uint32_t stale = plat::gpu::stale_back_buffer_reads(Game3D::device);
    if (stale > r.stale_reads)
        r.errors.push_back("frame " + std::to_string(frame - 1) +
                           " read a picture that frames left undrawn: draw more frames ahead of its capture");
    r.stale_reads = stale;

    std::vector<std::pair<int, ReplayStep>> due;
    for (auto it = r.later.begin(); it != r.later.end();) {
        if (it->first == frame) {
            due.push_back(*it);
            it = r.later.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& d : due) perform(r, d.second, frame);
    while (r.next < r.script.steps.size() && r.script.steps[r.next].frame <= frame)
        perform(r, r.script.steps[r.next++], frame);
    if (frame >= kFrameLimit && !r.closed) {
        r.errors.push_back("the replay did not close the window within " + std::to_string(kFrameLimit) + " frames");
        plat::window_request_close(main_window);
        r.closed = true;
    }
    plat::gpu::draw_unseen(Game3D::device, !r.draw_all && !r.drawn.count(frame));
}

class Replay : public ProgramRun, public ::testing::WithParamInterface<std::string> {
protected:
    void TearDown() override {
        ProgramRun::TearDown();
        run = nullptr;
    }
};

// The folder's run in the game folder: the demo data, its start files over them, its input played.
void play(const fs::path& dir, const TempGameFolder& g, ReplayRun& r, const RecordedBoxes& boxes) {
    std::string error;
    Bytes input = read_file(dir / "input.txt");
    ASSERT_TRUE(parse_replay_script(std::string(input.begin(), input.end()), &r.script, &error)) << error;
    r.draw_all = std::getenv("QX_UPDATE_GOLDEN") != nullptr;
    for (const ReplayStep& st : r.script.steps) // a capture at the start of a frame reads the frame before
        if (st.verb == "capture") r.drawn.insert(st.frame - 1);
    for (const auto& [answer, value] : r.script.stand_ins) ASSERT_TRUE(set_stand_in_answer(answer, value));
    ASSERT_TRUE(lay_out_run_folder(g, dir / "start", false, &error)) << error;

    run = &r;
    EXPECT_EQ(run_program(g, on_pump), 0);
    run = nullptr;
    for (const std::string& e : r.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(r.closed) << "the program ended before the replay closed it, at frame " << r.frames;
    for (const auto& b : boxes.boxes) ADD_FAILURE() << "a box: " << plat::cp932_to_utf8(b.text);
}

// The books a run left in its game folder, by file name.
std::map<std::string, Bytes> books_of(const TempGameFolder& g) {
    std::map<std::string, Bytes> books;
    for (const auto& e : fs::directory_iterator(fs::path(g.path()) / "SAV"))
        books[e.path().filename().string()] = read_file(e.path());
    return books;
}

TEST_P(Replay, PlaysAsRecorded) {
    const fs::path dir = replay_root() / GetParam();
    const bool update = std::getenv("QX_UPDATE_GOLDEN") != nullptr;
    ReplayRun r;
    TempGameFolder g;
    play(dir, g, r, boxes);
    if (HasFatalFailure()) return;

    // The game is deterministic: played again from the same moment, as a process starts, the same start files and
    // the same input leave the same books, byte for byte.
    if (fs::exists(dir / "again")) {
        const std::map<std::string, Bytes> first = books_of(g);
        EXPECT_FALSE(first.empty()) << "the run saves no book";
        TearDown();
        SetUp();
        ReplayRun second;
        TempGameFolder h;
        clock.now_ns = 0;
        play(dir, h, second, boxes);
        if (HasFatalFailure()) return;
        const std::map<std::string, Bytes> again = books_of(h);
        for (const auto& [file, bytes] : first) {
            const Bytes& other = again.count(file) ? again.at(file) : Bytes{};
            const auto at = std::mismatch(bytes.begin(), bytes.end(), other.begin(), other.end());
            EXPECT_TRUE(bytes == other) << "the second run's " << file << " differs from byte "
                                        << (at.first - bytes.begin());
        }
        EXPECT_EQ(first.size(), again.size());
    }

    const fs::path expected = dir / "expected";
    if (update) {
        fs::create_directories(expected);
        std::ofstream out(expected / "states.txt", std::ios::binary | std::ios::trunc);
        for (const std::string& l : r.road) out << l << "\n";
        for (const auto& [name, picture] : r.captures)
            EXPECT_TRUE(write_png((expected / name).string(), kCaptureWidth, kCaptureHeight, picture));
    }
    const char* out_dir = std::getenv("TEST_OUTPUT_DIR");
    for (const auto& [name, picture] : r.captures) {
        write_png(std::string(out_dir ? out_dir : ".") + "/" + GetParam() + "_" + name, kCaptureWidth, kCaptureHeight,
                  picture);
        if (!update) {
            EXPECT_TRUE(matches_golden(picture, (expected / name).string()));
        }
    }
    if (!update) {
        EXPECT_EQ(r.road, read_lines((expected / "states.txt").string()));
    }

    std::set<std::string> checked = {"states.txt"};
    for (const auto& c : r.captures) checked.insert(c.first);
    check_expected_files(g, expected, checked, update);
}

INSTANTIATE_TEST_SUITE_P(Folders, Replay, ::testing::ValuesIn(replay_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ReplayScript, ReadsStepsInFrameOrderAndRefusesWhatItCannotDo) {
    ReplayScript s;
    std::string error;
    ASSERT_TRUE(parse_replay_script("# a comment\n"
                                    "120 key Return   # the title's confirm\n"
                                    "  40 move 640 360\n"
                                    "40 click left\n"
                                    "41 text なまえ 2\n"
                                    "300 close\n",
                                    &s, &error))
        << error;
    EXPECT_TRUE(s.stand_ins.empty());
    std::vector<std::string> order;
    for (const ReplayStep& st : s.steps) order.push_back(std::to_string(st.frame) + " " + st.verb);
    EXPECT_EQ(order, (std::vector<std::string>{"40 move", "40 click", "41 text", "120 key", "300 close"}));
    EXPECT_EQ(s.steps[2].args, std::vector<std::string>{"なまえ 2"});

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x key Return\n", "line 1: a line starts with a frame number from 1, or stand_in"},
        {"0 close\n", "line 1: a line starts with a frame number from 1, or stand_in"},
        {"\n5 jump\n", "line 2: no such thing to do: jump"},
        {"5 key\n", "line 1: key takes 1 word"},
        {"5 close now\n", "line 1: close takes 0 words"},
        {"5 move 1 y\n", "line 1: move takes x and y"},
        {"5 click top\n", "line 1: a button is left, middle or right"},
        {"5 capture logo\n", "line 1: a capture is named <name>.png"},
        {"stand_in recipe_percent kSceneNowhere\n", "line 1: \"kSceneNowhere\" is neither a number nor a state"},
        {"stand_in no_answer 1\n", "line 1: no stand-in answer no_answer"},
        {"stand_in recipe_percent 51\n", "line 1: no stand-in answer recipe_percent"}, // alchemy is built
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parse_replay_script(c.text, &s, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace

// Replays: each folder of tests/fixtures/replay/ is one run of the real program on a headless window, in a game
// folder made of the demo data set and the folder's start files, driven by its input.txt (replay_script.hpp) and
// checked against its expected files:
//
//   start/<file>            laid into the game folder before the run; <file>.hex is written from hex (hex_fixture.hpp)
//   expected/states.txt     the road: "<frame> <state>" whenever the scene state, or in the game the in-game
//                           controller's sub-state, changes
//   expected/<name>.png     a capture the input takes, within a small tolerance
//   expected/log.txt        lines that LOG.TXT holds in this order (other lines may stand between them)
//   expected/<file>.fields  "<field> <value>" lines checked in the game folder's <file> (a record with a field table)
//   expected/<file>         any other file: the game folder's <file> as it must be at the end (<file>.hex from hex)
//
// QX_UPDATE_GOLDEN=1 writes states.txt and the captures from the run instead of comparing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "answered_dialogs.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "hex_fixture.hpp"
#include "pending/call_record.hpp"
#include "platform/fs_test.hpp"
#include "platform/text.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"
#include "png_file.hpp"
#include "record_fields.hpp"
#include "recorded_boxes.hpp"
#include "replay_script.hpp"
#include "scene_names.hpp"
#include "screen_capture.hpp"
#include "shell/common/screen.hpp"
#include "shell/main/boot.hpp"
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

// A file of a replay folder: its bytes, from hex when it is named <file>.hex.
bool folder_file(const fs::path& p, std::string* name, Bytes* bytes, std::string* error) {
    *name = p.filename().string();
    if (p.extension() != ".hex") {
        *bytes = read_file(p);
        return true;
    }
    name->resize(name->size() - 4);
    Bytes text = read_file(p);
    return parse_hex_fixture(std::string(text.begin(), text.end()), bytes, error);
}

// The field table of a record file the game writes, by its name in the game folder.
std::span<const RecordField> table_of(const std::string& rel) {
    if (rel == "QX_SYS.SAV") return kSysSaveFields;
    if (rel.rfind("SAV/QX_", 0) == 0) return kGameParaFields;
    return {};
}

// The run in progress: the window layer calls on_pump at the start of every frame.
struct ReplayRun {
    ReplayScript script;
    size_t next = 0;
    std::vector<std::pair<int, ReplayStep>> later; // releases due at a frame
    std::vector<std::string> road;
    int32_t scene = -1, ingame = -1;
    std::map<std::string, Bytes> captures;
    std::vector<std::string> errors;
    int frames = 0;
    bool closed = false;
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
}

void check_fields(const TempGameFolder& g, const std::string& rel, const fs::path& list) {
    std::span<const RecordField> table = table_of(rel);
    Bytes file = g.read(rel);
    for (const std::string& line : read_lines(list.string())) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string field;
        long long want = 0;
        if (!(words >> field)) continue;
        uint32_t off = 0, size = 0;
        if (!(words >> want) || !record_field_at(table, field, &off, &size) || size > 8) {
            ADD_FAILURE() << list << ": not a field and a number: " << line;
            continue;
        }
        if (off + size > file.size()) {
            ADD_FAILURE() << rel << " is too short for " << field;
            continue;
        }
        uint64_t got = 0;
        for (uint32_t i = 0; i < size; i++) got |= static_cast<uint64_t>(file[off + i]) << (8 * i);
        uint64_t mask = size == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;
        EXPECT_EQ(got, static_cast<uint64_t>(want) & mask) << rel << " " << field;
    }
}

class Replay : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        places = make_temp_dir("qxreplay");
        setenv("XDG_CONFIG_HOME", places.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", places.c_str(), 1);
        clock.read_step_ns = 100000; // the frame limiter's spin ends quickly
        stand_in_script() = StandInScript{};
    }
    void TearDown() override {
        plat::window_test_hook(nullptr);
        plat::window_test_cursor(-1, 0);
        plat::module_path_override("");
        stand_in_script() = StandInScript{};
        run = nullptr;
        fs::remove_all(places);
    }
    std::string places;
    FakeClock clock;
    RecordedBoxes boxes;
    AnsweredDialogs dialogs; // the start-up dialog answers OK
};

TEST_P(Replay, PlaysAsRecorded) {
    const fs::path dir = replay_root() / GetParam();
    const bool update = std::getenv("QX_UPDATE_GOLDEN") != nullptr;
    ReplayRun r;
    std::string error;
    Bytes input = read_file(dir / "input.txt");
    ASSERT_TRUE(parse_replay_script(std::string(input.begin(), input.end()), &r.script, &error)) << error;
    for (const auto& [answer, value] : r.script.stand_ins) ASSERT_TRUE(set_stand_in_answer(answer, value));

    // The demo game folder, then the start files over it.
    const char* built = std::getenv("QX_GAME_DIR");
    ASSERT_NE(built, nullptr);
    TempGameFolder g;
    for (const auto& e : fs::recursive_directory_iterator(built)) {
        std::string rel = fs::relative(e.path(), built).generic_string();
        if (!e.is_regular_file() || rel == "QX" || rel == "updater") continue;
        fs::create_directories(fs::path(g.file(rel)).parent_path());
        fs::copy_file(e.path(), g.file(rel));
    }
    if (fs::exists(dir / "start")) {
        for (const auto& e : fs::recursive_directory_iterator(dir / "start")) {
            if (!e.is_regular_file()) continue;
            std::string name;
            Bytes bytes;
            ASSERT_TRUE(folder_file(e.path(), &name, &bytes, &error)) << e.path() << ": " << error;
            fs::path rel = fs::relative(e.path().parent_path(), dir / "start") / name;
            g.write(rel.lexically_normal().generic_string(), bytes);
        }
    }

    plat::module_path_override(plat::utf8_to_cp932(g.file("QX")));
    run = &r;
    plat::window_test_hook(on_pump);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    plat::window_test_hook(nullptr);
    for (const std::string& e : r.errors) ADD_FAILURE() << e;
    EXPECT_TRUE(r.closed) << "the program ended before the replay closed it, at frame " << r.frames;
    for (const auto& b : boxes.boxes) ADD_FAILURE() << "a box: " << plat::cp932_to_utf8(b.text);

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

    for (const auto& e : fs::recursive_directory_iterator(expected)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().filename().string();
        std::string rel_dir = fs::relative(e.path().parent_path(), expected).lexically_normal().generic_string();
        std::string prefix = rel_dir == "." ? "" : rel_dir + "/";
        if (prefix.empty() && (name == "states.txt" || r.captures.count(name))) continue;
        if (prefix.empty() && name == "log.txt") {
            std::vector<std::string> log;
            for (const std::string& l : read_lines(g.file("LOG.TXT"))) log.push_back(plat::cp932_to_utf8(l));
            EXPECT_TRUE(in_order(log, read_lines(e.path().string())));
        } else if (e.path().extension() == ".fields") {
            check_fields(g, prefix + e.path().stem().string(), e.path());
        } else {
            Bytes want;
            ASSERT_TRUE(folder_file(e.path(), &name, &want, &error)) << e.path() << ": " << error;
            ASSERT_TRUE(g.exists(prefix + name)) << "the run wrote no " << prefix + name;
            EXPECT_RECORD_EQ(table_of(prefix + name), g.read(prefix + name), want) << prefix + name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, Replay, ::testing::ValuesIn(replay_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ReplayScript, ReadsStepsInFrameOrderAndRefusesWhatItCannotDo) {
    ReplayScript s;
    std::string error;
    ASSERT_TRUE(parse_replay_script("# a comment\n"
                                    "stand_in title_confirm_to kSceneGameStart\n"
                                    "120 key Return   # the title's confirm\n"
                                    "  40 move 640 360\n"
                                    "40 click left\n"
                                    "41 text なまえ 2\n"
                                    "300 close\n",
                                    &s, &error))
        << error;
    ASSERT_EQ(s.stand_ins.size(), 1u);
    EXPECT_EQ(s.stand_ins[0].second, kSceneGameStart);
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
        {"stand_in title_confirm_to kSceneNowhere\n", "line 1: \"kSceneNowhere\" is neither a number nor a state"},
        {"stand_in no_answer 1\n", "line 1: no stand-in answer no_answer"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parse_replay_script(c.text, &s, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace

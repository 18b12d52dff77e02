// Flows: each folder of tests/fixtures/xplay/ is one run of the real program, the built QX in a game folder of its
// own, under a virtual X server, driven through its window with keys and the mouse as a player drives it
// (flow_run.hpp; the folder's README says how to add one). ctest runs each flow as a test of its own.
//
// QX_UPDATE_GOLDEN=1 writes the flows' pictures instead of comparing them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow_run.hpp"
#include "flow_script.hpp"
#include "game_folder.hpp"
#include "hex_fixture.hpp"

namespace fs = std::filesystem;

namespace {

// Lists the flows by what is on disk: a folder counts once it holds a steps.txt, so adding a flow
// needs no change here. gtest calls this while registering tests, before any of them runs.
std::vector<std::string> flow_names() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty range instead of
    // an exception during registration.
    for (const auto& e : fs::directory_iterator(fixture_path("xplay"), ec))
        if (fs::exists(e.path() / "steps.txt")) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting keeps the tests in the same order on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// The parameter is a flow's folder name, which serves as path, test name and label in messages.
class XPlay : public ::testing::TestWithParam<std::string> {};

// Parses the whole script before anything is started, so a mistake in the last line is reported
// without playing the steps before it.
TEST_P(XPlay, Plays) {
    Flow flow{GetParam(), fs::path(fixture_path("xplay")) / GetParam(), {}};
    std::ifstream in(flow.folder / "steps.txt", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(parse_flow_script(text, &flow.steps, &error)) << flow.name << "/steps.txt " << error;
    // Only the variable's presence counts: set to 0 or to nothing, it still turns on writing.
    play_flow(flow, std::getenv("QX_UPDATE_GOLDEN") != nullptr);
}

// The folder name becomes the test's name as it is, and gtest accepts only letters, digits and
// underscores there, so a flow's folder must keep to these.
INSTANTIATE_TEST_SUITE_P(Flows, XPlay, ::testing::ValuesIn(flow_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(FlowScript, ReadsStepsAndRefusesWhatItCannotDo) {
    std::vector<FlowStep> s;
    std::string error;
    ASSERT_TRUE(parse_flow_script("# a comment\n"
                                  "wait log MSTART OK!\n"
                                  "wait 5s log_part save:  # a comment after a blank\n"
                                  "wait settled\n"
                                  "  key Return\n"
                                  "click left 640 -10\n"
                                  "drag right 0 0 1279 719\n"
                                  "tap left 100 89\n"
                                  "wheel -3\n"
                                  "start\n"
                                  "wait 1.5s\n"
                                  "wait picture field.png 0 553 1280 167\n"
                                  "close\n"
                                  "wait exit 0\n"
                                  "window Map object dialog  # its title\n"
                                  "key Down 24\n"
                                  "window\n"
                                  "meanwhile 30 click right 1200 570  # a notice closed if one shows\n"
                                  "set SAV/QX_001.SAV SYS_PARA.COURAGE_POINTS 2\n"
                                  "terminate\n",
                                  &s, &error))
        << error;
    // Twenty lines, the first a comment, give nineteen steps, so s[i] comes from line i + 2.
    ASSERT_EQ(s.size(), 19u);
    // The text after "log" is one argument with its blanks, not one per word.
    EXPECT_EQ(s[0].args, (std::vector<std::string>{"log", "MSTART OK!"}));
    EXPECT_EQ(s[0].bound, kWaitBound);
    // The time goes into the bound and is left out of the arguments. The line number still counts
    // the comment line, and the kept text ends before the trailing comment and its blanks.
    EXPECT_EQ(s[1].args, (std::vector<std::string>{"log_part", "save:"}));
    EXPECT_EQ(s[1].bound, 5);
    EXPECT_EQ(s[1].line, 3);
    EXPECT_EQ(s[1].text, "wait 5s log_part save:");
    EXPECT_EQ(s[3].verb, "key");
    EXPECT_EQ(s[4].args, (std::vector<std::string>{"left", "640", "-10"}));
    EXPECT_EQ(s[6].verb, "tap");
    EXPECT_EQ(s[6].args, (std::vector<std::string>{"left", "100", "89"}));
    EXPECT_EQ(s[7].args, std::vector<std::string>{"-3"});
    EXPECT_EQ(s[8].verb, "start");
    // A time with nothing after it is a wait of its own: the argument becomes "time" and the bound
    // holds its length.
    EXPECT_EQ(s[9].args, std::vector<std::string>{"time"});
    EXPECT_EQ(s[9].bound, 1.5);
    // The part ends exactly at the picture's bottom edge, 553 + 167 = 720; a height of 168 is
    // among the refusals below.
    EXPECT_EQ(s[10].args, (std::vector<std::string>{"picture", "field.png", "0", "553", "1280", "167"}));
    // Waiting for the exit has a default bound separate from the other waits'.
    EXPECT_EQ(s[12].bound, kExitBound);
    EXPECT_EQ(s[13].verb, "window");
    EXPECT_EQ(s[13].args, std::vector<std::string>{"Map object dialog"});
    EXPECT_EQ(s[14].args, (std::vector<std::string>{"Down", "24"}));
    EXPECT_TRUE(s[15].args.empty()); // the game's window again
    EXPECT_EQ(s[16].verb, "meanwhile");
    // The inner step stays in the arguments, its verb included, after the frame count.
    EXPECT_EQ(s[16].args, (std::vector<std::string>{"30", "click", "right", "1200", "570"}));
    EXPECT_EQ(s[17].args, (std::vector<std::string>{"SAV/QX_001.SAV", "SYS_PARA.COURAGE_POINTS", "2"}));
    EXPECT_EQ(s[18].verb, "terminate");

    // Each text is a script of its own, and its message is compared in full, so rewording a parser
    // message means changing it here too. Many cases sit just past a limit, such as x 1280 where
    // 1279 is the last.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump\n", "line 1: no such step: jump"},
        {"\nkey\n", "line 2: key takes 1 to 2 words"},
        {"key Retrun\n", "line 1: no key Retrun"},
        {"key Down 0\n", "line 1: a key is pressed 1 to 100 times"},
        {"key Down twice\n", "line 1: a key is pressed 1 to 100 times"},
        {"key Down 2 3\n", "line 1: key takes 1 to 2 words"},
        {"close now\n", "line 1: close takes 0 words"},
        {"move 1280 0\n", "line 1: a position is x 0-1279 and y -20-719"},
        {"move 0 -21\n", "line 1: a position is x 0-1279 and y -20-719"},
        {"click top\n", "line 1: a button is left, middle or right"},
        {"click left 5\n", "line 1: click takes a button, or a button and x and y"},
        {"tap left 5\n", "line 1: tap takes a button, or a button and x and y"},
        {"tap Return\n", "line 1: a button is left, middle or right"},
        {"tap left 0 720\n", "line 1: a position is x 0-1279 and y -20-719"},
        {"capture logo\n", "line 1: a capture is named <name>.png"},
        {"wheel 0\n", "line 1: wheel takes notches, -100 to 100 but not 0"},
        {"start now\n", "line 1: start takes 0 words"},
        {"wait\n", "line 1: wait for what?"},
        {"wait forever\n", "line 1: no such thing to wait for: forever"},
        {"wait 0s settled\n", "line 1: no such thing to wait for: 0s"},
        {"wait log\n", "line 1: log takes the text of a line"},
        {"wait settled 5\n", "line 1: wait settled takes 0 words"},
        {"wait frames 0\n", "line 1: frames takes a count from 1"},
        {"wait file ../QX\n", "line 1: a file is named inside the game folder"},
        {"wait exit\n", "line 1: wait exit takes 1 word"},
        {"wait picture field.png 0 553 1280\n", "line 1: wait picture takes 1 word"},
        {"wait picture field.png 0 553 1280 168\n", "line 1: a picture's part is x y w h inside the picture"},
        {"capture field.png 1 0 1280 1\n", "line 1: a capture's part is x y w h inside the picture"},
        {"meanwhile click left\n", "line 1: meanwhile takes frames, 1 to 600, then a step"},
        {"meanwhile 0 key Return\n", "line 1: meanwhile takes frames, 1 to 600, then a step"},
        {"meanwhile 30\n", "line 1: meanwhile's step is a key, a click or a tap"},
        {"meanwhile 30 wait settled\n", "line 1: meanwhile's step is a key, a click or a tap"},
        {"meanwhile 30 click top\n", "line 1: a button is left, middle or right"},
        {"set QX_SYS.SAV INIT_FLAG\n", "line 1: set takes 3 words"},
        {"set ../QX_SYS.SAV INIT_FLAG 1\n", "line 1: set names a file inside the game folder"},
        {"set QX_SYS.SAV INIT_FLAG one\n", "line 1: set takes a file, a field and a number"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parse_flow_script(c.text, &s, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Signal 0 delivers nothing and only asks whether the process exists. A process that may not be
// signalled gives EPERM and counts as present, as does an ended child not yet waited for. The pid
// must be positive because 0 and negative values address groups of processes; a pid that was never
// filled in therefore fails the check.
bool process_gone(pid_t pid) {
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// A step that fails is named with its line and text, and ends the play: the program, the X server, its lock file
// and its socket are gone afterwards.
TEST(XPlayHarness, AFailedWaitNamesItsStepAndLeavesNothingRunning) {
    const std::string folder = make_temp_dir("qxflow");
    Flow flow{"harness", folder, {}};
    std::string error;
    // The middle step is the one meant to fail, and the close after it is there to be skipped.
    ASSERT_TRUE(parse_flow_script("wait settled\nwait 2s file NOTHING.TXT\nclose\n", &flow.steps, &error)) << error;
    ::testing::TestPartResultArray failures;
    // Declared outside the block, because the pids and the lock path are checked after the catcher
    // is gone.
    FlowProcesses started;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The catcher takes failures from this thread only, so play_flow has to report on the
        // thread that called it. Leaving the block restores normal reporting for the checks below.
        started = play_flow(flow, false);
    }
    // Removed before the first assertion that could leave the test early.
    fs::remove_all(folder);
    // Fatal, since the next line reads result 0, which must exist.
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find("harness/steps.txt line 2 \"wait 2s file NOTHING.TXT\": not within 2 s"), std::string::npos)
        << message;
    // The message describes the program at the moment of failure, before the shutdown checked
    // next.
    EXPECT_NE(message.find("the program: still running"), std::string::npos) << message;
    EXPECT_TRUE(process_gone(started.program)) << started.program;
    EXPECT_TRUE(process_gone(started.server)) << started.server;
    EXPECT_FALSE(fs::exists(started.server_lock)) << started.server_lock;
    // Cuts the display number out of the lock path: "/tmp/.X" is 7 characters and "-lock" 5, so
    // "/tmp/.X99-lock", 14 long, gives 2 characters from position 7, "99", and the socket
    // "/tmp/.X11-unix/X99". The path has to be of that form.
    const std::string socket = "/tmp/.X11-unix/X" + started.server_lock.substr(7, started.server_lock.size() - 12);
    EXPECT_FALSE(fs::exists(socket)) << socket;
}

} // namespace

// The real program run headless inside the test: its places (settings, runtime files) in a temporary folder, a
// clock that never makes a frame wait, message boxes and the start-up dialog answered, and the random sources as a
// process starts them, so that a run plays the same whichever test ran before it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "answered_dialogs.hpp"
#include "call_record.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "platform/fs_test.hpp"
#include "platform/text.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/scene.hpp"

// The program started in the game folder, `pump` called at the start of every frame, with what a process starts
// from set as it starts; its exit code.
inline int run_program(const TempGameFolder& g, void (*pump)(int)) {
    plat::module_path_override(plat::utf8_to_cp932(g.file("QX")));
    rnd_state = {};
    crt_rand_state = 1;
    rand_table_pos = 0;
    play_time_ms = 0;
    plat::window_test_hook(pump);
    const int code = WinMain(nullptr, nullptr, "", 1);
    plat::window_test_hook(nullptr);
    return code;
}

class ProgramRun : public ::testing::Test {
protected:
    // The places folder's name starts with the stem (a run that must tell its folders apart gives its own).
    explicit ProgramRun(std::string stem = "qxrun") : stem_(std::move(stem)) {}
    void SetUp() override {
        places = make_temp_dir(stem_.c_str());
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
        std::filesystem::remove_all(places);
    }

    std::string places;
    FakeClock clock;
    RecordedBoxes boxes;
    AnsweredDialogs dialogs; // the start-up dialog answers OK

private:
    std::string stem_;
};

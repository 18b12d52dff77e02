// The event commands on the null device: the demo's master data and message window, the slot layer's save block
// bound (so that units, the bag and the world words are real), the stand-ins' answers at rest, and keyboard mode,
// so that an opened choice has its first entry current.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/para_dat.hpp"
#include "data_fixtures.hpp"
#include "event_fixture.hpp"
#include "gfx/hit_area.hpp"
#include "shell/input/key_words.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_pictures.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "waku_entries.hpp"

struct ExecFixture : EventFixture {
    void SetUp() override {
        EventFixture::SetUp();
        if (HasFatalFailure()) return;
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
        world_clear();
        stand_in_script() = StandInScript{};
        stand_in_calls().clear();
        key_kbd_mode = 1;
        event_runner.fade_speed = 30; // as at the program's start
        event_runner.alpha_speed = 30;
        event_choice_mode = 0;
        sys_save[OFF_SYS_SAVE_MES_INSTANT] = 1; // each text shows whole at once
    }
    void TearDown() override {
        event_reset();
        event_fx_clear();
        para_dat_unbind();
        game_para = nullptr;
        EventFixture::TearDown();
    }

    // Requests event 52 with these lines (and the other scripts) and plays its first frame of commands.
    void start(const std::vector<std::string>& lines, const std::vector<MesScript>& more = {}) {
        std::vector<MesScript> scripts = {{"TEST_52", lines}};
        scripts.insert(scripts.end(), more.begin(), more.end());
        use_scripts(scripts);
        event_request(0, 52);
        play(); // the sequence begins
        play(); // the first lines run
    }
    // The line shown or waited on.
    static std::string current() { return mes_line_get(event_runner.event, event_runner.line); }
    // Frames until the driver waits for a text to be read (typed out or not); -1 when none within the limit.
    int frames_to_text(int limit = 2000) {
        for (int f = 0; f < limit; f++) {
            if (event_queue.state == kDriveText) return f;
            if (ingame_state != kInGameEventRun) return -1;
            play();
        }
        return -1;
    }
    // Answers the open choice window with its entry `index`.
    void answer(int32_t index) {
        ASSERT_NE(choice_window, nullptr);
        ASSERT_NE(choice_window->hit, nullptr);
        choice_window->hit->current = index;
        play(KEY_ENTER);
    }
    // The texts read with a confirm at each, until the events are over.
    std::vector<std::string> read_rest() {
        std::vector<std::string> read;
        while (until_text()) {
            read.push_back(current());
            play(KEY_ENTER);
        }
        return read;
    }
    static uint32_t flag(int32_t n) { return plat::rd_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * n); }
    static void flag_set(int32_t n, uint32_t v) { plat::wr_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * n, v); }
};

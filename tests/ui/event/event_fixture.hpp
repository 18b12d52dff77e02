// Story events on the null device: the message window and queue with the demo's fonts and pictures, the demo's
// message files loaded, a world record bound, and the in-game controller's event sub-states run frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../mes_fixture.hpp"
#include "call_record.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/main/ingame.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/ui_services.hpp"

struct EventFixture : MesFixture {
    void SetUp() override {
        MesFixture::SetUp();
        if (HasFatalFailure()) return;
        world.assign(SP::SIZE, 0);
        sys_para = world.data();
        mes_data_init();
        stand_in_calls().clear();
        event_reset();
        event_queue = EVENT_QUEUE{};
        event_skip_flag = 0;
        ingame_state = kInGameMain;
        logic_ticks = 1; // one logic tick a frame, as at 60 frames per second
    }
    void TearDown() override {
        name_input_close(); // a name entry an event left open gives back its windows
        event_reset();
        sys_para = nullptr;
        logic_ticks = 0;
        MesFixture::TearDown();
    }

    // One frame of the in-game controller's event sub-states, then the queue and the window; `trg` is pressed in
    // this frame only. The driver state seen after it.
    int32_t play(uint32_t trg = 0) {
        key_trg = trg;
        if (ingame_state == kInGameEventRequest)
            event_begin();
        else if (ingame_state == kInGameEventRun)
            event_run();
        event_fx_update();
        mes_queue_update();
        mes_window_update();
        win_update_all();
        key_trg = 0;
        se_update(); // the sound slots end with their sounds
        render_frames(kFrameSamples);
        return event_queue.state;
    }
    // Frames until the driver waits for a text to be read (true) or the events are over (false), at most `limit`.
    bool until_text(int limit = 600) {
        for (int i = 0; i < limit; i++) {
            if (ingame_state != kInGameEventRun && ingame_state != kInGameEventRequest) return false;
            if (event_queue.state == kDriveText && mes_typing_done()) return true;
            play();
        }
        return false;
    }

    std::vector<uint8_t> world;
};

// The message window on the null device with the demo's fonts and window pictures, a voice archive beside them,
// a sound device the test renders by hand, and the frame order of the loop: the queue, then the window, then the
// off-screen windows' redraws.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio_test.hpp"
#include "platform/bytes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/sound/game_sound.hpp"
#include "shell/sound/sound.hpp"
#include "sound_probe.hpp"
#include "tone.hpp"
#include "ui/message/mes_log.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story_services.hpp"
#include "ui_fixture.hpp"

// The voice of the tests: 0.3 s of 660 Hz.
constexpr double kVoiceHz = 660;
constexpr int kVoiceMs = 300;
constexpr int kFrameSamples = 735; // 44,100 / 60

struct MesFixture : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        const std::vector<uint8_t> voice = tone_wav({kVoiceHz, kVoiceMs, 44100, 1, 0.5});
        mount_demo({{"V_TEST", std::string(voice.begin(), voice.end())}});
        if (HasFatalFailure()) return;

        plat::wr_u32(sys_save, OFF_SYS_SAVE_MES_SPEED, 10);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_MES_AUTO_SPEED, 7);
        sys_save[OFF_SYS_SAVE_MES_INSTANT] = 0;
        plat::wr_u32(sys_save, OFF_SYS_SAVE_VOICE_VOLUME, 10);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_SE_VOLUME, 10);
        sys_save[OFF_SYS_SAVE_VOICE_ON] = 1;
        sys_save[OFF_SYS_SAVE_SE_ON] = 1;
        engine_config.window_active = 1;
        ASSERT_TRUE(plat::audio_open_manual());
        ASSERT_TRUE(GameSound::Initialize());
        se_init();
        voice_init();

        event_choice_state = 0;
        cgmode_flag = 0;
        mes_log_clear();
        mes_queue_init();
        mes_window_create();
        ASSERT_NE(mes_window, nullptr);
    }
    void TearDown() override {
        mes_window_free();
        mes_log_clear();
        se_stop_all();
        voice_release_all();
        GameSound::Release();
        UiFixture::TearDown();
    }

    // One frame of the loop: the queue's answer, after the window's update and the redraws; `trg` is pressed in
    // this frame only. The frame's mixed sound is kept.
    int32_t frame(uint32_t trg = 0) {
        key_trg = trg;
        const int32_t r = mes_queue_update();
        mes_window_update();
        win_update_all();
        key_trg = 0;
        se_update();
        voice_update();
        std::vector<int16_t> pcm = render_frames(kFrameSamples);
        heard.insert(heard.end(), pcm.begin(), pcm.end());
        return r;
    }

    // The cells revealed so far.
    static int shown() {
        int n = 0;
        for (const MES_CELL& c : mes_window->cells) n += c.state != kCellFree && c.shown;
        return n;
    }
    // The codes laid on a grid row, as text (two bytes a code, the second left out when zero).
    static std::string row_text(int32_t row) {
        std::string s;
        for (int32_t c = 0; c < kMesGridColumns; c++) {
            const uint16_t ref = mes_window->grid[row][c];
            if (!ref) continue;
            const uint16_t code = mes_window->cells[ref - 1].code;
            s += static_cast<char>(code & 0xFF);
            if (code >> 8) s += static_cast<char>(code >> 8);
        }
        return s;
    }

    std::vector<int16_t> heard;
};

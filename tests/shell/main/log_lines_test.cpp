// One table of events and the lines they write: LOG.TXT (the log option on) and the engine's HTML log (given a
// file name), each line looked for in the logs the event must reach.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "game_window.hpp"
#include "platform/bytes.hpp"
#include "platform/input.hpp"
#include "platform/window.hpp"
#include "platform/window_test.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/game_input.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/services/engine_services.hpp"

namespace {

enum Logs { kTxt = 1, kHtml = 2, kBoth = 3 };

struct Row {
    const char* event;
    std::function<void()> act;
    std::vector<const char*> lines;
    Logs logs;
};

// A joystick made by SDL, attached while the input service starts and stops.
void with_joystick(const std::function<void()>& inside) {
    plat::joy_refuse_start_for_test(false);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 8, 1);
    ASSERT_GE(index, 0);
    inside();
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// The game's window, a message from the window system, and the pump that hands it to the window procedure.
void with_window(const std::function<void()>& push) {
    ASSERT_TRUE(open_game_window("log lines"));
    push();
    for (int i = 0; i < 4 && PumpMessages(true); i++) {}
    close_game_window();
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LogLines, EachEventWritesItsLines) {
    FakeClock clock;
    const Row rows[] = {
        {"a joystick found at the input start",
         [] {
             with_joystick([] {
                 ASSERT_TRUE(GameInput::Initialize());
                 GameInput::Release();
             });
         },
         {"　　256キー キーボード\n", "　　　6軸 8ボタン 1Pov\n", "　　　ForceFeedback　[ NO ]\n",
          "　　　Polling　[ YES ]\n", "　　　( 0 ～ 65535 )\n"},
         kBoth},
        {"the input service's release",
         [] {
             with_joystick([] {
                 ASSERT_TRUE(GameInput::Initialize());
                 GameInput::Release();
             });
         },
         {"ジョイスティック用デバイスの解放 [ 0 ]\n", "キーボード用デバイスの解放\n"},
         kBoth},
        {"the window's close box",
         [] { with_window([] { plat::window_request_close(main_window); }); },
         {"window close\n", "wm_close\n"},
         kTxt},
        {"the window maximised by the window system",
         [] { with_window([] { plat::window_test_push_maximize(main_window); }); },
         {"window 最大化\n"},
         kTxt},
        {"the music service's release",
         [] { GameMusic::Release(); },
         {"GameMusicクラスの解放", "　■ DirectSoundを解体", "　■ DirectMusicを解体", "　■ DirectMusicLoaderを解体"},
         kHtml},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        TempGameFolder g;
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
        LogConfigure(g.file("ENGINE.HTML").c_str(), "lines", false);
        LogOpen();
        row.act();
        LogClose();
        LogConfigure(nullptr, nullptr, false);
        std::string txt = read_all(g.file("LOG.TXT"));
        std::string html = read_all(g.file("ENGINE.HTML"));
        for (const char* line : row.lines) {
            EXPECT_EQ(txt.find(line) != std::string::npos, (row.logs & kTxt) != 0) << "LOG.TXT: " << line;
            // The HTML log holds each line without its line end.
            std::string bare(line);
            if (!bare.empty() && bare.back() == '\n') bare.pop_back();
            EXPECT_EQ(html.find(bare) != std::string::npos, (row.logs & kHtml) != 0) << "HTML: " << line;
        }
    }
}

} // namespace

// The message pump and the window procedure: at most one window message per normal frame, and an idle wait
// while the window is inactive.
#include "platform/clock.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/display/display_mode.hpp"
#include "shell/input/game_input.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/services/engine_services.hpp"

namespace {

constexpr uint32_t kIdleSleepMs = 50;
constexpr uint32_t kQuitPollMs = 100;
constexpr int kQuitPollLimit = 50; // a pending micro thread gets five seconds to end

// Blocks the calling thread. It returns without sleeping when the threads are ready, and after the
// limit even when they are not.
void wait_for_micro_threads() {
    for (int i = 0; i < kQuitPollLimit && !MicroThread::IsQuitReady(); ++i) plat::clock_sleep(kQuitPollMs);
}

} // namespace

// With one_message set, handles at most one message and returns. Otherwise it stays here while the
// window is inactive, taking one message per 50 ms, about 20 a second. False tells run_loop to
// end.
bool PumpMessages(bool one_message) {
    for (;;) {
        plat::Msg m;
        if (plat::peek_message(&m)) {
            if (m.message == plat::kMsgQuit) {
                engine_config.window_active = 1;
                log_txt_printf("WM_QUIT!!\n");
                wait_for_micro_threads();
                return false;
            }
            plat::dispatch_message(m);
        }
        // Tested after the dispatch, because WindowProc may just have changed window_active; the
        // message that activates the window thus ends the wait without another sleep.
        if (one_message || engine_config.window_active) break;
        plat::clock_sleep(kIdleSleepMs);
    }
    // WindowProc clears main_window on a close, so the loop can end here before the quit message
    // has been fetched.
    if (!main_window) {
        log_txt_printf("COLSE WINDOW !!\n");
        return false;
    }
    // Time and input are sampled once per pump, after the messages, and the frame that follows
    // works with these values.
    UpdateFrameTime();
    GameInput::UpdateKeyboard();
    GameInput::UpdatePads();
    return true;
}

intptr_t WindowProc(plat::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    game_menu_proc(window, message, wparam);
    switch (message) {
    case plat::kMsgSysCommand:
        // Returning here keeps the screen saver and the monitor's power saving from starting
        // during play; other system commands go on to the default handling.
        if (wparam == plat::kSysCmdScreenSave || wparam == plat::kSysCmdMonitorPower) return 0;
        break;
    case plat::kMsgClose:
        // The window is given up only once the micro threads are ready to quit.
        if (MicroThread::IsQuitReady()) {
            log_txt_printf("wm_close\n");
            if (!engine_config.show_cursor) plat::cursor_show(true);
            FEP::Close();
            // The globals are cleared before the destroy message is sent, which is why it goes to
            // the window parameter and not to main_window.
            main_window = nullptr;
            game_window = nullptr;
            plat::send_message(window, plat::kMsgDestroy, 0, 0);
        }
        break;
    case plat::kMsgCreate:
        log_txt_printf("wm_create\n");
        if (!engine_config.show_cursor) plat::cursor_show(false);
        break;
    case plat::kMsgDestroy:
        log_txt_printf("wm_destroy\n");
        plat::post_quit_message(0);
        break;
    case plat::kMsgMove:
        frame_resync = 1;
        log_txt_printf("wm_move\n");
        break;
    case plat::kMsgActivateApp:
        log_txt_printf("wm_active_app\n");
        engine_config.window_active = wparam != 0;
        frame_resync = wparam != 0 ? 1 : 2;
        break;
    case plat::kMsgChar:
        log_txt_printf("wm_char\n");
        FEP::OnChar(static_cast<uint8_t>(wparam));
        break;
    case plat::kMsgMouseWheel:
        log_txt_printf("wm_mouse_wheel\n");
        // The upper half of wparam is a signed distance: 0xFF88 becomes -120. Adding it up keeps
        // several wheel messages from overwriting each other.
        mouse_wheel_total += static_cast<int16_t>(static_cast<uint16_t>(wparam >> 16));
        break;
    case plat::kMsgLButtonDblClk:
        log_txt_printf("wm_lbd\n");
        mouse_dblclick[0] = 1;
        break;
    case plat::kMsgRButtonDblClk:
        log_txt_printf("wm_rbd\n");
        mouse_dblclick[1] = 1;
        break;
    case plat::kMsgMButtonDblClk:
        log_txt_printf("wm_wbd\n");
        mouse_dblclick[2] = 1;
        break;
    case plat::kMsgMciNotify:
        log_txt_printf("wm_mci\n");
        MciPlayerNotify(wparam, lparam);
        break;
    case plat::kMsgSocket:
        log_txt_printf("wm_socket\n");
        GameNetwork::OnSocket(wparam, lparam);
        break;
    case plat::kMsgGraph:
        log_txt_printf("wm_grp\n");
        GameMedia::OnGraphEvent();
        break;
    default:
        break;
    }
    // Handled messages come through here as well; only the two blocked system commands do not.
    return plat::default_window_proc(window, message, wparam, lparam);
}

// The game's hook into the window procedure that carries out the window menu's commands.
#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/dialogs/dialogs.hpp"
#include "shell/display/display_mode.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Handles the window's menu and system commands. game_menu_proc sorts the messages and hands a
// menu command to menu_command, which opens the matching dialog or switches the display. Answers
// come back through shared variables such as title_answer and gameend_answer, read once the open
// call has returned.
void menu_command(plat::Window* window, uintptr_t wparam) {
    frame_resync = 1;
    log_txt_printf("wm_command %d\n", static_cast<int>(wparam));
    // Only the low 16 bits pick the command, while the log above prints the value as an int:
    // 0x10005 is logged as 65541 and handled as 5.
    switch (static_cast<uint32_t>(wparam & 0xFFFF)) {
    case kMenuTest:
        log_txt_printf("main_id_menu_test\n");
        break;
    case kMenuDebug:
        log_txt_printf("main_id_menu_db\n");
        dlg_db_open(window);
        break;
    case kMenuTitle:
        log_txt_printf("main_id_menu_title\n");
        dlg_title_open(window);
        if (title_answer == 1) scene_req_title();
        break;
    case kMenuDisplaySwitch:
        log_txt_printf("main_id_menu_disp\n");
        disp_switch();
        break;
    case kMenuExit:
        log_txt_printf("main_id_menu_exit\n");
        // Cleared first, so that a 1 left by an earlier opening cannot close the window when the
        // dialog ends without an answer.
        gameend_answer = 0;
        dlg_gameend_open(window);
        if (gameend_answer == 1) plat::window_destroy(window);
        break;
    case kMenuConfig:
        log_txt_printf("main_id_menu_config\n");
        dlg_config_open(window);
        disp_menu_rule();
        if (engine_config.windowed) {
            menu_attach();
            menu_redraw();
        }
        // Both flags are raised after every visit to the dialog, whether or not a volume was
        // changed.
        bgm_volume_changed = 1;
        se_volume_changed = 1;
        break;
    case kMenuVersion:
        log_txt_printf("main_id_menu_ver\n");
        dlg_version_open(window);
        break;
    case kMenuCapture:
        log_txt_printf("main_id_menu_cap\n");
        dlg_capture_open(window);
        break;
    case kMenuMahjong:
        log_txt_printf("main_id_menu_mj\n");
        dlg_mjauto_open(window);
        break;
    case kMenuInfo:
        log_txt_printf("main_id_menu_info\n");
        dlg_kankyo_open(window);
        break;
    default:
        break;
    }
}

} // namespace

// False is returned only for the screen saver and monitor power commands; every other message,
// handled or not, gives true.
bool game_menu_proc(plat::Window* window, uint32_t message, uintptr_t wparam) {
    switch (message) {
    case plat::kMsgSysCommand:
        switch (wparam) {
        case plat::kSysCmdScreenSave:
        case plat::kSysCmdMonitorPower:
            return false;
        case plat::kSysCmdMinimize:
            log_txt_printf("window 最小化\n");
            break;
        case plat::kSysCmdMaximize:
            log_txt_printf("window 最大化\n");
            break;
        case plat::kSysCmdClose:
            log_txt_printf("window close\n");
            break;
        default:
            break;
        }
        return true;
    case plat::kMsgCommand:
        menu_command(window, wparam);
        return true;
    default:
        return true;
    }
}

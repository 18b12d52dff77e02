#include "shell/main/boot.hpp"

#include <cstring>
#include <string>

#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "platform/clock.hpp"
#include "platform/menu.hpp"
#include "platform/sys.hpp"
#include "shell/common/archive_presence.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/dialogs/dialogs.hpp"
#include "shell/main/engine_start.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/sysinfo/sysinfo.hpp"

const char kGameTitle[] = "ミレルーン  Version 1.29";

void* app_instance = nullptr;
int instance_mutex = -1;

namespace {

constexpr int kRetries = 8;
constexpr uint32_t kRetrySleepMs = 120;

// A step that may fail for a moment (a folder being set up): tried eight times, 120 ms after each failure.
template <class Step> bool retried(Step step) {
    for (int i = 0; i < kRetries; ++i) {
        if (step()) return true;
        plat::clock_sleep(kRetrySleepMs);
    }
    return false;
}

void copy_path(char* dst, std::string_view src) {
    size_t n = src.size() < plat::kPathLimit - 1 ? src.size() : plat::kPathLimit - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// The folder part of a file path, without the separator.
std::string folder_of(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut == 0 ? 1 : cut);
}

void find_game_folder(const char* command_line) {
    if (command_line[0] == 0) {
        std::string exe;
        if (retried([&] { return !(exe = plat::module_path()).empty(); })) {
            copy_path(module_dir, folder_of(exe));
            retried([] { return plat::set_current_dir(module_dir); });
            std::string cur;
            retried([&] { return !(cur = plat::current_dir()).empty(); });
            copy_path(game_dir, cur);
            reg_gamepath_write(kGamePathKey, game_dir);
            return;
        }
        copy_path(game_dir, plat::current_dir());
        if (file_exists("QX")) {
            reg_gamepath_write(kGamePathKey, game_dir);
        } else {
            reg_gamepath_read(kGamePathKey, game_dir);
            reg_gamepath_write(kGamePathKey, game_dir);
        }
        return;
    }
    // With an argument the folder of the last normal start serves the system file, the log and the dialog.
    retried([] {
        reg_gamepath_read(kGamePathKey, game_dir);
        return game_dir[0] != 0;
    });
    retried([] { return plat::set_current_dir(game_dir); });
}

// False only when another copy holds the lock. When no lock file can be made at all (a runtime folder the user
// cannot write to), the start goes on without one rather than claim that a second copy runs.
bool take_instance_lock(const char* name) {
    int handle = plat::instance_lock_acquire(name);
    if (handle >= 0) instance_mutex = handle;
    return handle != plat::kLockHeld;
}

// The process's exit code: 0 after a normal end or a cancelled start, 1 when a box ended the start.
int start_up(void* instance, const char* command_line) {
    int w = 0, h = 0, bpp = 32;
    if (!plat::desktop_mode(&w, &h, &bpp)) w = h = 0;
    desktop_bpp = bpp;
    if (bpp <= 8) {
        fatal_box("High Color (16bit) 以上で起動してください。");
        return 1;
    }
    desktop_width = w;
    desktop_height = h;

    copy_path(game_dir, command_line);
    module_dir[0] = 0;
    find_game_folder(command_line);

    if (AclTestFile() != 0) return 0;

    // What saves interrupted by a crash left beside the game's files goes before anything is read.
    file_remove_unfinished();
    // A system file that exists but cannot be read ends the start (its box has been shown) rather than being
    // replaced by the defaults.
    if (!sys_save_load()) return 1;
    sys_save_write();
    int saved = file_save_success;
    uint32_t save_error = file_save_error;
    sys_save[OFF_SYS_SAVE_INPUT_TRACE] = 99;

    log_txt_printf("kidou %s %s\n", kGameTitle, os_name());
    if (!saved && save_error != plat::kErrFileNotFound) {
        const char* reason = plat::error_text(save_error);
        InfoBox("システムファイルの%sがセーブできません。\nERR_ID:%d\n原因：%s\n%"
                "sを管理権限で実行すると、解決する場合があります。\n",
                game_path("QX_SYS.SAV").c_str(), static_cast<int>(save_error), reason ? reason : "", "QX");
        return 1;
    }

    dat_check_files();
    dlg_kidou_open(nullptr);
    log_txt_printf("kidou mode:%d c16:%d draw2:%d tei:%d kfull:%d hokan:%d %d %d\n",
                   plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_ROW), sys_save[OFF_SYS_SAVE_DRAW16],
                   sys_save[OFF_SYS_SAVE_DRAW_MODE2], plat::rd_i32(sys_save, OFF_SYS_SAVE_LOW_RES_QUALITY),
                   plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_FORCE_FULL), sys_save[OFF_SYS_SAVE_BICUBIC],
                   sys_save[OFF_SYS_SAVE_FULLSCREEN_B], plat::rd_i32(sys_save, OFF_SYS_SAVE_LOG_ON));
    if (kidou_result == 0) {
        log_txt_printf("kidou yame\n");
        return 0;
    }
    log_txt_printf("kidou end\n");
    return Boot(instance);
}

} // namespace

int WinMain(void* instance, void*, const char* command_line, int) {
    // The running copy is found before anything is read or written, so that a second start changes none of its
    // files (its system file, its log, the recorded folder).
    if (instance_mutex < 0 && !take_instance_lock(kGameTitle)) {
        ErrorBox(plat::BoxIcon::hand, "ERROR", "２重起動になります！！");
        return 1;
    }
    int code = start_up(instance, command_line ? command_line : "");
    if (instance_mutex >= 0) plat::instance_lock_release(instance_mutex);
    instance_mutex = -1;
    return code;
}

int Boot(void* instance) {
    log_txt_printf("boot start\n");
    engine_config.instance = instance;
    app_instance = instance;
    engine_config.draw_offset_x = 0;
    engine_config.draw_offset_y = 0;
    frame_resync = 0;
    std::strcpy(engine_config.window_title, "test game directx");
    engine_config.screen_width = 1280;
    engine_config.screen_height = 720;
    engine_config.windowed = 0;

    log_txt_printf("boot a0\n");
    log_txt_printf("boot a1\n");
    plat::thread_pin_first_processor();
    log_txt_printf("boot a2\n");
    if (module_dir[0] == 0) {
        copy_path(module_dir, folder_of(plat::module_path()));
        plat::set_current_dir(module_dir);
    }

    log_txt_printf("boot b\n");
    PackCloseAll();
    log_txt_printf("boot c\n");
    if (!game_user_init()) {
        ErrorBox(plat::BoxIcon::hand, "ERROR", "ユーザー初期化に失敗");
        return 1;
    }
    log_txt_printf("boot d\n");
    LogOpen();

    log_txt_printf("boot e\n");
    int code = 1; // until the game has run
    if (!Game3D::Initialize()) {
        ErrorBox(plat::BoxIcon::hand, "ERROR", "３Ｄシステムの初期化に失敗");
    } else {
        log_txt_printf("boot f\n");
        if (instance_mutex < 0 && !take_instance_lock(engine_config.window_title)) {
            ErrorBox(plat::BoxIcon::hand, "ERROR", "２重起動になります！！");
        } else {
            log_txt_printf("boot g\n");
            log_txt_printf("boot h\n");
            plat::com_initialize();
            log_txt_printf("boot i\n");
            if (!InitEngine()) {
                ErrorBox(plat::BoxIcon::hand, "ERROR", "DirectXの初期化に失敗");
            } else {
                log_txt_printf("boot j\n");
                if (game_main()) code = 0;
                log_txt_printf("boot k\n");
                ShutdownEngine();
                CloseMainWindow();
                log_txt_printf("boot l\n");
                LogBreak();
                log_txt_printf("boot m\n");
                plat::window_class_unregister();
                log_txt_printf("boot n\n");
                plat::com_uninitialize();
            }
        }
    }

    log_txt_printf("game_exit\n");
    plat::menu_destroy(static_cast<plat::Menu*>(main_menu));
    main_menu = nullptr;
    Game3D::Release();
    PackCloseAll();
    LogClose();
    if (instance_mutex >= 0) plat::instance_lock_release(instance_mutex);
    instance_mutex = -1;
    log_txt_printf("game_exit_end\n");
    return code;
}

int AclTestFile() {
    return 0;
}

bool AclLookupAccount(void** sid) {
    if (sid) *sid = nullptr;
    return true;
}

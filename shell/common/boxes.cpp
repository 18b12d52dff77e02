/*
 * Shows formatted or ready-made texts through plat::message_box. The error box additionally runs
 * the hooks the layers above may have installed, while the information box runs none of them.
 */
#include "shell/common/boxes.hpp"

#include <cstdarg>
#include <cstdlib>

#include "platform/sys.hpp"
#include "platform/text.hpp"
#include "platform/window.hpp"
#include "shell/common/screen.hpp"

bool (*box_device_exists)() = nullptr;
void (*box_device_dialog_mode)(bool on) = nullptr;
void (*box_closed)() = nullptr;

void fatal_box(const char* text) {
    plat::cursor_show(true);
    plat::beep_exclamation();
    // Any result but ok returns to the caller, so code after a fatal_box call must still cope with
    // the failure.
    if (plat::message_box("ERROR in QX.EXE", text, plat::BoxIcon::hand) != plat::BoxResult::ok) return;
    plat::message_box("ERROR in QX.EXE", "ゲームが出来ませんので終了します。", plat::BoxIcon::hand);
    if (game_window) plat::send_message(game_window, plat::kMsgDestroy, 0, 0);
    std::exit(1);
}

void ErrorBox(plat::BoxIcon icon, const char* caption, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    // Asked once and kept, so that dialog mode is left exactly when it was entered.
    bool device = box_device_exists && box_device_dialog_mode && box_device_exists();
    if (device) box_device_dialog_mode(true);
    plat::message_box(caption, text, icon);
    if (device) box_device_dialog_mode(false);
    if (box_closed) box_closed();
}

void InfoBox(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    plat::message_box("INFO", text, plat::BoxIcon::none);
}

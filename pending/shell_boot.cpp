// Stand-ins for the start-up: the game folder and the message boxes, until the program's start-up is built.
#include <cstdarg>
#include <cstdlib>

#include "platform/text.hpp"
#include "shell/boot.hpp"
#include "shell/boxes.hpp"

// Shows start-up messages through plat::message_box and holds start-up globals. ErrorBox and
// InfoBox format into a 1024-byte stack buffer and return.
char game_dir[plat::kPathLimit];

void fatal_box(const char* text) {
    // Any answer but ok returns to the caller, so code after fatal_box can still run.
    if (plat::message_box("ERROR in QX.EXE", text, plat::BoxIcon::hand) != plat::BoxResult::ok) return;
    plat::message_box("ERROR in QX.EXE", "ゲームが出来ませんので終了します。", plat::BoxIcon::hand);
    // Runs static destructors, but not those of the callers' local objects.
    std::exit(1);
}

void ErrorBox(plat::BoxIcon icon, const char* caption, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    plat::message_box(caption, text, icon);
}

void InfoBox(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    plat::message_box("INFO", text, plat::BoxIcon::none);
}

#include "shell/engine_config.hpp"

ENGINE_CONFIG engine_config = {};

int32_t bar_width = 0;
int32_t bar_height = 0;

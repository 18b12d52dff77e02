// Stand-ins for the window menu and the display modes until they are built: no menu, no mode change.
#include "pending/call_record.hpp"
#include "shell/display_mode.hpp"

bool game_menu_proc(plat::Window*, uint32_t message, uintptr_t wparam) {
    if (message == plat::kMsgCommand) stand_in_answer("game_menu_proc command");
    (void)wparam;
    return true;
}
void menu_item_enable(uint32_t, bool) {}
void menu_attach() {}
void menu_detach() {}
void menu_redraw() {}
void display_restore_desktop() {}

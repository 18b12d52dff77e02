// The window menu MENU_SYS: loaded with the window class, attached in a window, greyed item by item.
#include "platform/menu.hpp"
#include "shell/common/screen.hpp"
#include "shell/display/display_mode.hpp"

namespace {

constexpr plat::MenuItemDesc kMenuSys[] = {
    {kMenuExit, "終了"},          {kMenuTitle, "タイトルへ"},     {kMenuDisplaySwitch, "画面切り替え"},
    {kMenuConfig, "設定"},        {kMenuCapture, "画面取り込み"}, {kMenuInfo, "環境情報"},
    {kMenuVersion, "バージョン"},
};

plat::Menu* sys_menu() {
    return static_cast<plat::Menu*>(main_menu);
}

} // namespace

void* menu_sys_load() {
    return plat::menu_load(kMenuSys, sizeof(kMenuSys) / sizeof(kMenuSys[0]));
}

void menu_item_enable(uint32_t id, bool enabled) {
    plat::menu_enable_item(sys_menu(), id, enabled);
}

void menu_attach() {
    plat::window_set_menu(main_window, sys_menu());
}

void menu_detach() {
    plat::window_set_menu(main_window, nullptr);
}

void menu_redraw() {
    plat::menu_redraw(main_window);
}

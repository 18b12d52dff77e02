// The window menu and the display modes, as the frame loop and the window procedure use them.
#pragma once
#include <cstdint>

#include "platform/window.hpp"

constexpr uint32_t kMenuDisplaySwitch = 0x800B;

// Called first for every message of the window; carries out menu commands.
bool game_menu_proc(plat::Window* window, uint32_t message, uintptr_t wparam);
void menu_item_enable(uint32_t id, bool enabled);
void menu_attach();
void menu_detach();
void menu_redraw();
// Back to the desktop's own display mode after a full-screen run.
void display_restore_desktop();

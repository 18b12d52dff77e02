// What the window layer's parts share: the window record and the queue. Not for the game.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/window.hpp"

struct SDL_Window;
union SDL_Event;

namespace plat {

struct Menu;

enum class ScreenKind { window, mode, desktop };

struct Window {
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    bool alive = false;
    bool destroying = false;
    Menu* menu = nullptr; // the attached strip, if any
    ScreenKind screen = ScreenKind::window;
    int client_w = 0, client_h = 0; // the client area as the program set it
    std::vector<uint32_t> icon;     // the icon's pixels as last set (0xAARRGGBB)
    int icon_w = 0, icon_h = 0;
};

namespace detail {

void enqueue(Window* w, uint32_t message, uintptr_t wparam, intptr_t lparam);
Window* find_window(uint32_t sdl_id);
// Height of the strip above the client area: the strip's height in a window with a menu, else 0.
int strip_above_client(const Window* w);
// A button press on the strip starts menu tracking: true when the press was the strip's (the game never sees it).
bool menu_take_press(Window* w, const SDL_Event& e);
// The labels of the menu's items and whether each is enabled.
std::vector<std::pair<std::string, bool>> menu_labels(const Menu* m);
// The window's client origin changed (menu attached or detached, screen kind changed).
void client_origin_changed(Window* w);
// The GL context `gl` is about to be deleted and is current: the strip's GL objects made in it go now. A context made
// later may get the same address, and would otherwise take the old objects' names for its own.
void menu_strip_context_closing(void* gl);

} // namespace detail
} // namespace plat

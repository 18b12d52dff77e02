// The window's menu strip: a row of command items drawn by us. In a window the strip lies above the client area,
// which keeps its size and its coordinates (the window grows by the strip); in full screen it lies over the top
// of the picture while attached. Pressing an item tracks the mouse in a loop of its own, so the program's frames
// pause as under a system menu; releasing the button over an enabled item queues kMsgCommand with its id.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/window.hpp"

namespace plat {

struct Menu;

struct MenuItemDesc {
    uint32_t id;
    const char* label; // CP932
};

constexpr int kMenuStripHeight = 20;

Menu* menu_load(const MenuItemDesc* items, size_t count);
// Detaches the menu from its window first.
void menu_destroy(Menu* menu);
// Greys or enables the item; false when the menu has no item of that id.
bool menu_enable_item(Menu* menu, uint32_t id, bool enabled);
bool menu_item_enabled(const Menu* menu, uint32_t id);
size_t menu_item_count(const Menu* menu);

// Attaches the strip (null detaches it). A menu belongs to one window at a time.
void window_set_menu(Window* window, Menu* menu);
Menu* window_menu(const Window* window);
// Pixels between the top of the window's drawable and its client area: the strip's height in a window with a
// strip, else 0 (the device places the picture there).
int window_client_top(const Window* window);
// Asks for the strip to be drawn again with the next frame.
void menu_redraw(Window* window);

// Where the strip's items lie, in strip pixels from its left edge: the item under x, or -1.
int menu_item_at(const Menu* menu, int x);
// The left edge and width of item i.
void menu_item_span(const Menu* menu, size_t i, int* x, int* width);

// Draws the attached strip over the window's framebuffer with the current OpenGL context (the device calls this
// as a frame is shown). Nothing when no strip is attached.
void menu_strip_draw(Window* window);
// Called while a menu is tracked so that the strip shows the pressed item; the device installs it.
void menu_set_redraw_hook(void (*hook)(Window* window));
// The item being pressed during tracking, or -1.
int menu_pressed_item(const Menu* menu);

} // namespace plat

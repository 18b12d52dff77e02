// The program's windows and the geometry of the picture: set up by the start and the display switch, read by every
// layer that draws or converts mouse positions.
#pragma once
#include <cstdint>

#include "platform/window.hpp"

extern int32_t desktop_bpp, desktop_width, desktop_height;
extern plat::Window* main_window;
extern plat::Window* game_window;
// The window menu MENU_SYS (a plat::Menu), null until loaded.
extern void* main_menu;
// In full screen, non-zero while the cursor is in the band where the menu strip shows.
extern uint8_t menu_hover;

// Screen geometry: the client size, the logical screen and the black bars around the picture.
extern int32_t disp_width, disp_height;
extern int32_t virtual_width, virtual_height;
extern int32_t bar_height, bar_width;

// The logical screen the game lays its picture out on: 1280 x 720. A larger layout (the map editor's 1,920 x 1,120)
// is drawn scaled down to fit the 1280 x 720 picture, and the mouse is read in its pixels.
extern int32_t layout_width, layout_height;
extern float layout_scale; // picture pixels per layout pixel, 1 for the game's own layout
void screen_layout_set(int32_t width, int32_t height);

// The engine's screen and view sizes from disp_width and disp_height, in a window or in full screen, at the
// layout's scale.
void SetScreenMetrics(bool windowed);

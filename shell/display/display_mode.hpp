// The window menu, the display rows and the switch between window and full screen, and the screen capture.
#pragma once
#include <cstdint>

#include "platform/window.hpp"

// Commands of the window menu (and three that no item sends).
constexpr uint32_t kMenuTest = 0x8004;
constexpr uint32_t kMenuDebug = 0x8006;
constexpr uint32_t kMenuTitle = 0x8009;
constexpr uint32_t kMenuDisplaySwitch = 0x800B;
constexpr uint32_t kMenuExit = 0x800D;
constexpr uint32_t kMenuConfig = 0x800F;
constexpr uint32_t kMenuVersion = 0x8011;
constexpr uint32_t kMenuCapture = 0x8013;
constexpr uint32_t kMenuMahjong = 0x8015;
constexpr uint32_t kMenuInfo = 0x8018;

// One display row: the window, how it starts, the picture inside it and the size the picture is scaled to.
// Window kinds: 0 window only, 1 window or full screen, 2 large scaled window, 3 small window.
struct DISP_MODE {
    int32_t window_w, window_h;
    int32_t kind;
    int32_t fullscreen;
    int32_t picture_w, picture_h;
    int32_t target_w, target_h;
};

constexpr int kDispModeRows = 20;
inline constexpr DISP_MODE disp_mode_table[kDispModeRows] = {
    {1280, 720, 0, 0, 1280, 720, 1280, 720},    {1280, 720, 1, 0, 1280, 720, 1280, 720},
    {1280, 720, 1, 1, 1280, 720, 1280, 720},    {1280, 720, 0, 0, 1280, 720, 1280, 720},
    {1280, 800, 1, 0, 1280, 720, 1280, 720},    {1280, 800, 1, 1, 1280, 720, 1280, 720},
    {1280, 1024, 0, 0, 1280, 720, 1280, 720},   {1280, 1024, 1, 0, 1280, 720, 1280, 720},
    {1280, 1024, 1, 1, 1280, 720, 1280, 720},   {1280, 720, 3, 0, 640, 360, 640, 360},
    {1280, 720, 3, 0, 800, 450, 800, 450},      {1280, 720, 3, 0, 1024, 576, 1024, 576},
    {1440, 900, 2, 0, 1440, 810, 1440, 810},    {1600, 900, 2, 0, 1600, 900, 1600, 900},
    {1600, 1200, 2, 0, 1600, 900, 1600, 900},   {1680, 1050, 2, 0, 1680, 1050, 1680, 1050},
    {1920, 1080, 2, 0, 1920, 1080, 1920, 1080}, {1920, 1200, 2, 0, 1920, 1080, 1920, 1080},
    {2560, 1440, 2, 0, 2560, 1440, 2560, 1440}, {2560, 1600, 2, 0, 2560, 1440, 2560, 1440},
};

// How many display modes of 32 and of 16 bits per pixel the monitor offers at each row's window size.
extern int32_t disp_mode_count32[kDispModeRows];
extern int32_t disp_mode_count16[kDispModeRows];

// Surveys the monitor's modes, stores the desktop's aspect class and, on the first survey, chooses row 0.
void disp_mode_list();
void disp_mode_count(int bpp, int width, int height);
// 0 16:9, 3 16:10, 6 4:3.
int32_t disp_aspect_class(int width, int height);

// The window menu MENU_SYS, newly loaded.
void* menu_sys_load();
void menu_item_enable(uint32_t id, bool enabled);
void menu_attach();
void menu_detach();
void menu_redraw();
// Greys the display-switch item in a window-only row unless full screen keeps the desktop.
void disp_menu_rule();

// Switches between window and full screen (the menu command, also sent for a full-screen start).
void disp_switch();
void ToggleFullScreen();
void ApplyWindowStyle();
void ChangeFullScreenMode();
// Back to the desktop's own display mode after a full-screen run.
void display_restore_desktop();

// Saves the frame shown last as a PNG file.
void screenshot_png(const char* file_name);

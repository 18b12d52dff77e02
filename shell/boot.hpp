// The road from the process start to the game's main function and back, and the process globals it sets up.
#pragma once
#include <cstdint>

#include "platform/fs.hpp"
#include "platform/window.hpp"

// The product title and version line: the window's title, its class name and the single-instance lock's name.
extern const char kGameTitle[];

// The game folder (CP932), without a trailing backslash.
extern char game_dir[plat::kPathLimit];
// The program file's folder, or empty when the folder came from the key store.
extern char module_dir[plat::kPathLimit];
extern int32_t desktop_bpp, desktop_width, desktop_height;
extern plat::Window* main_window;
extern plat::Window* game_window;
extern void* main_menu;
extern void* app_instance;
// The start-up dialog's answer: 1 start, 0 cancelled.
extern int32_t kidou_result;
// The single-instance lock, -1 while none is held.
extern int instance_mutex;

// Screen geometry: the client size, the logical screen and the black bars around the picture.
extern int32_t disp_width, disp_height;
extern int32_t virtual_width, virtual_height;
extern int32_t bar_height, bar_width;

// Both return the process's exit code: 0, or 1 when a box ended the start.
int WinMain(void* instance, void* prev_instance, const char* command_line, int show);
int Boot(void* instance);
bool game_user_init();
bool InitEngine();
bool RegisterWindowClass();
bool CreateMainWindow();
void SetScreenMetrics(bool windowed);

// The key-store value GAMEPATH under the key path. Reading leaves the output empty when the value is missing.
void reg_gamepath_write(const char* key_path, const char* folder);
void reg_gamepath_read(const char* key_path, char* out); // out holds plat::kPathLimit bytes
extern const char kGamePathKey[];

// Access lists do not exist here: both report success without changing anything.
int AclTestFile();
bool AclLookupAccount(void** sid);

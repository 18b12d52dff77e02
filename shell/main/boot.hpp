// The road from the process start to the game's main function and back, and the process globals it sets up.
#pragma once
#include <cstdint>

// The globals the boot sets up live in the common layer, where every layer reads them.
#include "shell/common/game_path.hpp"
#include "shell/common/screen.hpp"

// The product title and version line: the window's title, its class name and the single-instance lock's name.
extern const char kGameTitle[];

extern void* app_instance;
// The single-instance lock, -1 while none is held.
extern int instance_mutex;

// Both return the process's exit code: 0, or 1 when a box ended the start.
int WinMain(void* instance, void* prev_instance, const char* command_line, int show);
int Boot(void* instance);
bool game_user_init();
bool InitEngine();
bool RegisterWindowClass();
bool CreateMainWindow();
// Closes the main window if the game ended without a close request.
void CloseMainWindow();

// Access lists do not exist here: both report success without changing anything.
int AclTestFile();
bool AclLookupAccount(void** sid);

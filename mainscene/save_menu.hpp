// The save menu of the camp menu ("冒険の書"): auto-save on or off, saving over the current book, saving into
// another book (made the auto-save book or not), or going back to the last save by reloading it.
#pragma once
#include <cstdint>

enum SaveMenuResult : int32_t { kSaveMenuRunning = 0, kSaveMenuFinished = 1, kSaveMenuReload = 10 };

extern int32_t save_menu_state;
extern int32_t save_menu_result;

void save_menu_open();
void save_menu_build();
void save_menu_update();
// The result: non-zero ends the sub-screen.
int32_t save_menu_done();
void save_menu_close();

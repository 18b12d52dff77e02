// The battle scene's one sub-window (a menu window; null while closed), and the opening of its courage window.
#pragma once

struct WAKU_WINDOW;

extern WAKU_WINDOW* btl_subwin;

bool btl_subwin_open();
void btl_subwin_destroy();
void btl_subwin_close();
// Opens the courage window of the battle overlay (the battle scene's yuki_win_open).
void btl_courage_win_open();

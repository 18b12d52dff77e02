// The battle scene's one sub-window (a menu window; null while closed).
#pragma once

struct WAKU_WINDOW;

extern WAKU_WINDOW* btl_subwin;

bool btl_subwin_open();
void btl_subwin_destroy();
void btl_subwin_close();

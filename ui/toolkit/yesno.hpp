// The shared yes/no window and the small text pop-up: ready-made menu windows, at most one of each open. The
// caller keeps its own state machine: it opens the window, reads this frame's answer (yesno_answer, or the group's
// current item when a confirm key is pressed: first caller value 0 "はい", 1 "いいえ"), and closes the window.
#pragma once

struct WAKU_WINDOW;

extern WAKU_WINDOW* yesno_window;
extern WAKU_WINDOW* popup_window;

void yesno_open(const char* message);
void yesno_open_chr(const char* message, const char* second_line);
// A question of two parts: on one line as `yesno_open` while that fits the screen, else broken between the parts
// as `yesno_open_chr`.
void yesno_open_split(const char* first, const char* second);
void yesno_open_fixed();
void yesno_close();
// This frame's answer: a confirm on "はい" gives 1, on "いいえ" or a cancel 0; -1 while none is given (a confirm
// with no item under the cursor gives none).
int yesno_answer();
void yesno_open_fwd(const char* message);
void yesno_close_fwd();

void popup_open(const char* text);
void popup_show(const char* text);
void popup_close();

// What the message-window files share among themselves.
#pragma once
#include <cstdint>

struct MES_WINDOW;
struct TEX_DATA;

// The start-up dialog's fast-text option is in force (it drops pauses and voices outside the gallery).
bool mes_fast_text();
// The values of the CG-window layout (classic 0) or of the classic layout (1) on the window.
void mes_apply_layout(MES_WINDOW* w, int32_t classic);
// Gives back the window's sprites and asks the window pool to release its text surface.
void mes_release_parts(MES_WINDOW* w);
// Places button i of the window as its state says (hovered, chosen, voice playing).
void mes_button_show(MES_WINDOW* w, int32_t i);
// Reveals everything laid, pauses included, until the page is complete.
void mes_reveal_all();
// The button sheet: 128-pixel columns by state, 32-pixel rows by button.
TEX_DATA* mes_button_tex();

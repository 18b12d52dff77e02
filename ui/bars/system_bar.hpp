// The system bar: a row of mode buttons under the command bar, each carrying the MAIN_MODE it requests
// (SYSBAR_ID). Which buttons it shows depends on the battle state; which are enabled on the current mode and the
// scene's rules. The screens read the pressed button from its window's hit group (first caller value: the id,
// second: the enable flag).
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

constexpr int32_t kSysbarIds = 68;

extern WAKU_WINDOW* sysbar_win;
// Enable flags by SYSBAR_ID: all 1 until a build sets the shown ones.
extern int32_t sysbar_enabled[kSysbarIds];

// Builds the bar for the current MAIN_MODE, its input off.
void sysbar_build();
void sysbar_close();
void sysbar_input_on();
void sysbar_input_off();
// The hover highlight over the current button; 1 when it shows.
int32_t sysbar_cursor();
// A click on one of the bar's buttons while its input is off (the screen behind cannot take it now) is answered
// with the error sound rather than silence; 1 when it was.
int32_t sysbar_refuse_click();

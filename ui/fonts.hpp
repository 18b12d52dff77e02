// The game's bitmap fonts and the message window, as the start and the end of the game use them.
#pragma once

void font_clear_all();
// Registers every font; writes the start-up marker "MSTART 13" itself.
void font_register_all();
void font_release_all();
void mes_window_free();

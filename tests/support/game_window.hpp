// The game's own window class and a small window of it on the headless video driver, for tests of the message pump
// and the window procedure: opened with the messages of its creation handled, closed with its queue emptied.
#pragma once

// False when the class or the window could not be made.
bool open_game_window(const char* title);
void close_game_window();

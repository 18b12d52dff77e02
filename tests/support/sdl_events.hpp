// Scripted window events, handed to the input layer as the window layer hands it every SDL event.
#pragma once
#include <SDL.h>

void push_key(SDL_Scancode sc, SDL_Keycode sym, bool down);
void push_button(int button, bool down, int x = 0, int y = 0);
void push_motion(int x, int y);

// Every event the window layer drains from SDL is handed to the input layer, which keeps the keyboard, mouse and
// controller state that the game reads. `sdl_event` points to an SDL_Event.
#pragma once

namespace plat {

void input_on_event(const void* sdl_event);

} // namespace plat

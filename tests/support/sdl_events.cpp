/*
 * Builds key, mouse button and motion events and passes each one straight to plat::input_on_event,
 * so none of them waits in SDL's event queue.
 */
#include "sdl_events.hpp"

#include "platform/input_events.hpp"

void push_key(SDL_Scancode sc, SDL_Keycode sym, bool down) {
    // Zeroed first, so fields not set here, such as the repeat count, read 0.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    plat::input_on_event(&e);
}

void push_button(int button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x;
    e.button.y = y;
    plat::input_on_event(&e);
}

void push_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    plat::input_on_event(&e);
}

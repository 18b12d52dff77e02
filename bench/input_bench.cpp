// The per-frame input work: reading the devices into the pad record and building the key words.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/input.hpp"
#include "platform/input_events.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/input/game_input.hpp"
#include "shell/input/key_words.hpp"

static void BM_InputFrame(benchmark::State& state) {
    plat::joy_refuse_start_for_test(true);
    GameInput::Initialize();
    key_map_init();
    engine_config.window_active = 1;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_Z;
    e.key.keysym.sym = SDLK_z;
    plat::input_on_event(&e);
    for (auto _ : state) {
        GameInput::UpdateKeyboard();
        GameInput::UpdatePads();
        key_update();
        benchmark::DoNotOptimize(key_rep);
    }
    GameInput::Release();
}
BENCHMARK(BM_InputFrame);

// A key event: the state tables are rebuilt for every press and release.
static void BM_KeyEvent(benchmark::State& state) {
    SDL_Event e{};
    e.key.keysym.scancode = SDL_SCANCODE_UP;
    e.key.keysym.sym = SDLK_UP;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        plat::input_on_event(&e);
    }
}
BENCHMARK(BM_KeyEvent);

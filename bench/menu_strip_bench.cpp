// The menu strip drawn over a frame, as the device does once per frame while the strip is attached.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/menu.hpp"
#include "platform/window.hpp"

namespace menu_strip_bench {

intptr_t proc(plat::Window* w, uint32_t m, uintptr_t wp, intptr_t lp) {
    return plat::default_window_proc(w, m, wp, lp);
}

void BM_MenuStripDraw(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment; it has to be chosen before SDL's
    // video starts.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!plat::window_class_register("bench", proc)) {
        state.SkipWithError("no video");
        return;
    }
    plat::WindowDesc d;
    d.client_width = 1280;
    d.client_height = 720;
    plat::Window* w = plat::window_create(d);
    constexpr plat::MenuItemDesc items[] = {{0x800D, "終了"},      {0x8009, "タイトルへ"},   {0x800B, "画面切り替え"},
                                            {0x800F, "設定"},      {0x8013, "画面取り込み"}, {0x8018, "環境情報"},
                                            {0x8011, "バージョン"}};
    // The count must match the length of items.
    plat::Menu* menu = plat::menu_load(items, 7);
    plat::window_set_menu(w, menu);
    SDL_Window* sdl = static_cast<SDL_Window*>(plat::window_native(w));
    // SDL reads these attributes when the context is created, so they have to be set before that
    // call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext gl = SDL_GL_CreateContext(sdl);
    if (!gl) {
        state.SkipWithError("no OpenGL");
        return;
    }
    SDL_GL_MakeCurrent(sdl, gl);
    for (auto _ : state) {
        plat::menu_strip_draw(w);
        // Waits for the driver to finish, so that an iteration counts the drawing and not just the
        // queueing of commands. Nothing is presented, which keeps buffer swaps out of the time.
        glFinish();
    }
    // Taken down in reverse: the context before the window it was created on, and the menu after
    // the window it is attached to.
    SDL_GL_DeleteContext(gl);
    plat::window_destroy(w);
    plat::menu_destroy(menu);
}
BENCHMARK(BM_MenuStripDraw)->Unit(benchmark::kMicrosecond);

} // namespace menu_strip_bench

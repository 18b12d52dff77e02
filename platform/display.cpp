/*
 * Lists the modes of the first display and moves a window between its normal state and the two
 * kinds of full screen. The window's screen field holds the current kind, and each successful
 * change passes through enter(), which stores it and then reports the moved client origin. With a
 * test monitor set, the same calls work from its list and leave SDL alone.
 */
#include "platform/display.hpp"

#include <SDL.h>

#include "platform/sys.hpp"
#include "platform/window_internal.hpp"

namespace plat {
namespace {

// A separate flag, so that an empty list can stand for a monitor without modes.
bool fake_monitor = false;
std::vector<DisplayMode> fake_modes;

int bits_of(Uint32 format) {
    int bits = static_cast<int>(SDL_BITSPERPIXEL(format));
    return bits == 24 ? 32 : bits; // padding, not fewer colours
}

bool video_up() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    AllProcessors wide;
    return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

DisplayChange enter(Window* w, ScreenKind kind) {
    w->screen = kind;
    detail::client_origin_changed(w);
    return DisplayChange::ok;
}

} // namespace

std::vector<DisplayMode> display_modes() {
    if (fake_monitor) return fake_modes;
    std::vector<DisplayMode> out;
    if (!video_up()) return out;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; i++) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) == 0) out.push_back({m.w, m.h, bits_of(m.format), m.refresh_rate});
    }
    return out;
}

DisplayChange window_fullscreen_mode(Window* w, const DisplayMode& mode) {
    if (!window_alive(w)) return DisplayChange::failed;
    if (fake_monitor) {
        for (const DisplayMode& m : fake_modes)
            if (m.width == mode.width && m.height == mode.height && m.bpp == mode.bpp)
                return enter(w, ScreenKind::mode);
        return DisplayChange::bad_mode;
    }
    // SDL may offer a larger mode than the one wanted, so the size is compared again: 800x600
    // answered with 1024x768 is a bad mode. The refresh rate may differ, and the colour depth is
    // not passed on.
    SDL_DisplayMode want{}, got{};
    want.w = mode.width;
    want.h = mode.height;
    want.refresh_rate = mode.refresh;
    if (!SDL_GetClosestDisplayMode(0, &want, &got) || got.w != mode.width || got.h != mode.height)
        return DisplayChange::bad_mode;
    if (SDL_SetWindowDisplayMode(w->sdl, &got) != 0) return DisplayChange::bad_mode;
    w->screen = ScreenKind::mode; // the strip no longer sits above the client area
    if (SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN) != 0) {
        w->screen = ScreenKind::window;
        return DisplayChange::failed;
    }
    return enter(w, ScreenKind::mode);
}

DisplayChange window_fullscreen_desktop(Window* w) {
    if (!window_alive(w)) return DisplayChange::failed;
    if (fake_monitor) return enter(w, ScreenKind::desktop);
    // Set before SDL changes the window, so that whatever reads the kind during the change already
    // sees full screen.
    w->screen = ScreenKind::desktop;
    if (SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        w->screen = ScreenKind::window;
        return DisplayChange::failed;
    }
    return enter(w, ScreenKind::desktop);
}

void window_leave_fullscreen(Window* w) {
    if (!window_alive(w) || w->screen == ScreenKind::window) return;
    if (!fake_monitor) SDL_SetWindowFullscreen(w->sdl, 0);
    enter(w, ScreenKind::window);
}

bool window_is_fullscreen(const Window* w) {
    return w && w->screen != ScreenKind::window;
}

// The list is copied, so the caller's may go away afterwards.
void display_test_modes(const std::vector<DisplayMode>* modes) {
    fake_monitor = modes != nullptr;
    fake_modes = modes ? *modes : std::vector<DisplayMode>{};
}

} // namespace plat

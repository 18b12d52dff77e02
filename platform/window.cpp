#include "platform/window.hpp"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/device_window.hpp"
#include "platform/input.hpp"
#include "platform/input_events.hpp"
#include "platform/menu.hpp"
#include "platform/sys.hpp"
#include "platform/text.hpp"
#include "platform/window_internal.hpp"

namespace plat {
namespace {

// The system's own queue holds at most this many messages; a flood (a spinning wheel) loses the newest.
constexpr size_t kQueueLimit = 512;

WindowProcFn class_proc = nullptr;
bool video_started = false;
std::vector<std::unique_ptr<Window>> windows; // kept for the whole run so that handles never dangle
std::deque<Msg> queue;
void (*test_hook)(int) = nullptr;
int test_cursor_x = -1, test_cursor_y = 0;
int pumps = 0;

Window* find_window(uint32_t id) {
    for (auto& w : windows)
        if (w->alive && w->id == id) return w.get();
    return nullptr;
}

Window* first_alive() {
    for (auto& w : windows)
        if (w->alive) return w.get();
    return nullptr;
}

void enqueue(Window* w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (queue.size() >= kQueueLimit) return;
    queue.push_back({w, message, wparam, lparam});
}

// A position as window messages carry it: x in the low 16 bits, y in the next 16.
intptr_t pack_xy(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y) & 0xFFFFu) << 16 | (static_cast<uint32_t>(x) & 0xFFFFu));
}

void translate_window_event(const SDL_WindowEvent& e) {
    Window* w = find_window(e.windowID);
    if (!w) return;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // The close box is a system command first; the default procedure turns it into kMsgClose.
        enqueue(w, kMsgSysCommand, kSysCmdClose, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        enqueue(w, kMsgSysCommand, kSysCmdMaximize, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        enqueue(w, kMsgActivateApp, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        enqueue(w, kMsgActivateApp, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        enqueue(w, kMsgMove, 0, pack_xy(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        enqueue(w, kMsgSysCommand, kSysCmdMinimize, 0);
        break;
    default:
        break;
    }
}

void translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: // the session or a signal asks the program to end: as the close box does
        if (Window* w = first_alive()) enqueue(w, kMsgSysCommand, kSysCmdClose, 0);
        break;
    case SDL_WINDOWEVENT:
        translate_window_event(e.window);
        break;
    case SDL_MOUSEWHEEL: {
        Window* w = find_window(e.wheel.windowID);
        if (!w || e.wheel.y == 0) break;
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        int delta = notches * 120;
        enqueue(w, kMsgMouseWheel, static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16, 0);
        break;
    }
    case SDL_MOUSEBUTTONDOWN: {
        Window* w = find_window(e.button.windowID);
        if (!w || e.button.clicks < 2 || e.button.clicks % 2 != 0) break;
        intptr_t pos = pack_xy(e.button.x, e.button.y - detail::strip_above_client(w));
        if (e.button.button == SDL_BUTTON_LEFT) enqueue(w, kMsgLButtonDblClk, 0, pos);
        if (e.button.button == SDL_BUTTON_RIGHT) enqueue(w, kMsgRButtonDblClk, 0, pos);
        if (e.button.button == SDL_BUTTON_MIDDLE) enqueue(w, kMsgMButtonDblClk, 0, pos);
        break;
    }
    case SDL_KEYDOWN: {
        // The keys that type a control character do so as characters too, as the system's key translation does.
        Window* w = find_window(e.key.windowID);
        if (!w) break;
        SDL_Keycode k = e.key.keysym.sym;
        uintptr_t c = k == SDLK_RETURN || k == SDLK_KP_ENTER ? 13
                      : k == SDLK_BACKSPACE                  ? 8
                      : k == SDLK_TAB                        ? 9
                      : k == SDLK_ESCAPE                     ? 27
                                                             : 0;
        if (c) enqueue(w, kMsgChar, c, 0);
        break;
    }
    case SDL_TEXTINPUT: {
        Window* w = find_window(e.text.windowID);
        if (!w) w = first_alive();
        if (!w) break;
        std::string bytes = utf8_to_cp932(e.text.text);
        for (unsigned char c : bytes) enqueue(w, kMsgChar, c, 0);
        break;
    }
    default:
        break;
    }
}

void drain_events() {
    if (test_hook) test_hook(++pumps);
    if (!video_started) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_MOUSEBUTTONDOWN && detail::menu_take_press(find_window(e.button.windowID), e)) continue;
        input_on_event(&e);
        translate(e);
    }
}

} // namespace

namespace detail {

void enqueue(Window* w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    plat::enqueue(w, message, wparam, lparam);
}

Window* find_window(uint32_t id) {
    return plat::find_window(id);
}

int strip_above_client(const Window* w) {
    return w && w->menu && w->screen == ScreenKind::window ? kMenuStripHeight : 0;
}

// In a window the strip takes room above the client area, whose size stays what the program asked for.
void client_origin_changed(Window* w) {
    if (!w || !w->alive) return;
    int strip = strip_above_client(w);
    if (w->screen == ScreenKind::window) SDL_SetWindowSize(w->sdl, w->client_w, w->client_h + strip);
    input_set_client_origin(0, strip);
}

} // namespace detail

bool window_class_register(const char*, WindowProcFn proc) {
    if (!video_started) {
        AllProcessors wide; // the video system's and the driver's threads are not the caller's
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        // The graphics library stays loaded for the whole run: closing and reopening windows (and the device)
        // then never reloads the driver.
        SDL_GL_LoadLibrary(nullptr);
        video_started = true;
    }
    class_proc = proc;
    return true;
}

// The video system itself runs until the process ends.
void window_class_unregister() {
    class_proc = nullptr;
    queue.clear();
}

Window* window_create(const WindowDesc& d) {
    if (!video_started || !class_proc) return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (d.fullscreen) flags |= SDL_WINDOW_BORDERLESS;
    AllProcessors wide;
    gpu::window_framebuffer_attributes();
    SDL_Window* sdl = SDL_CreateWindow(cp932_to_utf8(d.title ? d.title : "").c_str(), d.x, d.y, d.client_width,
                                       d.client_height, flags);
    if (!sdl) return nullptr;
    windows.push_back(std::make_unique<Window>());
    Window* w = windows.back().get();
    w->sdl = sdl;
    w->id = SDL_GetWindowID(sdl);
    w->alive = true;
    w->client_w = d.client_width;
    w->client_h = d.client_height;
    input_set_client_origin(0, 0);
    class_proc(w, kMsgCreate, 0, 0);
    if (d.hidden_cursor) cursor_show(false);
    // Showing the window makes it the active application, as the user's desktop would; this is told at once,
    // before any focus event the window system may or may not send.
    class_proc(w, kMsgActivateApp, 1, 0);
    return w;
}

void window_destroy(Window* w) {
    if (!w || !w->alive || w->destroying) return;
    w->destroying = true;
    if (class_proc) class_proc(w, kMsgDestroy, 0, 0);
    if (w->menu) window_set_menu(w, nullptr);
    gpu::window_closing(w->sdl);
    SDL_DestroyWindow(w->sdl);
    w->sdl = nullptr;
    w->alive = false;
    for (auto it = queue.begin(); it != queue.end();) // nothing reaches a closed window
        it = it->window == w ? queue.erase(it) : it + 1;
    // Nor is it held down any more: a key or button still down as the window went never reports its release, and
    // would read as held in the next window, as after a lost focus.
    input_reset();
}

bool window_alive(const Window* w) {
    return w && w->alive;
}

void* window_native(const Window* w) {
    return w && w->alive ? w->sdl : nullptr;
}

void window_set_title(Window* w, const char* title) {
    if (window_alive(w)) SDL_SetWindowTitle(w->sdl, cp932_to_utf8(title ? title : "").c_str());
}

void window_set_icon(Window* w, const uint32_t* argb, int width, int height) {
    if (!window_alive(w) || !argb || width <= 0 || height <= 0) return;
    w->icon.assign(argb, argb + static_cast<size_t>(width) * height);
    w->icon_w = width;
    w->icon_h = height;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(w->icon.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(w->sdl, surface);
    SDL_FreeSurface(surface);
}

void window_set_rect(Window* w, int x, int y, int cw, int ch) {
    if (!window_alive(w)) return;
    w->client_w = cw;
    w->client_h = ch;
    SDL_SetWindowSize(w->sdl, cw, ch + detail::strip_above_client(w));
    SDL_SetWindowPosition(w->sdl, x, y);
}

void window_client_size(const Window* w, int* width, int* height) {
    int cw = 0, ch = 0;
    if (window_alive(w)) SDL_GetWindowSize(w->sdl, &cw, &ch);
    ch -= detail::strip_above_client(w);
    if (width) *width = cw;
    if (height) *height = ch;
}

void cursor_show(bool show) {
    if (video_started) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void cursor_client_pos(int* x, int* y) {
    int cx = 0, cy = 0;
    if (test_cursor_x >= 0) {
        *x = test_cursor_x;
        *y = test_cursor_y;
        return;
    }
    if (video_started) {
        SDL_Window* focus = SDL_GetMouseFocus();
        SDL_GetMouseState(&cx, &cy);
        if (focus) cy -= detail::strip_above_client(detail::find_window(SDL_GetWindowID(focus)));
    }
    *x = cx;
    *y = cy;
}

FrameMetrics window_frame_metrics() {
    return FrameMetrics{0, 0, 0, 0, 0, 0, 0, kMenuStripHeight};
}

// The video system started here stays up for the windows that follow: a second start would connect to the display
// and load its libraries anew, which costs the start more than the question itself. A run that never opens a
// window gives it back as the program ends, so that no driver thread outlives the program's own.
bool desktop_mode(int* width, int* height, int* bpp) {
    static bool held = false;
    if (!held) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        held = true;
        std::atexit([] { SDL_QuitSubSystem(SDL_INIT_VIDEO); });
    }
    SDL_DisplayMode mode{};
    bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (ok) {
        *width = mode.w;
        *height = mode.h;
        int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        *bpp = bits == 24 ? 32 : bits; // a 24-bit desktop is a 32-bit one with padding
    }
    return ok;
}

bool peek_message(Msg* out) {
    drain_events();
    if (queue.empty()) return false;
    *out = queue.front();
    queue.pop_front();
    return true;
}

intptr_t dispatch_message(const Msg& m) {
    if (!class_proc || !window_alive(m.window)) return 0;
    return class_proc(m.window, m.message, m.wparam, m.lparam);
}

intptr_t send_message(Window* w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return dispatch_message({w, message, wparam, lparam});
}

bool post_message(Window* w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (!window_alive(w) || queue.size() >= kQueueLimit) return false;
    queue.push_back({w, message, wparam, lparam});
    return true;
}

void post_quit_message(int code) {
    // The quit message is never lost to a full queue: the program must be able to end.
    queue.push_back({nullptr, kMsgQuit, static_cast<uintptr_t>(code), 0});
}

intptr_t default_window_proc(Window* w, uint32_t message, uintptr_t wparam, intptr_t) {
    if (message == kMsgSysCommand && wparam == kSysCmdClose) send_message(w, kMsgClose, 0, 0);
    if (message == kMsgClose) window_destroy(w);
    return 0;
}

void window_test_hook(void (*hook)(int)) {
    test_hook = hook;
    pumps = 0;
}

// A window event put into the window system's queue, as the window system itself would send it.
static void push_window_event(Window* w, uint8_t event) {
    if (!window_alive(w)) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = w->id;
    SDL_PushEvent(&e);
}

void window_request_close(Window* w) {
    push_window_event(w, SDL_WINDOWEVENT_CLOSE);
}

} // namespace plat

#include "platform/window_test.hpp"

namespace plat {

void window_test_push_text(Window* w, const char* utf8) {
    if (!window_alive(w)) return;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = w->id;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
}

void window_test_push_wheel(Window* w, int notches, bool flipped) {
    if (!window_alive(w)) return;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = w->id;
    e.wheel.y = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void window_test_push_click(Window* w, int button, int clicks) {
    if (!window_alive(w)) return;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = w->id;
    e.button.button = static_cast<Uint8>(button);
    e.button.clicks = static_cast<Uint8>(clicks);
    SDL_PushEvent(&e);
}

void window_test_push_enter(Window* w) {
    if (!window_alive(w)) return;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = w->id;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

void window_test_cursor(int x, int y) {
    test_cursor_x = x;
    test_cursor_y = y;
}

bool window_test_push_key(Window* w, const char* name, bool down) {
    SDL_Scancode sc = SDL_GetScancodeFromName(name);
    if (sc == SDL_SCANCODE_UNKNOWN) return false;
    if (!window_alive(w)) return true;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = w->id;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
    return true;
}

void window_test_push_motion(Window* w, int x, int y) {
    window_test_cursor(x, y);
    if (!window_alive(w)) return;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = w->id;
    e.motion.x = x;
    e.motion.y = y + detail::strip_above_client(w); // events count from the window's top, above the strip
    SDL_PushEvent(&e);
}

void window_test_push_button(Window* w, int button, bool down) {
    if (!window_alive(w)) return;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = w->id;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = test_cursor_x < 0 ? 0 : test_cursor_x;
    e.button.y = (test_cursor_x < 0 ? 0 : test_cursor_y) + detail::strip_above_client(w);
    SDL_PushEvent(&e);
}

void window_test_push_focus(Window* w, bool gained) {
    push_window_event(w, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

std::string window_test_title(const Window* w) {
    return window_alive(w) ? SDL_GetWindowTitle(w->sdl) : "";
}

std::vector<uint32_t> window_test_icon(const Window* w, int* width, int* height) {
    *width = w ? w->icon_w : 0;
    *height = w ? w->icon_h : 0;
    return w ? w->icon : std::vector<uint32_t>();
}

void window_test_push_maximize(Window* w) {
    push_window_event(w, SDL_WINDOWEVENT_MAXIMIZED);
}

} // namespace plat

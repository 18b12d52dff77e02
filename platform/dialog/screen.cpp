#include "platform/dialog/screen.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <imgui.h>
#include <string>
#include <strings.h>

#include "platform/dialog/draw.hpp"
#include "platform/sys.hpp"
#include "platform/text.hpp"

namespace plat::dlg {
namespace {

bool headless_driver(const char* name) {
    return name && (strcasecmp(name, "offscreen") == 0 || strcasecmp(name, "dummy") == 0);
}

// One dialog's window with its own OpenGL context and ImGui context; whatever was current before is restored when
// it closes, so a dialog can open over another dialog or over the game.
class Window {
public:
    ~Window() { close(); }

    bool open(const Dialog& d, bool hidden) {
        prev_win_ = SDL_GL_GetCurrentWindow();
        prev_gl_ = SDL_GL_GetCurrentContext();
        AllProcessors wide; // the driver's threads for the dialog's context are not the caller's
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "dialogs: no video: %s\n", SDL_GetError());
            return false;
        }
        // SDL unloads the OpenGL driver with the last OpenGL window; held once here, it stays loaded, so the next
        // dialog opens faster and the driver's memory is not orphaned.
        static bool gl_loaded = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)gl_loaded;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        int w = static_cast<int>(d.w * kUnitPixels), h = static_cast<int>(d.h * kUnitPixels);
        Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
        shown_caption_ = d.caption;
        win_ = SDL_CreateWindow(cp932_to_utf8(d.caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                w > 0 ? w : 320, h > 0 ? h : 200, flags);
        if (!win_) {
            std::fprintf(stderr, "dialogs: no window: %s\n", SDL_GetError());
            return false;
        }
        gl_ = SDL_GL_CreateContext(win_);
        if (!gl_ || SDL_GL_MakeCurrent(win_, gl_) != 0) {
            std::fprintf(stderr, "dialogs: no OpenGL context: %s\n", SDL_GetError());
            return false;
        }
        SDL_GL_SetSwapInterval(1);
        prev_ctx_ = ImGui::GetCurrentContext();
        ctx_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(ctx_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        ImGui::StyleColorsLight();
        ImGuiStyle& style = ImGui::GetStyle();
        style.WindowRounding = 0;
        style.WindowBorderSize = 0;
        style.FrameBorderSize = 1;
        style.WindowPadding = ImVec2(0, 0);
        style.FramePadding = ImVec2(2, 3);
        add_dialog_font(io.Fonts, d, kFontPixels);
        if (!ImGui_ImplSDL2_InitForOpenGL(win_, gl_)) return false;
        sdl_backend_ = true;
        if (!ImGui_ImplOpenGL3_Init("#version 150")) return false;
        gl_backend_ = true;
        return true;
    }

    void close() {
        if (ctx_) {
            // The dialog's objects go in its own context: the game's holds other objects of the same names.
            if (gl_) SDL_GL_MakeCurrent(win_, gl_);
            ImGui::SetCurrentContext(ctx_);
            if (gl_backend_) ImGui_ImplOpenGL3_Shutdown();
            if (sdl_backend_) ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext(ctx_);
            ImGui::SetCurrentContext(prev_ctx_);
            ctx_ = nullptr;
        }
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (win_) SDL_DestroyWindow(win_);
        gl_ = nullptr;
        win_ = nullptr;
        if (prev_win_ && prev_gl_) SDL_GL_MakeCurrent(prev_win_, prev_gl_);
        prev_win_ = nullptr;
        // The video subsystem stays up once started: the next dialog opens faster, and the OpenGL drivers are
        // not unloaded under the memory they still hold.
    }

    Uint32 id() const { return SDL_GetWindowID(win_); }
    bool quit_requested() const { return quit_; }

    // Events of other windows are left alone; ours go to ImGui (but Tab, which the dialog's own focus takes), close
    // is Cancel, and the dialog keys go to the dialog. A request to end the program is Cancel too, and is kept for
    // the program's own loop.
    void event(const SDL_Event& e, Modal& m) {
        Uint32 wid = 0;
        switch (e.type) {
        case SDL_WINDOWEVENT:
            wid = e.window.windowID;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            wid = e.key.windowID;
            break;
        case SDL_TEXTINPUT:
            wid = e.text.windowID;
            break;
        case SDL_MOUSEMOTION:
            wid = e.motion.windowID;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            wid = e.button.windowID;
            break;
        case SDL_MOUSEWHEEL:
            wid = e.wheel.windowID;
            break;
        default:
            break;
        }
        if (e.type == SDL_QUIT) {
            // Closed whatever the handler makes of Cancel: the program is to end (a session ending, a signal).
            m.command(kIdCancel);
            m.end(kIdCancel);
            quit_ = true;
            return;
        }
        if (wid != 0 && wid != id()) return;
        bool is_key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
        if (!is_key || e.key.keysym.sym != SDLK_TAB) ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) m.command(kIdCancel);
        if (e.type == SDL_KEYDOWN) key(e.key, m);
    }

    void frame(Modal& m, bool swap) {
        if (m.dialog().caption != shown_caption_) {
            shown_caption_ = m.dialog().caption; // handlers set the caption as the dialog opens
            SDL_SetWindowTitle(win_, cp932_to_utf8(shown_caption_).c_str());
        }
        // A handler may have drawn or read through the game's device (the screen capture does), which leaves the
        // device's context current: the dialog draws with its own.
        SDL_GL_MakeCurrent(win_, gl_);
        ImGui::SetCurrentContext(ctx_);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##dialog", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus);
        draw_controls(m, kUnitPixels);
        ImGui::End();
        ImGui::Render();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(win_, &w, &h);
        glViewport(0, 0, w, h);
        ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        glClearColor(bg.x, bg.y, bg.z, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (swap) SDL_GL_SwapWindow(win_);
    }

    void read(Capture* out) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(win_, &w, &h);
        out->w = w;
        out->h = h;
        out->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        std::vector<uint8_t> rows(out->rgba.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        size_t stride = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; y++) std::memcpy(&out->rgba[y * stride], &rows[(h - 1 - y) * stride], stride);
    }

private:
    // Tab and the arrows repeat while held; a held Return, Space or Esc acts once.
    static void key(const SDL_KeyboardEvent& e, Modal& m) {
        const bool shift = (e.keysym.mod & KMOD_SHIFT) != 0;
        switch (e.keysym.sym) {
        case SDLK_TAB:
            return m.key(shift ? Key::back_tab : Key::tab);
        case SDLK_UP:
            return m.key(Key::up);
        case SDLK_DOWN:
            return m.key(Key::down);
        case SDLK_LEFT:
            return m.key(Key::left);
        case SDLK_RIGHT:
            return m.key(Key::right);
        default:
            break;
        }
        if (e.repeat) return;
        switch (e.keysym.sym) {
        case SDLK_SPACE:
            return m.key(Key::space);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return m.key(Key::enter);
        case SDLK_ESCAPE:
            return m.key(Key::escape);
        default:
            break;
        }
    }

    SDL_Window* win_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    SDL_Window* prev_win_ = nullptr;
    SDL_GLContext prev_gl_ = nullptr;
    ImGuiContext* ctx_ = nullptr;
    ImGuiContext* prev_ctx_ = nullptr;
    bool sdl_backend_ = false, gl_backend_ = false;
    std::string shown_caption_;
    bool quit_ = false;
};

bool run_window(Dialog& d, Handler* h, int* result) {
    return screen_available() && run_on_window(d, h, result);
}

class ScreenDialogs final : public Provider {
public:
    int run(Dialog& d, Handler* h) override {
        int result = kIdCancel;
        if (!run_window(d, h, &result))
            std::fprintf(stderr, "[dialog %s] no screen: Cancel\n", d.name.empty() ? "?" : d.name.c_str());
        return result;
    }
};

class ScreenBoxes final : public BoxProvider {
public:
    BoxResult show(const char* caption, const char* text, BoxIcon icon) override {
        Dialog d = box_dialog(caption, text, icon);
        int result = kIdCancel;
        if (run_window(d, nullptr, &result)) return BoxResult::ok; // an OK-only box answers OK however it closes
        std::fprintf(stderr, "[%s] %s\n", cp932_to_utf8(caption ? caption : "").c_str(),
                     cp932_to_utf8(text ? text : "").c_str());
        return BoxResult::not_shown;
    }
};

} // namespace

bool run_on_window(Dialog& d, Handler* h, int* result) {
    Window w;
    if (!w.open(d, false)) return false;
    Modal m(d, h);
    m.open();
    Uint32 next_tick = SDL_GetTicks() + m.timer_ms();
    int timer = m.timer_ms();
    while (!m.ended()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 16)) {
            do {
                w.event(e, m);
            } while (!m.ended() && SDL_PollEvent(&e));
        }
        if (m.timer_ms() != timer) {
            timer = m.timer_ms();
            next_tick = SDL_GetTicks() + timer;
        }
        if (!m.ended() && timer > 0 && SDL_TICKS_PASSED(SDL_GetTicks(), next_tick)) {
            next_tick = SDL_GetTicks() + timer;
            m.tick();
        }
        if (!m.ended()) w.frame(m, true);
    }
    *result = m.result();
    if (w.quit_requested()) {
        // Queued again only now: the dialog's own loop would have taken it once more.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return true;
}

bool screen_available() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && headless_driver(SDL_GetCurrentVideoDriver())) return false;
    if (headless_driver(std::getenv("SDL_VIDEODRIVER"))) return false;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

Provider& screen_dialogs() {
    static ScreenDialogs p;
    return p;
}

BoxProvider& screen_boxes() {
    static ScreenBoxes p;
    return p;
}

bool capture(Dialog& d, Handler* h, Capture* out, int frames) {
    Window w;
    if (!w.open(d, true)) return false;
    Modal m(d, h);
    m.open();
    for (int i = 1; i < frames; i++) w.frame(m, true);
    w.frame(m, false);
    w.read(out);
    return true;
}

} // namespace plat::dlg

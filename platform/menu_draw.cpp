// The strip drawn with Dear ImGui into whatever OpenGL context is current on the window (the device's), with an
// ImGui context of its own so that it never disturbs a dialog's. What was drawn is kept in a texture and copied
// into the next frames while nothing it shows changes: the strip is drawn over every frame, and drawing it anew each
// time costs a software renderer more than the whole of an idle frame.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog/dialog.hpp"
#include "platform/dialog/draw.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/menu.hpp"
#include "platform/menu_test.hpp"
#include "platform/text.hpp"
#include "platform/window_internal.hpp"

namespace plat {
namespace {

struct StripRenderer {
    ImGuiContext* ctx = nullptr;
    SDL_GLContext gl = nullptr;
    std::vector<std::pair<std::string, bool>> fonts_for; // the labels the font atlas was built for

    void drop() {
        if (!ctx) return;
        ImGuiContext* prev = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(ctx);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(ctx);
        ImGui::SetCurrentContext(prev == ctx ? nullptr : prev);
        ctx = nullptr;
    }

    bool ready(SDL_GLContext current, const std::vector<std::pair<std::string, bool>>& labels) {
        auto same_texts = [&] {
            if (fonts_for.size() != labels.size()) return false;
            for (size_t i = 0; i < labels.size(); i++)
                if (fonts_for[i].first != labels[i].first) return false;
            return true;
        };
        if (ctx && gl == current && same_texts()) return true; // the atlas holds the labels' glyphs alone
        drop();
        ImGuiContext* prev = ImGui::GetCurrentContext();
        ctx = ImGui::CreateContext();
        ImGui::SetCurrentContext(ctx);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        dlg::Dialog names; // the font takes the glyphs of every label
        for (const auto& l : labels) names.controls.push_back(dlg::ctl(dlg::Ctl::text, 0, 0, 0, 0, 0, l.first));
        dlg::add_dialog_font(io.Fonts, names, dlg::kFontPixels, true);
        bool ok = ImGui_ImplOpenGL3_Init("#version 150");
        ImGui::SetCurrentContext(prev);
        if (!ok) {
            ImGui::DestroyContext(ctx);
            ctx = nullptr;
            return false;
        }
        gl = current;
        fonts_for = labels;
        return true;
    }
};

StripRenderer renderer;

// The strip as last drawn, in the context it was drawn in, with what it showed.
struct StripCopy {
    SDL_GLContext gl = nullptr;
    GLuint tex = 0, fbo = 0;
    int width = 0, height = 0;
    std::string shows;
    uint32_t drawn = 0; // strips drawn whole, for the tests

    // Whether the kept objects are still this context's own: a context made after another was destroyed may have
    // its address, and its objects the same names.
    bool ours(SDL_GLContext current) const {
        if (gl != current || !tex || !glIsFramebuffer(fbo) || !glIsTexture(tex)) return false;
        GLint name = 0, w = 0, h = 0;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glBindTexture(GL_TEXTURE_2D, 0);
        return static_cast<GLuint>(name) == tex && w == width && h == height;
    }

    // Copies the kept strip into the top of the window's framebuffer; false when it does not show `now`.
    bool put(SDL_GLContext current, const std::string& now, int dw, int dh) {
        if (shows != now || !ours(current)) return false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, width, height, 0, dh - height, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return true;
    }

    // Keeps the top of the window's framebuffer as the strip that shows `now`.
    void keep(SDL_GLContext current, const std::string& now, int dw, int dh) {
        if (!ours(current)) tex = fbo = 0; // they went with their context
        const int h = std::min(kMenuStripHeight, dh);
        if (!tex || width != dw || height != h) {
            if (!tex) glGenTextures(1, &tex);
            if (!fbo) glGenFramebuffers(1, &fbo);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            // Unsized, in the order the window keeps its pixels: the copies are plain row copies.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, dw, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        }
        gl = current;
        width = dw;
        height = h;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, dh - h, dw, dh, 0, 0, dw, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        shows = complete ? now : std::string();
    }
};

StripCopy copy;

// What the strip shows: the window's width, the items' texts, places and states, and the pressed one.
std::string what_it_shows(Menu* menu, const std::vector<std::pair<std::string, bool>>& labels, int dw) {
    std::string text = std::to_string(dw) + " " + std::to_string(menu_pressed_item(menu));
    for (size_t i = 0; i < labels.size(); i++) {
        int x = 0, width = 0;
        menu_item_span(menu, i, &x, &width);
        text +=
            "|" + std::to_string(x) + "," + std::to_string(width) + (labels[i].second ? "+" : "-") + labels[i].first;
    }
    return text;
}

} // namespace

namespace detail {

void menu_strip_context_closing(void* gl) {
    if (renderer.ctx && renderer.gl == gl) renderer.drop();
    if (copy.gl == gl) {
        if (copy.fbo) glDeleteFramebuffers(1, &copy.fbo);
        if (copy.tex) glDeleteTextures(1, &copy.tex);
        copy.tex = copy.fbo = 0;
        copy.gl = nullptr;
        copy.shows.clear();
    }
}

} // namespace detail

uint32_t menu_strip_drawn_whole() {
    return copy.drawn;
}

void menu_strip_draw(Window* w) {
    if (!w || !w->alive || !w->menu) return;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) return;
    auto labels = detail::menu_labels(w->menu);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(w->sdl, &dw, &dh);
    const std::string shows = what_it_shows(w->menu, labels, dw);
    if (copy.put(current, shows, dw, dh)) return;
    if (!renderer.ready(current, labels)) return;
    ImGuiContext* prev = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(renderer.ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(dw), static_cast<float>(dh));
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float strip_h = static_cast<float>(kMenuStripHeight);
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(dw), strip_h), IM_COL32(240, 240, 240, 255));
    dl->AddLine(ImVec2(0, strip_h - 1), ImVec2(static_cast<float>(dw), strip_h - 1), IM_COL32(160, 160, 160, 255));
    int pressed = menu_pressed_item(w->menu);
    for (size_t i = 0; i < labels.size(); i++) {
        int x = 0, width = 0;
        menu_item_span(w->menu, i, &x, &width);
        ImVec2 p0(static_cast<float>(x), 0), p1(static_cast<float>(x + width), strip_h - 1);
        if (static_cast<int>(i) == pressed && labels[i].second) dl->AddRectFilled(p0, p1, IM_COL32(0, 120, 215, 255));
        ImU32 colour = !labels[i].second                ? IM_COL32(150, 150, 150, 255)
                       : static_cast<int>(i) == pressed ? IM_COL32(255, 255, 255, 255)
                                                        : IM_COL32(0, 0, 0, 255);
        dl->AddText(ImVec2(p0.x + 8, (strip_h - dlg::kFontPixels) / 2), colour, cp932_to_utf8(labels[i].first).c_str());
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(prev);
    copy.drawn++;
    copy.keep(current, shows, dw, dh);
}

} // namespace plat

// The strip drawn with Dear ImGui into whatever OpenGL context is current on the window (the device's), with an
// ImGui context of its own so that it never disturbs a dialog's.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "platform/dialog/dialog.hpp"
#include "platform/dialog/draw.hpp"
#include "platform/dialog/screen.hpp"
#include "platform/menu.hpp"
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

} // namespace

void menu_strip_draw(Window* w) {
    if (!w || !w->alive || !w->menu) return;
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current) return;
    auto labels = detail::menu_labels(w->menu);
    if (!renderer.ready(current, labels)) return;
    ImGuiContext* prev = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(renderer.ctx);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(w->sdl, &dw, &dh);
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
}

} // namespace plat

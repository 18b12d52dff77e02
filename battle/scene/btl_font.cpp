#include "battle/scene/btl_font.hpp"

#include <initializer_list>

#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/font.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"

CFont* btl_font_15 = nullptr;
CFont* btl_font_20 = nullptr;

namespace {

constexpr const char* kFace = "ＭＳ ゴシック";
// Alpha 255, red 72, green 24, blue 18.
constexpr uint32_t kTextColour = 0xFF481812u;
// Drawn four times, a pixel apart, for its weight.
constexpr int32_t kBoldSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
uint32_t made_with = 0; // the font manager the fonts came from

// Fonts made with a manager that has since been deleted went with it.
void forget_gone() {
    if (made_with == font_mgr_made && font_mgr) return;
    btl_font_15 = btl_font_20 = nullptr;
}

} // namespace

void btl_font_create() {
    forget_gone();
    if (!font_mgr) return;
    CSectionLock guard(font_lock);
    made_with = font_mgr_made;
    // A start that comes again before the end keeps the fonts it has rather than losing them.
    if (!btl_font_15) btl_font_15 = font_mgr->Create(kFace, 15, 0, 0);
    if (!btl_font_20) btl_font_20 = font_mgr->Create(kFace, 20, 0, 0);
}

void btl_font_release() {
    forget_gone();
    CSectionLock guard(font_lock);
    for (CFont** font : {&btl_font_15, &btl_font_20}) {
        if (*font) (*font)->Release();
        *font = nullptr;
    }
}

void btl_text_draw(WIN_DATA* win, int32_t x, int32_t y, const char* text) {
    forget_gone();
    if (!win || !win->target || !win->target->texture || !text || !btl_font_20 || !font_mgr) return;
    CSectionLock guard(font_lock);
    btl_font_20->SetTarget(win->target->texture);
    // Each draw puts its pixels into the window's picture at once, so the next one reads them back.
    font_mgr->PushFont(btl_font_20, 1);
    for (const auto& step : kBoldSteps) font_mgr->DrawText(x + step[0], y + step[1], kTextColour, text);
    font_mgr->PopFont();
    btl_font_20->SetTarget(nullptr);
}

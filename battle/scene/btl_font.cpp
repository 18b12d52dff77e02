#include "battle/scene/btl_font.hpp"

#include <initializer_list>

#include "battle/scene/btl_scene_services.hpp"
#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/font.hpp"

CFont* btl_font_15 = nullptr;
CFont* btl_font_20 = nullptr;

namespace {

constexpr const char* kFace = "ＭＳ ゴシック";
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

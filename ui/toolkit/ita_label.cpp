// The pop-up label of the equipment page's drags: a green plate with the held item's or skill's name.
#include "ui/toolkit/ita_label.hpp"

#include "data/item.hpp"
#include "data/skill.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/equ_win.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"

// Shows a name plate made of an off-screen window and a sprite that displays it. Opening replaces
// the earlier label and creates both, the sprite hidden; ita_update then places and shows the
// sprite and asks the window to redraw, with ita_draw as its draw callback. Both sides share the
// single ita record, so ita_draw paints whatever that record holds at the time.
ITA_LABEL ita;

namespace {

constexpr int32_t kWinW = 256, kWinH = 32;
constexpr int32_t kShownW = 200;
constexpr int32_t kPlateW = 160, kPlateForgeW = 146, kPlateH = 20;
constexpr int32_t kPriority = 54;
constexpr int32_t kFontSize = 16;
constexpr uint8_t kReleaseFrames = 2;

void open(int32_t kind, const char* name, uint32_t item, int32_t action) {
    ita_close();
    ita.win = win_create(kWinW, kWinH, name);
    if (ita.win) ita.win->draw_proc = ita_draw;
    // 80 and 10 are half the 160 by 20 plate, so it opens centred on the pointer.
    ita.x = mouse_x - 80, ita.y = mouse_y - 10;
    ita.kind = kind;
    ita.on = ita.visible = 1;
    ita.item = item;
    ita.action = action;
    ita.caller = 0;
    ita.sprite = spr_create();
    if (ita.sprite) ita.sprite->visible = 0;
}

} // namespace

void ita_reset() {
    ita = ITA_LABEL{};
}

void ita_close() {
    spr_release(ita.sprite);
    // The window is only marked for release, so ita_draw may still run for it; finding visible 0
    // in the blanked record, it stops before the plate.
    if (ita.win) ita.win->release_delay = kReleaseFrames;
    ita = ITA_LABEL{};
}

void ita_open_item(uint32_t item) {
    open(kItaItem, "ITA1", item, 0);
}

void ita_open_action(int32_t id) {
    open(kItaAction, "ITA2", 0, id);
}

void ita_update() {
    if (!ita.on || !ita.visible || !ita.sprite || !ita.win) return;
    spr_setup(ita.sprite, ita.win->target, ita.x, ita.y, 0, 0, kShownW, kWinH, kPriority);
    ita.sprite->visible = 1;
    ita.win->redraw = 1;
}

void ita_draw(WIN_DATA* win) {
    if (!win) return;
    if (ita.sprite && !win->direct_sprite) sprite_apply_small_window(ita.sprite);
    if (!win->direct_sprite && win->target && win->target->texture) win->target->texture->Fill(0);
    if (!ita.visible) {
        if (ita.sprite) ita.sprite->visible = 0;
        return;
    }
    // The width also limits the text, so a long name is squeezed further into the narrower forge
    // plate.
    const int32_t width = equ_win.forge_mode ? kPlateForgeW : kPlateW;
    sprite_draw_rect(0, 0, width, kPlateH, 0, 255, 0, 255, win->direct_sprite);
    const char* name = ita.kind == kItaItem ? bag_item_name(ita.item) : skl_name_fwd(ita.action);
    font_draw_text(win, kFontSize, 0, 1, width, 255, 255, 255, 255, name ? name : "", 0);
}

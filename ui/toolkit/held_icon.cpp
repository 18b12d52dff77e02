// The held unit icon: what is held, its picture and where the picture stands.
#include "ui/toolkit/held_icon.hpp"

#include "castle/castle_services.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"

// Keeps one global record of the held unit and draws its picture from it. A begin call first
// releases the earlier hold, then fills the record; the picture form also takes a hidden sprite
// and loads a texture. The owning screen moves icon_x and icon_y, and chr_drag_draw reads them to
// place and show the sprite. The record owns sprite and texture until chr_drag_release gives them
// back and blanks it.
CHR_DRAG chr_drag;

namespace {

constexpr int32_t kIconPriority = 54;
constexpr int32_t kEggKind = 604;
constexpr int32_t kStageRole = 2;
constexpr uint8_t kStageUnitFlag = 1;

// The kind whose small picture stands for the unit: an egg's, a borrowed kind's, or its base kind (a room kit is
// told by its current kind).
int32_t icon_kind(const uint8_t* unit) {
    // The egg mark is tested first, so an egg shows the egg picture even when a borrowed kind is
    // also set.
    if (plat::rd_u32(unit, CHR::OFF_EGG_MARK) != 0) return kEggKind;
    if (plat::rd_u32(unit, CHR::OFF_BORROWED) != 0) return plat::rd_i32(unit, CHR::OFF_BORROWED_KIND);
    return plat::rd_i32(unit, CHR::OFF_BASE_KIND);
}

} // namespace

void chr_drag_clear() {
    chr_drag = CHR_DRAG{};
}

void chr_drag_begin(int32_t unit_id) {
    chr_drag_release();
    chr_drag.active = 1;
    chr_drag.unit_id = unit_id;
    chr_drag.chr = chr_get_by_id(unit_id);
}

void chr_drag_icon_at(int32_t x, int32_t y) {
    chr_drag.icon_x = x;
    chr_drag.icon_y = y;
}

void chr_drag_begin_icon(int32_t unit_id) {
    chr_drag_release();
    chr_drag.active = 1;
    chr_drag.icon = 1;
    chr_drag.unit_id = unit_id;
    chr_drag.chr = chr_get_by_id(unit_id);
    // Half of 80 is taken off so the pointer sits in the middle: pointer x 500 gives 460.
    chr_drag.icon_x = chr_drag.start_x = mouse_x - kChrIconSize / 2;
    chr_drag.icon_y = chr_drag.start_y = mouse_y - kChrIconSize / 2;
    chr_drag.mouse_x = mouse_x;
    chr_drag.mouse_y = mouse_y;
    chr_drag.sprite = spr_create();
    if (chr_drag.sprite) chr_drag.sprite->visible = 0;
    const uint8_t* unit = chr_drag.chr;
    // An id that names no unit leaves the hold active but without a texture, and chr_drag_draw
    // then keeps the sprite hidden.
    if (!unit) return;
    chr_gfx_get(plat::rd_i32(unit, CHR::OFF_KIND));
    const int32_t room = siro_parts_room_type(plat::rd_i32(unit, CHR::OFF_KIND));
    if (room >= 0) {
        chr_drag.tex = tex_load(siro_parts_cid(room));
        chr_drag.cells_w = siro_parts_width(unit);
        chr_drag.cells_h = siro_parts_height(unit);
        // A kit is centred by its whole size: 3 by 2 cells make 240 by 160 pixels, so the corner
        // goes 120 left of and 80 above the pointer.
        chr_drag.icon_x = mouse_x - chr_drag.cells_w * kChrIconSize / 2;
        chr_drag.icon_y = mouse_y - chr_drag.cells_h * kChrIconSize / 2;
        return;
    }
    chr_drag.tex = tex_load(chr_cid_sd(icon_kind(unit)));
}

void chr_drag_release() {
    spr_release(chr_drag.sprite);
    tex_release(chr_drag.tex);
    chr_drag = CHR_DRAG{};
    go_win_scroll_hide();
}

void chr_drag_draw() {
    SPR_DATA* s = chr_drag.sprite;
    if (!chr_drag.active || !chr_drag.icon || !s) return;
    if (!chr_drag.tex) { // no picture: nothing to show
        s->visible = 0;
        return;
    }
    // cells_w is set only for a room kit, so it also tells the two kinds of picture apart.
    const bool room = chr_drag.cells_w > 0;
    const int32_t w = room ? chr_drag.cells_w * kChrIconSize : kChrIconSize;
    const int32_t h = room ? chr_drag.cells_h * kChrIconSize : kChrIconSize;
    spr_setup(s, chr_drag.tex, chr_drag.icon_x, chr_drag.icon_y, 0, 0, w, h, kIconPriority);
    s->visible = 1;
    const bool stage_unit = !room && chr_drag.chr && plat::rd_u32(chr_drag.chr, CHR::OFF_ROLE) == kStageRole;
    s->mirror = stage_unit ? kStageUnitFlag : 0;
}

// List bars: their sprites, the rows they mirror and the part under the mouse.
#include "ui/toolkit/list_bar.hpp"

#include <cstring>
#include <initializer_list>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

// Draws a bar beside a list kept elsewhere and reports which part the mouse is on, without
// scrolling the list itself. list_bar_update reads the list's first row and row count afresh
// through rows_of, works out the knob and lays out the sprites; list_bar_zone then tests the mouse
// against the knob place stored by that update. Two lists are read through pointers handed in by
// list_bar_source, the others from sys_para. A bar owns its sprites and body image from create to
// release, while the knob image is shared.
constexpr int32_t kKnobMin = 16;
constexpr int32_t kKnobPriority = 31, kBodyPriority = 30;
constexpr int32_t kBodyImageH = 512;
constexpr int32_t kKnobImageEnd = 253;
constexpr const char* kKnobLabel = "CID_WIN_BAR";

struct Source {
    const int32_t* first = nullptr;
    const int32_t* count = nullptr;
};
// Pointers, not copies: they are followed at each update, so the variables behind them must stay
// alive while registered.
Source room_palette, equip_items;

// The knob picture; the field map loads the same label for its own windows.
TEX_DATA* knob_tex = nullptr;

TEX_DATA* knob_image() {
    return tex_load_kept(&knob_tex, kKnobLabel);
}

void rows_of(int32_t kind, int32_t* first, int32_t* count) {
    *first = *count = 0;
    auto from = [&](const Source& s) {
        if (s.first) *first = *s.first;
        if (s.count) *count = *s.count;
    };
    switch (kind) {
    case kListUnits:
    case kListUnitsPaged1:
        if (!sys_para) return;
        if (const uint8_t mode = plat::rd_u8(sys_para, SP::OFF_LIST_LAYOUT_MODE); mode == 1 || mode == 2) {
            *first = plat::rd_i32(sys_para, SP::OFF_PAGED_FIRST);
            *count = plat::rd_i32(sys_para, SP::OFF_PAGED_ROWS);
        } else {
            *first = plat::rd_i32(sys_para, SP::OFF_LIST_VIEW);
            *count = plat::rd_i32(sys_para, SP::OFF_LIST_VIEW + 4);
        }
        return;
    case kListSecond:
        if (!sys_para) return;
        *first = plat::rd_i32(sys_para, SP::OFF_LIST2_FIRST);
        *count = plat::rd_i32(sys_para, SP::OFF_LIST2_COUNT);
        return;
    case kListRoomPalette:
        from(room_palette);
        return;
    case kListEquipItems:
        from(equip_items);
        return;
    }
}

} // namespace

void list_bar_source(int32_t kind, const int32_t* first_row, const int32_t* row_count) {
    if (kind == kListRoomPalette) room_palette = {first_row, row_count};
    if (kind == kListEquipItems) equip_items = {first_row, row_count};
}

void list_bar_create(LIST_BAR* b, int32_t kind, int32_t x, int32_t y, int32_t length, int32_t page) {
    if (!b) return;
    // Blanks old handles without releasing them, so a bar in use has to go through
    // list_bar_release first.
    std::memset(b, 0, sizeof(*b));
    b->used = b->visible = 1;
    b->kind = kind;
    b->x = x, b->y = y;
    b->length = length;
    b->page = page;
    b->width = 16;
    b->button_h = 40;
    b->image = tex_load("CID_TATE2_BAR");
    TEX_DATA* knob = knob_image();
    for (SPR_DATA** s : {&b->knob1, &b->knob2, &b->spare1, &b->spare2, &b->body1, &b->body2}) {
        *s = spr_create();
        if (*s) (*s)->visible = 0;
    }
    spr_set_texture(b->knob1, knob);
    spr_set_texture(b->knob2, knob);
    spr_set_texture(b->body1, b->image);
    spr_set_texture(b->body2, b->image);
}

void list_bar_update(LIST_BAR* b) {
    if (!b || !b->used) return;
    int32_t f = 0, n = 0;
    rows_of(b->kind, &f, &n);
    const int32_t p = b->kind == kListUnitsPaged1 ? 1 : b->page;
    const int32_t len = b->length;
    if (p < n) {
        // Knob length is the track times the shown share, at least 16: track 400, page 10 and 40
        // rows give 100.
        int32_t k = static_cast<int32_t>(static_cast<int64_t>(len) * p / n);
        if (k < kKnobMin) k = kKnobMin;
        b->knob_len = k;
        // First row 15 then gives 300 * 15 / 30 = 150 below y; row 30, the last page, puts the
        // knob's end at the track's end. p < n keeps the divisor above zero.
        b->knob_ofs = static_cast<int32_t>(static_cast<int64_t>(len - k) * f / (n - p)) + b->y;
        sprite_show_part(b->knob1, b->x, b->knob_ofs, 0, 0, 16, k / 2, kKnobPriority);
        // The lower half starts 2 pixels early and is 2 taller, so the halves overlap while the
        // end stays at knob_ofs + k.
        sprite_show_part(b->knob2, b->x, b->knob_ofs - 2 + k / 2, 0, kKnobImageEnd - (k - k / 2), 16, k - k / 2 + 2,
                         kKnobPriority);
    } else {
        b->knob_ofs = b->knob_len = 0;
        for (SPR_DATA* s : {b->knob1, b->knob2, b->body1, b->body2})
            if (s) s->visible = 0;
    }
    // The two halves cover the track and both 40-pixel buttons: for length 400 each is 240 tall,
    // the lower one cut from image row 272. Leaving out the image's middle lets one image serve
    // different lengths.
    sprite_show_part(b->body1, b->x, b->y - 40, 0, 0, 16, len / 2 + 40, kBodyPriority);
    sprite_show_part(b->body2, b->x, b->y + len / 2, 0, kBodyImageH - (len - len / 2 + 40), 16, len - len / 2 + 40,
                     kBodyPriority);
}

void list_bar_hide(LIST_BAR* b) {
    if (!b) return;
    b->visible = 0;
    for (SPR_DATA* s : {b->knob1, b->knob2, b->spare1, b->spare2, b->body1, b->body2})
        if (s) s->visible = 0;
}

void list_bar_release(LIST_BAR* b) {
    if (!b || !b->used) return;
    for (SPR_DATA** s : {&b->knob1, &b->knob2, &b->spare1, &b->spare2, &b->body1, &b->body2}) {
        spr_release(*s);
        *s = nullptr;
    }
    tex_release(b->image);
    b->image = nullptr;
    b->used = 0;
}

int32_t list_bar_zone(const LIST_BAR* b) {
    if (!b || !b->used) return 0;
    // Later tests win: the knob lies inside the track, so it is tested last. knob_ofs already
    // includes y.
    int32_t zone = 0;
    if (ui_mouse_in_rect(b->x, b->y - b->button_h, b->width, b->button_h)) zone = 1;
    if (ui_mouse_in_rect(b->x, b->y + b->length, b->width, b->button_h)) zone = 2;
    if (ui_mouse_in_rect(b->x, b->y, b->width, b->length)) zone = 3;
    if (b->knob_len > 0 && ui_mouse_in_rect(b->x, b->knob_ofs, b->width, b->knob_len)) zone = 4;
    return zone;
}

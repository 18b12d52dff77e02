// The drop-target boards: which targets a screen kind shows, their window, pictures and hover.
#include "ui/toolkit/drop_boards.hpp"

#include <algorithm>

#include "castle/castle_services.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "quest/quest_services.hpp"
#include "ui/toolkit/waku_window.hpp"

// Shows the drop targets of a screen kind as one window of hit cells with a board and a label
// sprite for each. wdrop_build chooses the targets and makes everything, wdrop_hover restyles it
// from the pointer, and wdrop_hit tells the target under it. All state is in wdrop, where board,
// label and tex are indexed by position in shown, while the window's items carry the target
// number, an index into this table. Rows 1 and 2 have the same place because only one of them is
// shown at a time.
const WDROP_TARGET WDROP_TARGETS[kWdropTargets] = {
    {4, 394, 144, 88, "CID_SIRO_MAKE_DROP_ITA_OFF", "CID_SIRO_MAKE_DROP_ITA_DEL", "CID_SIRO_MAKE_DROP_ITA_ON"},
    {4, 486, 144, 88, "CID_SIRO_MAKE_DROP_ITA_OFF", "CID_SIRO_MAKE_DROP_ITA_PUSH", "CID_SIRO_MAKE_DROP_ITA_ON"},
    {4, 486, 144, 88, "CID_SIRO_MAKE_DROP_ITA_OFF", "CID_SIRO_MAKE_DROP_ITA_POP", "CID_SIRO_MAKE_DROP_ITA_ON"},
    {2, 12, 144, 564, "CID_SIRO_CHR_DROP_ITA_OFF", "CID_SIRO_CHR_DROP_ITA_HAZUSU", "CID_SIRO_CHR_DROP_ITA_ON"},
    {2, 12, 144, 564, "CID_BTL_SETUP_DROP_ITA_OFF", "CID_BTL_SETUP_DROP_ITA_HAZUSU", "CID_BTL_SETUP_DROP_ITA_ON"},
};

WDROP wdrop = {nullptr, -1, 0, {}, 0, nullptr, {}, {}, {}};

namespace {

constexpr int32_t kBoardPriority = 48, kLabelPriority = 49, kHoverPriority = 50;
constexpr uint8_t kGrey = 192;
constexpr int32_t kTexBoardOff = 0, kTexLabel = 1, kTexBoardOn = 2, kTexLabelOn = 3;
// The room builder's targets (delete, set aside, take back) answer its own drop rule.
constexpr int32_t kRoomTargets = 3;

// What a screen kind shows. The room builder shows "take back" in place of "set aside" while a room is set aside.
int32_t targets_of(int32_t kind, int32_t* out) {
    // A kind without a branch shows nothing, and the castle posts show nothing unless something is
    // dragged. Dragging with the battle set-up open gives {3, 4}.
    int32_t n = 0;
    if (kind == kWdropRoomBuilder) {
        out[n++] = 0;
        out[n++] = siro_aside_active ? 2 : 1;
    } else if (kind == kWdropCastlePosts) {
        const bool dragging = go_win_drag_state != 0;
        if (dragging) out[n++] = 3;
        if (dragging && btl_setup_is_open()) out[n++] = 4;
    }
    return n;
}

void show_picture(SPR_DATA* s, TEX_DATA* tex) {
    if (!s) return;
    spr_set_texture(s, tex);
    spr_fit_texture(s);
}

// Leaves hover, kind and lit alone, since wdrop_build calls it after setting them. It walks all
// slots rather than count, so nothing of an earlier, larger set stays behind.
void release_boards() {
    waku_destroy(wdrop.win);
    wdrop.win = nullptr;
    for (int32_t i = 0; i < kWdropTargets; i++) {
        spr_release(wdrop.board[i]);
        spr_release(wdrop.label[i]);
        wdrop.board[i] = wdrop.label[i] = nullptr;
        for (TEX_DATA*& t : wdrop.tex[i]) {
            tex_release(t);
            t = nullptr;
        }
    }
    wdrop.count = 0;
}

// Board and label of a target share one position and differ in priority, the label being one
// higher. A null result is skipped by show_picture and the hover loop.
SPR_DATA* placed(int32_t priority, const WDROP_TARGET& t) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    s->x = t.x, s->y = t.y;
    s->priority = priority;
    s->visible = 1;
    return s;
}

} // namespace

void wdrop_release() {
    spr_release(wdrop.hover);
    wdrop.hover = nullptr;
    release_boards();
    wdrop.kind = -1;
}

void wdrop_open(int32_t kind, int32_t lit) {
    wdrop_release();
    if (!wdrop.win) wdrop_build(kind, lit);
}

void wdrop_close() {
    wdrop_release();
}

void wdrop_refresh() {
    // Copied first because wdrop_release sets the kind to -1.
    const int32_t kind = wdrop.kind, lit = wdrop.lit;
    wdrop_release();
    wdrop_build(kind, lit);
}

void wdrop_build(int32_t kind, int32_t lit) {
    wdrop.kind = kind;
    wdrop.lit = lit;
    if (!wdrop.hover) wdrop.hover = spr_create();
    if (wdrop.hover) wdrop.hover->visible = 0;
    release_boards();
    wdrop.count = targets_of(kind, wdrop.shown);
    // With no targets there is no window either, and wdrop_hit then returns -1.
    if (wdrop.count == 0) return;
    WAKU_WINDOW* w = waku_cell_window(16, wdrop.count, 1, 6, kBoardPriority, "W_DROP");
    if (!w) return;
    wdrop.win = w;
    for (int32_t p = 0; p < wdrop.count; p++) {
        const int32_t t = wdrop.shown[p];
        const WDROP_TARGET& r = WDROP_TARGETS[t];
        // p is the position in the window and t the target number, which comes back as value1 of
        // the hovered item.
        waku_add_cell(w, p, t, 1, r.w, r.h, r.x, r.y);
        TEX_DATA** tex = wdrop.tex[p];
        tex[kTexBoardOff] = tex_load(r.board_off);
        tex[kTexLabel] = tex_load(r.label);
        tex[kTexBoardOn] = tex_load(r.board_on);
        // The label has a single picture, loaded once for each of its two slots; release_boards
        // releases every slot, so each needs its own load.
        tex[kTexLabelOn] = tex_load(r.label);
        wdrop.board[p] = placed(kBoardPriority, r);
        wdrop.label[p] = placed(kLabelPriority, r);
        // Only the target equal to lit starts with the lit board.
        show_picture(wdrop.board[p], tex[t == lit ? kTexBoardOn : kTexBoardOff]);
        show_picture(wdrop.label[p], tex[kTexLabel]);
    }
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
}

void wdrop_hover() {
    SPR_DATA* h = wdrop.hover;
    if (h) h->visible = 0;
    const HIT_DATA* it = wdrop.win && wdrop.win->hit ? hit_current_item(wdrop.win->hit) : nullptr;
    if (it && h) {
        // The item's value is clamped so that it cannot index past the table.
        const WDROP_TARGET& r = WDROP_TARGETS[std::clamp(it->value1, 0, kWdropTargets - 1)];
        spr_set_texture(h, nullptr);
        // No texture is set, so there is no picture to fit and the size is given by hand.
        h->x = r.x, h->y = r.y, h->w = h->src_w = r.w, h->h = h->src_h = r.h;
        h->r = 255, h->g = 255, h->b = 0, h->a = 128;
        h->priority = kHoverPriority;
        h->visible = 1;
    }
    if (wdrop.kind != kWdropRoomBuilder) return;
    // The room builder shows the hover by swapping board pictures, so the coloured rectangle
    // prepared above is hidden again.
    if (h) h->visible = 0;
    for (int32_t p = 0; p < wdrop.count; p++) {
        const int32_t t = wdrop.shown[p];
        if (t >= kRoomTargets) continue;
        // A refused target stays unlit even under the pointer, and both its sprites are dimmed to
        // 192 of 255.
        const bool refused = !siro_make_drop_ok(t);
        const bool hovered = it && it->value1 == t;
        show_picture(wdrop.board[p], wdrop.tex[p][hovered && !refused ? kTexBoardOn : kTexBoardOff]);
        // The full 255 is written back each time, so a board regains its colour once its drop is
        // allowed.
        const uint8_t c = refused ? kGrey : 255;
        for (SPR_DATA* s : {wdrop.board[p], wdrop.label[p]})
            if (s) s->r = s->g = s->b = c;
    }
}

int32_t wdrop_hit(int32_t* cx, int32_t* cy) {
    const HIT_DATA* it = wdrop.win && wdrop.win->hit ? hit_current_item(wdrop.win->hit) : nullptr;
    if (!it) return -1;
    const int32_t t = std::clamp(it->value1, 0, kWdropTargets - 1);
    const WDROP_TARGET& r = WDROP_TARGETS[t];
    // The first target gives 4 + 144 / 2 = 76 and 394 + 88 / 2 = 438. Either pointer may be null.
    if (cx) *cx = r.x + r.w / 2;
    if (cy) *cy = r.y + r.h / 2;
    return t;
}

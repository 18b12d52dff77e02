// The courage window: the fourteen boards of the courage actions over the field, each with its name, its price and
// the picture of the room kit that offers it, dimmed while the action may not be bought; a highlight over the board
// under the pointer and a line below that says what it does.
#include <cstring>

#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "castle/castle_services.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

YUKI_WIN yuki_win{-1, kYukiClose, -1, -1, 1};
WAKU_WINDOW* yuki_waku = nullptr;

namespace {

constexpr int32_t kWinX = 228, kWinY = 0, kWinSize = 1024, kWinPriority = 28;
constexpr int32_t kFont = 16, kTextBytes = 256;
constexpr int32_t kBoardW = 256, kBoardH = 96;
// The sheet of names: a 160 x 32 row an action, the price label at y 448, the price digits in a column at x 192.
constexpr int32_t kNameW = 160, kNameH = 32, kPriceLabelY = 448, kPriceLabelW = 96;
constexpr int32_t kDigitX = 192, kDigitW = 20, kDigitH = 26, kKitSize = 80;
constexpr int32_t kHighlightPriority = 33;
constexpr uint8_t kDim = 128;
// The description line.
constexpr int32_t kInfoX = 234, kInfoY = 548, kInfoW = 1024, kInfoH = 32, kInfoFont = 20, kInfoPriority = 37;

TEX_DATA* boards = nullptr;
TEX_DATA* names = nullptr;
TEX_DATA* kits[kYukiActions] = {};
SPR_DATA* highlight = nullptr;
WAKU_WINDOW* info = nullptr;
int32_t info_shown = -1;

void release(TEX_DATA*& t) {
    tex_release(t);
    t = nullptr;
}

// The kits share their pictures: each room type is loaded once, by the first action that shows it.
void load_kits() {
    for (int32_t id = 0; id < kYukiActions; id++) {
        const int32_t room = yuki_actions[id].room;
        kits[id] = nullptr;
        if (room <= 0) continue;
        int32_t first = id;
        while (first > 0 && yuki_actions[first - 1].room == room) first--;
        kits[id] = first == id ? tex_load(siro_parts_cid(room)) : kits[first];
    }
}
void release_kits() {
    for (int32_t id = 0; id < kYukiActions; id++) {
        if (kits[id] && (id == 0 || kits[id - 1] != kits[id])) tex_release(kits[id]);
        kits[id] = nullptr;
    }
}

void draw_action(int32_t id, SPR_DATA* look) {
    const YUKI_ACTION& a = yuki_actions[id];
    sprite_draw_part(boards, 0, 0, kBoardW, kBoardH, a.x, a.y, look);
    if (a.room <= 0) {
        sprite_draw_part(names, 0, id * kNameH, kNameW, kNameH, a.x + 48, a.y + 32, look);
        return;
    }
    sprite_draw_part(names, 0, id * kNameH, kNameW, kNameH, a.x + 96, a.y + 12, look);
    sprite_draw_part(names, 0, kPriceLabelY, kPriceLabelW, kNameH, a.x + 96, a.y + 52, look);
    sprite_draw_part(names, kDigitX, yuki_action_cost(id) * kNameH, kDigitW, kDigitH, a.x + 212, a.y + 58, look);
    sprite_draw_scaled(kits[id], a.x + 8, a.y + 8, kKitSize, kKitSize, look);
}

void line_close() {
    if (info) waku_destroy(info);
    info = nullptr;
    info_shown = -1;
}

} // namespace

// The window's own drawing, after its text: every board, at half brightness when its action may not be bought now.
void yuki_win_draw(WIN_DATA* surface, WAKU_WINDOW*) {
    SPR_DATA dim{};
    spr_reset(&dim);
    dim.r = dim.g = dim.b = kDim;
    for (int32_t id = 0; id < kYukiActions; id++)
        draw_action(id, yuki_action_allowed(id) ? surface->direct_sprite : &dim);
}

void yuki_win_open() {
    yuki_win_close();
    yuki_win.hovered = -1;
    highlight = spr_create();
    if (highlight) {
        highlight->a = 0x80, highlight->r = 0x00, highlight->g = 0xFF, highlight->b = 0xFF;
        highlight->priority = kHighlightPriority;
        highlight->visible = 0;
    }
    boards = tex_load("CID_YUKI_ITA");
    names = tex_load("CID_YUKI_NAME");
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    yuki_waku = w;
    waku_set_width(w, kWinSize);
    waku_set_height(w, kWinSize);
    waku_layout_grid(w, kFont, kYukiActions, 1, 0, 0, 1);
    waku_text_alloc(w, kTextBytes);
    waku_text_reset(w);
    waku_frame_off(w);
    w->cursor_off = 1;
    waku_set_picture(w, "CID_YUKI_BG");
    w->draw_after = yuki_win_draw;
    waku_set_pos(w, kWinX, kWinY);
    waku_set_priority(w, kWinPriority);
    waku_items_begin(w);
    for (int32_t id = 0; id < kYukiActions; id++)
        waku_add_cell(w, id, id, 1, kBoardW, kBoardH, yuki_actions[id].x, yuki_actions[id].y);
    waku_items_end(w);
    load_kits();
    waku_input_on(w);
    waku_show(w);
}

void yuki_win_close() {
    line_close();
    if (yuki_waku) waku_destroy(yuki_waku);
    yuki_waku = nullptr;
    if (highlight) spr_release(highlight);
    highlight = nullptr;
    release(boards);
    release(names);
    release_kits();
    yuki_win.hovered = -1;
}

void yuki_win_update() {
    if (!yuki_waku) return;
    const HIT_DATA* it = hit_current_item(yuki_waku->hit);
    const int32_t hovered = it ? it->value1 : -1;
    if (highlight) {
        highlight->visible = it ? 1 : 0;
        if (it) {
            const YUKI_ACTION& a = yuki_actions[hovered];
            highlight->x = kWinX + a.x, highlight->y = kWinY + a.y;
            highlight->w = highlight->src_w = kBoardW;
            highlight->h = highlight->src_h = kBoardH;
        }
    }
    if (hovered == yuki_win.hovered) return;
    yuki_win.hovered = hovered;
    yuki_win_info(hovered);
}

void yuki_win_info(int32_t action) {
    line_close();
    if (action < 0 || action >= kYukiActions) return;
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    info = w;
    info_shown = action;
    waku_set_width(w, kInfoW);
    waku_set_height(w, kInfoH);
    waku_layout_grid(w, kInfoFont, 1, 1, 0, 0, 48);
    waku_text_alloc(w, kTextBytes);
    waku_text_reset(w);
    waku_frame_off(w);
    w->cursor_off = 1;
    waku_set_picture(w, "CID_YUKI_SETU");
    waku_set_pos(w, kInfoX, kInfoY);
    waku_set_priority(w, kInfoPriority);
    waku_text_put(w, 8, 6, 255, 255, 255, 255, yuki_actions[action].text, kInfoFont);
    waku_items_begin(w);
    waku_items_end(w);
    waku_show(w);
}

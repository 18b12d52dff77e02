// The equipment page's drop boards, shown while something is dragged (remove, sell, strengthen, separate, use), and
// its button bar (strengthen commit and leave, remove all, the click toggles, the character page's buttons).
#include <algorithm>

#include "data/rules/rule_switches.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/etc_list.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Shows the boards on which a dragged item or skill can be dropped, and the page's row of buttons.
// equ_drop_boards decides which boards suit the drag, and equ_drop_open makes a window of hit
// cells for them with separate sprites for picture and name. While the drag lasts, equ_drop_at
// tells which board is under the pointer and equ_drop_hover relights them to match. The button bar
// is opened and closed in the same way. Both keep their windows and sprites in equ_view, and
// opening either one closes its former set first.
struct Board {
    int16_t x, y, w, h;
    const char* off;
    const char* name;
    const char* on;
};
// Indexed by board id, so the order of the entries is tied to the kBoard constants.
constexpr Board kBoards[5] = {
    {818, 2, 100, 584, "CID_EQU_DROP_HAZUSU_OFF", "CID_EQU_DROP_HAZUSU_NAME", "CID_EQU_DROP_HAZUSU_ON"},
    {1080, 5, 196, 46, "CID_EQU_DROP_URI_OFF", "CID_EQU_DROP_URI_NAME", "CID_EQU_DROP_URI_ON"},
    {1080, 52, 98, 68, "CID_EQU_DROP_KYOUKA_OFF", "CID_EQU_DROP_KYOUKA_NAME", "CID_EQU_DROP_KYOUKA_ON"},
    {1178, 52, 98, 68, "CID_EQU_DROP_BUNRI_OFF", "CID_EQU_DROP_BUNRI_NAME", "CID_EQU_DROP_BUNRI_ON"},
    {920, 128, 160, 452, "CID_EQU_DROP_DOUGU_OFF", "CID_EQU_DROP_DOUGU_NAME", "CID_EQU_DROP_DOUGU_ON"},
};
constexpr int32_t kBoardPriority = 48, kBoardNamePriority = 49;
constexpr uint8_t kBoardGrey = 192;

struct Button {
    const char* image;
    int16_t x, y, w, h;
};
// Indexed by button id. The same number is stored in the hit cell and tested by the page's button
// step, so entries can't be reordered alone. Ids 8 and 9, like 10 and 11, are the off and on
// pictures of one toggle in one place.
constexpr Button kButtons[12] = {
    {"CID_EQU_BTN_KYOKA_OK", 1081, 30, 94, 38},     {"CID_EQU_BTN_KYOKA_OFF", 1177, 30, 94, 38},
    {"CID_EQU_BTN_SAIKYO", 1004, 72, 39, 39},       {"CID_EQU_BTN_ALL_HAZUSU", 1043, 72, 39, 39},
    {"CID_EQU_BTN_ALL_HAZUSU", 1023, 72, 39, 39},   {"CID_EQU_WIN_PARA_BTN_A", 1120, 70, 152, 29},
    {"CID_EQU_WIN_PARA_BTN_B", 1120, 100, 152, 29}, {"CID_EQU_WIN_PARA_BTN_C", 1120, 100, 152, 29},
    {"CID_EX_BTN_BUGU_OFF", 1118, 588, 142, 37},    {"CID_EX_BTN_BUGU_ON", 1118, 588, 142, 37},
    {"CID_EX_BTN_BUNRI_OFF", 1118, 629, 142, 37},   {"CID_EX_BTN_BUNRI_ON", 1118, 629, 142, 37},
};
constexpr int32_t kButtonPriority = 48, kButtonHoverPriority = 50;
constexpr int32_t kButtonRemoveAll = 4;
constexpr uint8_t kButtonDim = 128;

// In category 4 the strengthen and separate boards are still shown, but grey and with their hit
// cells off, and they don't take the lit picture.
bool disabled_board(int32_t id) {
    return (id == kBoardForge || id == kBoardSeparate) && equ_soubi.category == 4;
}

void show_board(int32_t slot, bool lit) {
    // slot is the place in equ_view.boards, while id is the entry of kBoards found there.
    const int32_t id = equ_view.boards[slot];
    SPR_DATA* s = equ_view.board_spr[slot];
    if (!s) return;
    spr_set_texture(s, equ_view.board_tex[slot][lit && !disabled_board(id) ? 2 : 0]);
    spr_fit_texture(s);
}

} // namespace

// Writes the board ids to out and returns how many. The cases run from special to general, and the
// longest answer has four ids: remove, sell, strengthen and separate, so out needs room for those.
int32_t equ_drop_boards(int32_t drag, int32_t origin, int32_t* out) {
    int32_t n = 0;
    auto add = [&](int32_t id) { out[n++] = id; };
    // Adds the boards whose own unlock check passes, so it may add none.
    auto available = [&] {
        if (siro_shop_usable()) add(kBoardSell);
        if (siro_synth_usable()) add(kBoardForge);
        if (siro_sep_usable()) add(kBoardSeparate);
    };
    const int32_t mode = equ_soubi.mode;
    const bool forge = equ_win.forge_mode != 0;
    const bool item = drag == kEquDragListItem || drag == kEquDragRowItem;
    if (mode == kEquModeSkills && drag == kEquDragRowSkill && origin == kOriginSkillRow) {
        add(kBoardRemove);
        return n;
    }
    if (mode == kEquModeTools && item && origin == kOriginList) {
        add(kBoardSell);
        add(kBoardUse);
        return n;
    }
    if (mode == kEquModeTools && item && origin == kOriginRow) {
        add(kBoardRemove);
        add(kBoardSell);
        return n;
    }
    if (mode == kEquModeItems && item && !forge && origin == kOriginList) {
        available();
        // If nothing is unlocked, a list item falls through to the tests at the end, which don't
        // match the list either, and the answer is 0.
        if (n > 0) return n;
    } else if (mode == kEquModeItems && item && !forge && origin == kOriginRow) {
        add(kBoardRemove);
        available();
        return n;
    } else if (mode == kEquModeItems && item && forge && origin == kOriginRow) {
        add(kBoardRemove);
        return n;
    }
    // What is left over: things from a panel row can at least be removed. A skill from the list,
    // or a list item in items mode while strengthening, matches nothing here and gets no boards.
    if (origin == kOriginRow) {
        add(kBoardRemove);
        available();
    } else if (origin == kOriginSkillRow) {
        add(kBoardRemove);
    }
    return n;
}

void equ_drop_open(int32_t drag, int32_t origin) {
    equ_drop_close();
    EQU_SOUBI_VIEW& v = equ_view;
    v.board_count = equ_drop_boards(drag, origin, v.boards);
    // With no boards no window is made, and equ_drop_at then answers -1 everywhere.
    if (v.board_count == 0) return;
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    v.drop = w;
    w->cursor_off = 1;
    waku_layout_grid(w, 16, v.board_count, 1, 0, 0, 6);
    waku_frame_off(w);
    waku_set_pos(w, 0, 0);
    waku_set_priority(w, kBoardPriority);
    waku_items_begin(w);
    waku_grid_begin(w, "W_DROP");
    for (int32_t i = 0; i < v.board_count; i++) {
        const int32_t id = v.boards[i];
        const Board& b = kBoards[id];
        // The board id goes into the cell's value1, which equ_drop_at hands back.
        waku_add_cell(w, i, id, 1, b.w, b.h, b.x, b.y);
        // The cell just added is the last one in the window's hit list.
        if (disabled_board(id) && w->hit && w->hit->count > 0) w->hit->items[w->hit->count - 1].enabled = 0;
        v.board_tex[i][0] = tex_load(b.off);
        v.board_tex[i][1] = tex_load(b.name);
        v.board_tex[i][2] = tex_load(b.on);
        // Sprite 0 is the board's picture and sprite 1 its name, so relighting swaps the first
        // texture and leaves the name alone.
        for (int32_t k = 0; k < 2; k++) {
            SPR_DATA* s = spr_create();
            (k == 0 ? v.board_spr : v.board_name)[i] = s;
            if (!s) continue;
            s->x = b.x, s->y = b.y;
            s->priority = k == 0 ? kBoardPriority : kBoardNamePriority;
            if (disabled_board(id)) s->r = s->g = s->b = kBoardGrey;
            s->visible = 1;
        }
        show_board(i, false);
        if (SPR_DATA* s = v.board_name[i]) {
            spr_set_texture(s, v.board_tex[i][1]);
            spr_fit_texture(s);
        }
    }
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
}

void equ_drop_close() {
    EQU_SOUBI_VIEW& v = equ_view;
    etc_window_free(v.drop);
    // Goes over the full five places whatever board_count says, and clears the pointers, so it
    // also suits a partly built set or none.
    for (int32_t i = 0; i < 5; i++) {
        spr_release(v.board_spr[i]);
        spr_release(v.board_name[i]);
        v.board_spr[i] = v.board_name[i] = nullptr;
        for (TEX_DATA*& t : v.board_tex[i]) {
            tex_release(t);
            t = nullptr;
        }
    }
    v.board_count = 0;
}

int32_t equ_drop_at(int32_t* cx, int32_t* cy) {
    WAKU_WINDOW* w = equ_view.drop;
    const HIT_DATA* it = w && w->hit ? hit_current_item(w->hit) : nullptr;
    // A disabled board answers -1 like empty space. cx and cy may be null, and they are left
    // untouched in that case.
    if (!it || !it->enabled) return -1;
    const Board& b = kBoards[std::clamp(it->value1, 0, 4)];
    // The middle of the board, where the dragged label snaps to: for the sell board 1080 + 196 / 2
    // = 1178 and 5 + 46 / 2 = 28.
    if (cx) *cx = b.x + b.w / 2;
    if (cy) *cy = b.y + b.h / 2;
    return it->value1;
}

void equ_drop_hover() {
    // Off the boards this is -1, which equals no board id, so the boards all go unlit.
    const int32_t at = equ_drop_at(nullptr, nullptr);
    for (int32_t i = 0; i < equ_view.board_count; i++) show_board(i, equ_view.boards[i] == at);
}

void equ_btnbar_open(int32_t mode) {
    equ_btnbar_close();
    EQU_SOUBI_VIEW& v = equ_view;
    v.button_mode = mode;
    int32_t ids[4] = {};
    int32_t n = 0;
    if (mode == kBtnBarForge) {
        ids[n++] = 0;
        ids[n++] = 1;
    } else if (mode == kBtnBarEquip) {
        // The two toggles exist in click mode only. Which picture is loaded is settled here, so a
        // changed toggle needs the bar opened again.
        if (cfg_click_equip()) {
            if (siro_synth_usable()) ids[n++] = equ_soubi.click_forge ? 9 : 8;
            if (siro_sep_usable()) ids[n++] = equ_soubi.click_sep ? 11 : 10;
        }
        ids[n++] = kButtonRemoveAll;
    } else if (mode == kBtnBarChr) {
        ids[n++] = 5;
        ids[n++] = equ_para_view ? 7 : 6;
    }
    if (n == 0) return;
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    v.buttons = w;
    w->cursor_off = 1;
    waku_layout_grid(w, 16, n, 1, 0, 0, 6);
    waku_frame_off(w);
    waku_set_pos(w, kEquPanelX, kEquPanelY);
    waku_set_priority(w, kButtonPriority);
    waku_items_begin(w);
    waku_grid_begin(w, "Z_BTNX");
    const bool busy = equ_chr_busy(equ_win_chr());
    for (int32_t i = 0; i < n; i++) {
        const Button& b = kButtons[ids[i]];
        // The table holds screen positions. The window sits at the panel's corner, so the cells
        // take the difference, while the sprites below take the position unchanged.
        waku_add_cell(w, i, ids[i], 0, b.w, b.h, b.x - kEquPanelX, b.y - kEquPanelY);
        const bool dim = ids[i] == kButtonRemoveAll && busy;
        if (dim && w->hit && w->hit->count > 0) w->hit->items[w->hit->count - 1].enabled = 0;
        TEX_DATA* tex = tex_load(b.image);
        // The texture is put in the window's own list, as far as that has room; equ_btnbar_close
        // releases no texture itself.
        if (i < kWakuIconTextures) w->icon_textures[i] = tex;
        if (SPR_DATA* s = waku_sprite_alloc(w)) {
            spr_set_texture(s, tex);
            sprite_show_part(s, b.x, b.y, 0, 0, b.w, b.h, kButtonPriority);
            if (dim) s->r = s->g = s->b = kButtonDim;
        }
    }
    waku_items_end(w);
    waku_show(w);
    v.button_hover = equ_hover_sprite(255, 0, 0, kButtonHoverPriority);
}

void equ_btnbar_close() {
    etc_window_free(equ_view.buttons);
    spr_release(equ_view.button_hover);
    equ_view.button_hover = nullptr;
    equ_view.button_mode = 0;
}

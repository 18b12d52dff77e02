// The system bar's window, its buttons cut from "CID_COM_ITA" (80 x 26 a button, a row per id, the selected look
// 100 pixels right), and its hover highlight.
#include "ui/bars/system_bar.hpp"

#include "battle/scene/btl_scene_services.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

// Null while the bar is closed. A rebuild destroys the old window, so a pointer copied from here
// must not be kept across one.
WAKU_WINDOW* sysbar_win = nullptr;
int32_t sysbar_enabled[kSysbarIds] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

constexpr int32_t kBarX = 0, kBarY = 689;
constexpr int32_t kPriority = 21, kButtonPriority = 22, kHighlightPriority = 24;
// A pitch of 84 leaves 4 pixels between buttons 80 wide: position 2 starts at 4 + 84 * 2 = 172.
constexpr int32_t kButtonW = 80, kButtonH = 26, kPitch = 84, kFirstX = 4, kButtonTop = 3;
constexpr int32_t kSelectedShift = 100, kRowStep = 28;

// Listed in screen order, left to right; each number is the mode id and also picks the source row.
constexpr int32_t kHome[] = {1, 3, 9, 5, 4, 6, 2, 7, 8, 10};
constexpr int32_t kDefence[] = {1, 3, 4};
constexpr int32_t kStage[] = {1};

// Buttons the current mode turns off, besides its own.
bool mode_disables(int32_t mode, int32_t s) {
    auto any = [s](std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            if (id == s) return true;
        return false;
    };
    // Of the ids in the three lists above, only 4 can match here, in modes 14, 17 and 27 to 30.
    switch (mode) {
    case 1:
        return s == 13;
    case 4:
    case 15:
    case 16:
    case 22:
        return any({13, 14, 17});
    case 14:
        return any({4, 13, 15, 16, 17, 22});
    case 17:
        return any({4, 13, 14, 15, 16, 22});
    case 27:
    case 28:
    case 29:
    case 30:
        return any({4, 13, 15, 16, 17, 22});
    default:
        return false;
    }
}

} // namespace

// Mode and flags are read once per build, so a change in them shows only after another call.
void sysbar_build() {
    sysbar_close();
    const bool stage = sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0;
    const bool defence = sys_para && plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG) != 0;
    const int32_t* ids = kHome;
    int32_t n = 10;
    // Defence is tested first and wins when both flags are set.
    if (defence)
        ids = kDefence, n = 3;
    else if (stage)
        ids = kStage, n = 1;
    // Ids that this build does not show must not keep a 0 from an earlier, longer list.
    for (int32_t& e : sysbar_enabled) e = 1;

    WAKU_WINDOW* w = waku_create();
    sysbar_win = w;
    if (!w) return;
    waku_layout_grid(w, 16, n, 1, 0, 0, 4);
    waku_frame_off(w);
    waku_set_picture(w, "CID_SYSTEM_BAR_BG");
    waku_set_pos(w, kBarX, kBarY);
    waku_set_priority(w, kPriority);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    const int32_t mode = main_mode_cur;
    for (int32_t p = 0; p < n; p++) {
        const int32_t s = ids[p];
        const int32_t x = kFirstX + kPitch * p;
        // The order of these tests matters: the stage rule replaces the first value, the next two
        // tests can only clear it, and the selected test comes last and overrides them all. In
        // mode 4, button 4 starts disabled as the current mode and ends enabled.
        bool enabled = s != mode;
        if (stage && !defence) enabled = s == 1;
        if (mode_disables(mode, s)) enabled = false;
        if (main_sysbar_enabled(s) <= 0) enabled = false;
        const bool selected = s == mode || (mode == MAIN_MODE_BUTAI2 && s == MAIN_MODE_BUTAI);
        if (selected) enabled = true;
        if (SPR_DATA* spr = waku_sprite_alloc(w)) {
            spr_set_texture(spr, btl_tex_com_ita);
            // The sprite is placed in screen coordinates, y 689 + 3 = 692, while the cell below
            // gets only the 3. The source row of id 5 starts at 5 * 28 = 140.
            sprite_show_part(spr, x, kBarY + kButtonTop, selected ? kSelectedShift : 0, s * kRowStep, kButtonW,
                             kButtonH, kButtonPriority);
            const uint8_t c = enabled ? 255 : 128;
            spr->r = spr->g = spr->b = c;
        }
        sysbar_enabled[s] = enabled ? 1 : 0;
        waku_add_cell(w, p, s, enabled ? 1 : 0, kButtonW, kButtonH, x, kButtonTop);
    }
    waku_items_end(w);
    waku_input_off(w);
    waku_show(w);
}

void sysbar_close() {
    if (!sysbar_win) return;
    waku_destroy(sysbar_win);
    sysbar_win = nullptr;
}

void sysbar_input_on() {
    if (!sysbar_win) sysbar_build();
    waku_input_on(sysbar_win);
}

void sysbar_input_off() {
    waku_input_off(sysbar_win);
}

int32_t sysbar_cursor() {
    SPR_DATA* hl = btl_spr_sysbar_cursor;
    // Hidden first, so the highlight disappears on the first call that finds no current item.
    if (hl) hl->visible = 0;
    HIT_DATA* it = sysbar_win ? hit_current_item(sysbar_win->hit) : nullptr;
    if (!it) return 0;
    if (hl) {
        const int32_t s = it->value1;
        const bool off = s >= 0 && s < kSysbarIds && sysbar_enabled[s] == 0;
        hl->tex = nullptr;
        hl->x = it->x, hl->y = it->y;
        hl->w = it->w, hl->h = it->h;
        hl->priority = kHighlightPriority;
        // Yellow over an enabled button; without the green it turns red over a disabled one.
        hl->r = 255, hl->g = off ? 0 : 255, hl->b = 0, hl->a = 128;
        hl->visible = 1;
    }
    // The result follows the current item alone: it is 1 even when there is no highlight sprite.
    return 1;
}

int32_t sysbar_refuse_click() {
    // The mouse alone: a confirm key while the bar is off belongs to whatever holds the focus (a notice, a dialog).
    HIT_MAS* group = sysbar_win && sysbar_win->visible ? sysbar_win->hit : nullptr;
    // With the input on this returns 0 and plays nothing, leaving the click to whoever reads the
    // hit group.
    if (!group || group->enabled || !(key_trg & KEY_LBUTTON)) return 0;
    // With the input off the highlight no longer follows the pointer: any enabled button under it counts.
    if (hit_test(group) < 0) return 0;
    se_play_sys_err();
    return 1;
}

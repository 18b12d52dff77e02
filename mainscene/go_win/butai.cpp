// The squad screen: its enter, update and leave, the deploy zone and its painter, and the two squad drags.
#include "mainscene/go_win/butai.hpp"

#include "battle/rules/btl_standing.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/sprite_cut.hpp"

// Runs the squad screen around the shared character window and settles its two kinds of drag.
// butai_enter builds the unit list before it opens the window; each update hands input to
// go_win_input unless the tutorial, the first-visit message or the system bar takes the frame. The
// drag handlers move the icon in chr_drag while the button is held and decide the drop on release.
// They and the deploy overlay share one cell numbering, row x 22 + column, and the same rule for
// which columns are open.
int32_t butai_active = 0;

namespace {

constexpr int32_t kFirstVisitMessage = 155;
constexpr int32_t kStripColumns = 22, kZoneRows = 7;
// The pixel size has to agree with the overlay's four columns and seven rows, which it does at 80
// pixels a cell. kZoneHalf covers the two left columns.
constexpr int32_t kZoneW = 320, kZoneH = 560, kZoneHalf = 160;
constexpr int32_t kMarkSrcY = 240;
constexpr int32_t kSquads[7] = {1, 2, 3, 4, 5, 6, 9}; // COM_ID 16-22

bool defence_battle() {
    return sys_para && plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG) != 0;
}
// A defence battle opens all four columns, other battles only columns 2 and 3.
// go_win_deploy_cell_at applies the same limit in pixels, so change both together.
int32_t zone_first_column() {
    return defence_battle() ? 0 : 2;
}

bool released() {
    return (key_hold & KEY_LBUTTON) == 0;
}

// The drop is judged where the button was last held.
void judge_at_drag_point() {
    // This overwrites the global mouse position on release, so it has to run before the field
    // test, the button test and the cell lookup of the same frame.
    if (!released()) return;
    mouse_x = chr_drag.mouse_x;
    mouse_y = chr_drag.mouse_y;
}

// Only the right and bottom edges are tested, so a point left of or above the field also counts as
// over it. The flag makes go_win_update hide the window, and is wider than the cell lookup on
// purpose of display only.
void over_field_test() {
    go_win_over_field = mouse_x < btl_map_ofs_x + kZoneW && mouse_y < btl_map_ofs_y + kZoneH ? 1 : 0;
}

// Turns a cell into pixels: cell 47 is column 47 % 22 = 3 and row 47 / 22 = 2.
void snap_to(int32_t cell) {
    chr_drag.icon_x = btl_map_ofs_x + kGoWinCell * (cell % kStripColumns);
    chr_drag.icon_y = btl_map_ofs_y + kGoWinCell * (cell / kStripColumns);
    chr_drag.mouse_x = mouse_x;
    chr_drag.mouse_y = mouse_y;
}

void drag_end() {
    chr_drag_release();
    go_win_drag_state = kGoDragIdle;
}
// Unlike drag_end, this does not release the held icon; it only moves the drag to the refused
// state at step 0.
void drag_refused() {
    go_win_step = 0;
    go_win_drag_state = kGoDragRefused;
}

void place(uint8_t* unit, int32_t cell, bool from_list) {
    se_play(SEID_OKU);
    // A unit from the list with no active skill is moved on to one before it is placed; a unit
    // moved within the field keeps what it has.
    if (from_list && chr_active_skill(unit) == 0) chr_skill_cycle(unit, 1);
    chr_place_on_cell(plat::rd_i32(unit, CHR::OFF_UNIT_ID), cell);
    go_win_slot_clear(unit);
}

int32_t hovered_button() {
    const HIT_DATA* it = comk_bar.hit ? hit_current_item(comk_bar.hit) : nullptr;
    return it ? it->value1 : -1;
}

void mark(int32_t cell) {
    sprite_draw_part(btl_tex_sel_waku, 0, kMarkSrcY, kGoWinCell, kGoWinCell,
                     btl_map_ofs_x + kGoWinCell * (cell % kStripColumns),
                     btl_map_ofs_y + kGoWinCell * (cell / kStripColumns));
}

// A true result also guarantees that the unit lookup for this cell is not null, which the
// overlay's second pass relies on.
bool placed_at(int32_t cell) {
    const uint8_t* u = chr_get_by_id(deploy_at_cell(cell));
    return u && plat::rd_u32(u, CHR::OFF_STATE) == CHR::STATE_PLACED;
}

} // namespace

int32_t butai_squad_of_button(int32_t com_id) {
    // The last button breaks the sequence: 16 gives squad 1, 21 gives 6, but 22 gives 9.
    return com_id >= 16 && com_id <= 22 ? kSquads[com_id - 16] : 0;
}

void butai_init() {
    butai_active = 0;
}

void butai_enter() {
    mes_window_clear();
    mes_window_close();
    if (sys_para) {
        // Both list words are zeroed before chr_list_build, so the build runs with neither in
        // force.
        plat::wr_u32(sys_para, SP::OFF_LIST_CLASS_OVERRIDE, 0);
        plat::wr_u32(sys_para, SP::OFF_LIST_EXCL_MODE, 0);
    }
    chr_list_build();
    go_win_open(kGoWinSquad);
    if (!butai_active) {
        butai_active = 1;
        map_detail_on = 1;
    }
}

void butai_update() {
    if (tutorial_update() == 1) return;
    // While the message's seen byte is 0, the message is started, the hit areas are suspended and
    // the frame ends, so the window takes no input beneath it.
    if (sys_para && sys_para[SP::OFF_EVENT_SEEN + kFirstVisitMessage] == 0) {
        serifu_play_event(kFirstVisitMessage);
        tutorial_state = 10;
        tutorial_notice = 0;
        hit_suspend_all();
        return;
    }
    if (main_sysbar_click()) return;
    go_win_input();
}

void butai_draw() {
    if (butai_active) go_win_update();
}

void butai_leave() {
    butai_active = 0;
    go_win_close();
    map_detail_on = 0;
}

int32_t go_win_deploy_cell_at() {
    const int32_t mx = mouse_x, my = mouse_y, ox = btl_map_ofs_x, oy = btl_map_ofs_y;
    if (mx < ox || my < oy || mx >= ox + kZoneW || my >= oy + kZoneH) return -1;
    if (!defence_battle() && mx < ox + kZoneHalf) return -1;
    // With 80-pixel cells, a point 250 right and 170 down from the origin gives row 2 and column
    // 3, so cell 2 x 22 + 3 = 47.
    return (my - oy) / kGoWinCell * kStripColumns + (mx - ox) / kGoWinCell;
}

void go_win_deploy_overlay_draw(SPR_DATA*) {
    if (go_win_purpose != kGoWinSquad) return;
    const int32_t first = zone_first_column();
    const bool dragging =
        chr_drag.active && (go_win_drag_state == kGoDragSquadList || go_win_drag_state == kGoDragSquadField);
    // All marks are drawn before any unit, so that a mark does not cover a unit's picture. During
    // a drag, cells the held unit may enter are marked even if they are not free.
    for (int32_t c = first; c < 4; c++)
        for (int32_t r = 0; r < kZoneRows; r++) {
            const int32_t cell = r * kStripColumns + c;
            if (btl_cell_free(cell) || (dragging && btl_cell_enterable(chr_drag.chr, cell)) || placed_at(cell))
                mark(cell);
        }
    for (int32_t c = first; c < 4; c++)
        for (int32_t r = 0; r < kZoneRows; r++) {
            const int32_t cell = r * kStripColumns + c;
            if (!placed_at(cell)) continue;
            const uint8_t* u = chr_get_by_id(deploy_at_cell(cell));
            const CHR_GFX* g = chr_gfx_get(plat::rd_i32(u, CHR::OFF_BASE_KIND));
            if (!g || !g->main) continue;
            SPR_DATA s{};
            spr_reset(&s);
            spr_set_texture(&s, g->main);
            spr_fit_texture(&s);
            s.x = btl_map_ofs_x + kGoWinCell * plat::rd_i32(u, CHR::OFF_CELL_X);
            s.y = btl_map_ofs_y + kGoWinCell * plat::rd_i32(u, CHR::OFF_CELL_Y);
            s.w = s.h = kGoWinCell;
            spr_draw(&s);
        }
}

void butai_drag_from_list() {
    uint8_t* unit = chr_drag.chr;
    judge_at_drag_point();
    over_field_test();
    const int32_t squad = butai_squad_of_button(hovered_button());
    // The squad buttons are judged before the field, and only on release. Such a drop changes the
    // unit's group and rebuilds the list, but does not place the unit.
    if (squad != 0 && released()) {
        if (unit) unit[CHR::OFF_GROUP] = static_cast<uint8_t>(squad);
        chr_list_build();
        se_play(SEID_OKU);
        go_win_slot_clear(unit);
        drag_end();
        return;
    }
    const int32_t cell = go_win_deploy_cell_at();
    if (cell < 0) {
        chr_drag.mouse_x = mouse_x;
        chr_drag.mouse_y = mouse_y;
        if (released()) {
            se_play(SEID_HANASU);
            drag_refused();
        }
        return;
    }
    const bool enterable = unit && btl_cell_enterable(unit, cell) != 0;
    if (enterable) snap_to(cell);
    if (!released()) return;
    // enterable already implies a unit, so the state read is never made through null. Snapping
    // above needs only an enterable cell; placing also needs the ready state and no bar on
    // joining.
    if (enterable && plat::rd_u32(unit, CHR::OFF_STATE) == CHR::STATE_READY && deploy_join_barred(unit) == 0) {
        place(unit, cell, true);
        drag_end();
        return;
    }
    se_play(SEID_SYS_ERR);
    drag_refused();
}

// A placed unit is moved without the ready and join tests of the list drag. A drop that is not on
// an enterable cell ends the drag without placing anything, and the sound tells a blocked cell
// from a point outside the zone.
void butai_drag_from_field() {
    uint8_t* unit = chr_drag.chr;
    judge_at_drag_point();
    over_field_test();
    const int32_t cell = go_win_deploy_cell_at();
    const bool enterable = cell >= 0 && unit && btl_cell_enterable(unit, cell) != 0;
    if (enterable) {
        snap_to(cell);
    } else if (cell < 0) {
        chr_drag.mouse_x = mouse_x;
        chr_drag.mouse_y = mouse_y;
    }
    if (!released()) return;
    if (enterable)
        place(unit, cell, false);
    else
        se_play(cell >= 0 ? SEID_SYS_ERR : SEID_HANASU);
    drag_end();
}

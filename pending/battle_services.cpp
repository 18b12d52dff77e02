// Stand-ins for the battle scene and the battle rules not built yet: each records its call (with its numbers where
// a test reads them).
#include <initializer_list>
#include <string>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/units/deploy.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "mainscene/main_mode.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

std::string id_of(const uint8_t* unit) {
    return std::to_string(unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1);
}

} // namespace

int32_t btl_sel_unit = -1;

void btl_banner_release() {
    stand_in_record("btl_banner_release");
}
void btl_maou_banner_release() {
    stand_in_record("btl_maou_banner_release");
}
void bouei_banner_release() {
    stand_in_record("bouei_banner_release");
}
int32_t bonus_turn_active() {
    stand_in_record("bonus_turn_active");
    return stand_in_script().bonus_turn;
}
int32_t nakama_join_event_id(int32_t kind) {
    stand_in_record(("nakama_join_event_id " + std::to_string(kind)).c_str());
    return stand_in_script().join_event;
}

int32_t btl_actor = -1;
int32_t btl_act_aim = -1;
int32_t btl_act_goal = -1;
// Leaves the order as it is, so that a test sees the list in the order the rules made it.
void btl_list_shuffle(int32_t*) {
    stand_in_record("btl_list_shuffle");
}

void btl_recruit_tally(const uint8_t* actor, const uint8_t* target) {
    stand_in_record(("btl_recruit_tally " + id_of(actor) + " " + id_of(target)).c_str());
}
void btl_again_reset(uint8_t* unit) {
    stand_in_record(("btl_again_reset " + id_of(unit)).c_str());
}
int32_t btl_again_roll(uint8_t* unit) {
    stand_in_record(("btl_again_roll " + id_of(unit)).c_str());
    return 0;
}

int32_t btl_sel_unit2 = -1;
// The castle's rooms of type 1; the battle scene will keep the maximum with its courage.
int32_t yuki_max_refresh() {
    return siro_room_count(1);
}
void yuki_win_open() {
    stand_in_record("yuki_win_open");
}

// --- the home field as the scene "main" runs it: the mode's enter, update and leave ---

int32_t btl_ui_hide_indicator = 0;
int32_t btl_phase = 0;
int32_t btl_phase_next = 0;
int32_t btl_hover_unit = -100;

namespace {
// The player phase's look at the cell under the pointer: a deployed unit, an enemy, another unit, a guest.
void hover_cell() {
    btl_hover_unit = -100;
    const int32_t x = mouse_x - btl_map_ofs_x, y = mouse_y - btl_map_ofs_y;
    if (x < 0 || y < 0 || mouse_y >= 553 || !btl_in_view(x / 80, y / 80)) return;
    const int32_t cell = btl_cell(x / 80, y / 80);
    for (int32_t (*look)(int32_t) : {deploy_at_cell, btl_cell_enemy, btl_cell_non_enemy, deploy_guest_at_cell}) {
        const int32_t id = look(cell);
        if (id >= 0) {
            btl_hover_unit = id;
            return;
        }
    }
}
} // namespace

// The field's bars: on while the field runs, off when it is left; the units placed meanwhile stand on the strip.
void btl_enter() {
    stand_in_record("btl_enter");
    btl_map_ofs_x = btl_map_ofs_y = 0;
    deploy_lift_all();
    sysbar_build();
    sysbar_input_on();
    comk_input_on();
    btl_phase = btl_phase_next;
    btl_phase_next = 0;
    btl_hover_unit = -1;
}
void btl_leave() {
    stand_in_record("btl_leave");
    sysbar_input_off();
    comk_input_off();
}
// The player phase reads the system bar itself: a confirm on an enabled button asks for its mode (the field's own
// button does nothing), and the unit under the pointer is looked up for the strip; the rest of the field is not
// there yet.
void btl_update() {
    stand_in_record("btl_update");
    hover_cell();
    HIT_DATA* it = sysbar_win ? hit_current_item(sysbar_win->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM) || it->value2 == 0) return;
    se_play(SEID_SYS_OK);
    const int32_t v = it->value1;
    if (v == 1 || v == 2 || (v >= 4 && v <= 10) || v == 12 || (v >= 15 && v <= 17) || v == 22) main_mode_request(v);
}
void btl_stage_flag_clear() {
    stand_in_record("btl_stage_flag_clear");
}
void btl_result_prep() {
    stand_in_record("btl_result_prep");
}
void btl_next_stage() {
    stand_in_record("btl_next_stage");
}
void btl_ui_timer_tick() {
    stand_in_record("btl_ui_timer_tick");
}
void btl_panel_requests_flush() {
    stand_in_record("btl_panel_requests_flush");
}
void btl_panels_refresh() {
    stand_in_record("btl_panels_refresh");
}
void btl_panels_reset() {
    stand_in_record("btl_panels_reset");
}
void btl_panels_release() {
    stand_in_record("btl_panels_release");
}
void btl_overlay_create() {
    stand_in_record("btl_overlay_create");
}
void btl_overlay_release() {
    stand_in_record("btl_overlay_release");
}
void btl_grid_win_close() {
    stand_in_record("btl_grid_win_close");
}
void btl_text_draw(WIN_DATA*, int32_t x, int32_t y, const char* text) {
    stand_in_record(
        ("btl_text_draw " + std::to_string(x) + " " + std::to_string(y) + " " + (text ? text : "")).c_str());
}

// The status panels of kind 2 (the character window's rows): a sprite that shows the row's board under its unit.
namespace {
void panel_board_draw(SPR_DATA* s) {
    sprite_draw_part(go_win.tex[kGoImgPanelFirst], 0, 0, s->w, s->h, s->x, s->y);
}
} // namespace
void btl_panel_init(BTL_PANEL* panel, int32_t kind) {
    if (!panel) return;
    stand_in_record(("btl_panel_init " + std::to_string(kind)).c_str());
    panel->kind = kind;
    panel->unit = nullptr;
    panel->repaint = 0;
    if (!panel->sprite) panel->sprite = spr_create();
    if (!panel->sprite) return;
    panel->sprite->visible = 0;
    panel->sprite->draw_proc = panel_board_draw;
}
void btl_panel_clear(BTL_PANEL* panel) {
    if (!panel) return;
    spr_release(panel->sprite);
    *panel = BTL_PANEL{};
}
int32_t nakama_recruiter_count() {
    return 0;
}

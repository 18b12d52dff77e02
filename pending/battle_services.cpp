// Stand-ins for the battle scene and the battle rules not built yet: each records its call (with its numbers where
// a test reads them).
#include <initializer_list>
#include <string>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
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
// The unit on the cell under the pointer, looked up as the player phase does: a deployed unit, an enemy, another
// unit, a guest; -100 for none.
int32_t unit_under_pointer() {
    const int32_t x = mouse_x - btl_map_ofs_x, y = mouse_y - btl_map_ofs_y;
    if (x < 0 || y < 0 || mouse_y >= 553 || !btl_in_view(x / 80, y / 80)) return -100;
    const int32_t cell = btl_cell(x / 80, y / 80);
    for (int32_t (*look)(int32_t) : {deploy_at_cell, btl_cell_enemy, btl_cell_non_enemy, deploy_guest_at_cell}) {
        const int32_t id = look(cell);
        if (id >= 0) return id;
    }
    return -100;
}

// The player phase's cells: a new unit under the pointer shows its panel; a confirm on a standing unit shows where
// it can move and whom it can reach; a cancel on a party member takes its next skill and explains it, elsewhere it
// clears the ranges.
void cells_input() {
    const int32_t id = unit_under_pointer();
    if (id != btl_hover_unit) {
        btl_panels_hide();
        btl_hover_unit = id;
        if (id >= 0) btl_panel_show_unit(id);
    }
    uint8_t* u = id >= 0 ? chr_get(id) : nullptr;
    if (key_trg & KEY_CONFIRM) {
        if (!u || plat::rd_u32(u, CHR::OFF_STATE) != 4) return;
        se_play(SEID_SYS_OK);
        btl_move_range_build(u);
        btl_target_cells_mark(u);
        btl_chest_near_move(u);
        btl_overlay_reset();
        btl_overlay_move_on();
        btl_overlay_targets_on(id);
    } else if (key_trg & KEY_CANCEL) {
        if (!u || plat::rd_u32(u, CHR::OFF_ROLE) != CHR::ROLE_PLAYER) {
            btl_overlay_reset();
            return;
        }
        chr_skill_cycle(u, 1);
        btl_skill_win_open(u);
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
    btl_panels_hide();
    btl_overlay_reset();
    btl_hover_unit = -100;
    sysbar_input_off();
    comk_input_off();
}
// The player phase reads the system bar itself: a confirm on an enabled button asks for its mode (the field's own
// button does nothing); off the bars the cells take the pointer; the rest of the field is not there yet.
void btl_update() {
    stand_in_record("btl_update");
    HIT_DATA* it = sysbar_win ? hit_current_item(sysbar_win->hit) : nullptr;
    if (!it) cells_input();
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
WAKU_WINDOW* btl_grid_win = nullptr;
void btl_grid_win_close() {
    stand_in_record("btl_grid_win_close");
}
int32_t nakama_recruiter_count() {
    return 0;
}

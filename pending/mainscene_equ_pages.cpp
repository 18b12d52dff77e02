// Stand-ins for the detail window's pages and page-0 dialogs that are not built yet: the description window, the
// strengthen selection with the sale and use dialogs, the job page and the character page. Each records its call;
// a dialog ends on its first frame, strengthen mode is entered and left with the page built again.
#include <string>

#include "data/rules/rule_switches.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/equ_desc.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_job.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "pending/call_record.hpp"

uint32_t equ_desc_item = 0;
int32_t equ_desc_skill = 0;

void equ_item_desc_open() {
    stand_in_record(("equ_item_desc_open " + std::to_string(equ_desc_item)).c_str());
}
void equ_skl_desc_open() {
    stand_in_record(("equ_skl_desc_open " + std::to_string(equ_desc_skill)).c_str());
}
void equ_desc_close() {
    equ_desc_item = 0;
    equ_desc_skill = 0;
}

uint32_t equ_forge_mats[kForgeMaterials] = {};
int32_t equ_soubi_dialog = 0;
TEX_DATA* equ_forge_digits = nullptr;

void equ_soubi_dialog_update() {
    stand_in_record(("equ_soubi_dialog_update " + std::to_string(equ_soubi_dialog)).c_str());
    equ_soubi_dialog = 0;
    equ_win.drag = kEquDragNone;
    if (hit_suspended) hit_resume_all();
    equ_soubi_rebuild();
}
void equ_forge_enter() {
    stand_in_record("equ_forge_enter");
    equ_soubi_leave();
    equ_win.forge_mode = 1;
    for (uint32_t& m : equ_forge_mats) m = 0;
    equ_soubi_enter();
}
void equ_forge_reset() {
    if (!equ_win.forge_mode) return;
    stand_in_record("equ_forge_reset");
    equ_win.forge_mode = 0;
    forge_sel_handle = 0;
    for (uint32_t& m : equ_forge_mats) m = 0;
    if (cfg_click_equip() && equ_soubi.selected_saved >= 0) equ_soubi.selected = equ_soubi.selected_saved;
}
void equ_forge_place(int32_t row, uint32_t item) {
    stand_in_record(("equ_forge_place " + std::to_string(row) + " " + std::to_string(item)).c_str());
}
void equ_forge_remove(uint32_t item) {
    stand_in_record(("equ_forge_remove " + std::to_string(item)).c_str());
}
bool equ_forge_add(uint32_t item) {
    stand_in_record(("equ_forge_add " + std::to_string(item)).c_str());
    return true;
}
bool equ_forge_ready() {
    return false;
}
void equ_forge_commit() {
    stand_in_record("equ_forge_commit");
}

int32_t equ_job_dialog = 0;
void equ_job_enter() {
    stand_in_record("equ_job_enter");
    equ_tab_open();
}
void equ_job_leave() {}
void equ_job_update() {
    equ_tab_hover();
}
void equ_job_upkeep() {}

int32_t equ_para_view = 0;
void equ_chr_enter() {
    stand_in_record("equ_chr_enter");
    equ_tab_open();
}
void equ_chr_leave() {}
void equ_chr_update() {
    equ_tab_hover();
}
void equ_chr_upkeep() {}

// Stand-ins for the castle's screens, alchemy and the monster house: each call that changes something is recorded.
#include "castle/castle_services.hpp"

#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "pending/call_record.hpp"
#include "pending/go_win_drag_end.hpp"
#include "platform/bytes.hpp"

uint32_t sakaba_pick = 0;
// Breeding has no parent chosen yet.
bool haigo_is_first_parent(const uint8_t*) {
    return false;
}
// Every unit may be chosen.
bool skl_denju_chr_ok(const uint8_t*) {
    return true;
}
int32_t renkin_made_percent() {
    return stand_in_script().recipe_percent;
}

// Nothing fills the cache until the castle screens exist.
TEX_DATA* kind_tex_cache[kKindTextures];

// The castle's screens as modes of the scene "main": each records its call.
int32_t siro_tab = 46;
int32_t mamono_tab = 59;
void siro_enter() {
    stand_in_record("siro_enter");
}
void siro_update() {
    stand_in_record("siro_update");
}
void siro_leave() {
    stand_in_record("siro_leave");
}
void renkin_enter() {
    stand_in_record("renkin_enter");
}
void renkin_frame() {
    stand_in_record("renkin_frame");
}
void renkin_leave() {
    stand_in_record("renkin_leave");
}
void mamono_enter() {
    stand_in_record("mamono_enter");
}
void mamono_update() {
    stand_in_record("mamono_update");
}
void mamono_leave() {
    stand_in_record("mamono_leave");
}
void drop_item_event_enter() {
    stand_in_record("drop_item_event_enter");
}
void drop_item_event_update() {
    stand_in_record("drop_item_event_update");
}

bool siro_make_drop_ok(int32_t target) {
    stand_in_record(("siro_make_drop_ok " + std::to_string(target)).c_str());
    return true;
}

// The character selection window's calls: recorded; the two drag handlers end their drags as the tab would after
// a refused drop.
void siro_chr_click() {
    stand_in_record("siro_chr_click");
}
void siro_chr_drag_from_list() {
    stand_in_drag_end("siro_chr_drag_from_list");
}
void siro_chr_drag_from_slot() {
    stand_in_drag_end("siro_chr_drag_from_slot");
}
int32_t haigo_pick_parent(int32_t unit_id) {
    return stand_in_answer(("haigo_pick_parent " + std::to_string(unit_id)).c_str()) ? 1 : 0;
}
void skl_denju_pick(int32_t unit_id) {
    stand_in_record(("skl_denju_pick " + std::to_string(unit_id)).c_str());
}
void chr_rename_pick(int32_t unit_id) {
    stand_in_record(("chr_rename_pick " + std::to_string(unit_id)).c_str());
}
void owakare_pick(int32_t unit_id) {
    stand_in_record(("owakare_pick " + std::to_string(unit_id)).c_str());
}

// Stand-ins for alchemy and the monster house: each call that changes something is recorded.
#include "castle/castle_services.hpp"

#include <string>

#include "pending/call_record.hpp"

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

// Alchemy and the monster house as modes of the scene "main": each records its call.
int32_t mamono_tab = 59;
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

// The monster house's picks from the character selection window: recorded.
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

// Stand-ins for castle management: an empty shop lineup, the rooms the test places; each call that changes
// something is recorded.
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

uint8_t shop_lineup[kShopLineupMax * 68];

int32_t siro_room_count(int32_t type) {
    return type >= 0 && type < 32 ? stand_in_script().rooms[type] : 0;
}
void siro_chr_remove(uint8_t*) {
    stand_in_record("siro_chr_remove");
}
bool siro_chr_has_mov_room(const uint8_t*) {
    return false;
}
bool siro_chr_has_sya_b_room(const uint8_t*) {
    return false;
}
bool siro_chr_has_sya_m_room(const uint8_t*) {
    return false;
}
bool siro_chr_has_fukatu_room(const uint8_t*) {
    return false;
}
// These answer by the room type the unit is placed in, which the castle keeps in the unit's record.
bool siro_chr_has_exp_room(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_ROOM_TYPE) == 19;
}
bool siro_chr_has_gold_room(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_ROOM_TYPE) == 18;
}
bool siro_chr_has_dethpena_room(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_ROOM_TYPE) == 24;
}
bool siro_chr_has_saiko_room(const uint8_t* unit) {
    return unit && plat::rd_u32(unit, CHR::OFF_ROOM_TYPE) == 23;
}
void siro_chr_leave_tamago(uint8_t*) {
    stand_in_record("siro_chr_leave_tamago");
}

uint32_t sakaba_pick = 0;
void tamago_skill_inherit(uint8_t*) {
    stand_in_record("tamago_skill_inherit");
}
// Every unit may be chosen.
bool skl_denju_chr_ok(const uint8_t*) {
    return true;
}
int32_t renkin_made_percent() {
    return stand_in_script().recipe_percent;
}

int64_t shop_purchase_total = 0;
void siro_room_reset() {
    stand_in_record("siro_room_reset");
}
void siro_tamago_cleanup() {
    stand_in_record("siro_tamago_cleanup");
}

// Nothing fills the caches until the castle screens exist.
TEX_DATA* shop_tex[kShopTextures];
int32_t shop_tex_loaded = 0;
TEX_DATA* kind_tex_cache[kKindTextures];

// The castle's screens as modes of the scene "main": each records its call.
int32_t siro_tab = 46;
int32_t mamono_tab = 59;
int32_t siro_chr_cat_count() {
    return stand_in_script().chr_cat_count;
}
int32_t drop_item_uses_left() {
    return stand_in_script().drop_uses;
}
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

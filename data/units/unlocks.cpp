#include "data/units/unlocks.hpp"

#include "castle/castle_services.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kRoomTypeBytes = static_cast<int32_t>(SP::OFF_ENCOUNTER_MUSIC - SP::OFF_AREA_UNLOCKED);

bool seen(int32_t event) {
    return sys_para && sys_para[SP::OFF_EVENT_SEEN + event] != 0;
}

bool room(int32_t type) {
    return sys_para && siro_room_count(type) >= 1;
}

bool obtained(int32_t item) {
    return sys_para && sys_para[SP::OFF_ITEM_OBTAINED + item] != 0;
}

} // namespace

bool unlock_castle() {
    return seen(392);
}
bool unlock_shop() {
    return seen(393);
}
bool unlock_quest_board() {
    return seen(394);
}
bool unlock_evt395() {
    return seen(395);
}
bool unlock_evt396() {
    return seen(396);
}
bool unlock_treasure_maps() {
    return seen(398);
}
bool unlock_evt399() {
    return seen(399);
}
bool unlock_evt400() {
    return seen(400);
}
bool unlock_special_drop() {
    return seen(401);
}
bool unlock_evt404() {
    return seen(404) && !diff_is_hard_any();
}
bool unlock_breeding() {
    return seen(405);
}
bool unlock_evt406() {
    return seen(406);
}

bool siro_has_tavern() {
    return room(10);
}
bool siro_shop_usable() {
    return seen(393) && room(11);
}
bool siro_jobchange_usable() {
    return sys_para && !diff_is_hard_any() && room(12);
}
bool siro_has_alchemy() {
    return room(13);
}
bool siro_synth_usable() {
    return seen(395) && room(14);
}
bool siro_sep_usable() {
    return seen(396) && room(15);
}

bool siro_room_type_unlocked(int32_t room_type) {
    if (room_type == 0 || room_type == 1) return true;
    if (!sys_para || room_type < 0 || room_type >= kRoomTypeBytes) return false;
    return sys_para[SP::OFF_AREA_UNLOCKED + room_type] != 0;
}

bool siro_key_item_owned(int32_t facility) {
    constexpr int32_t kKeys[6] = {2224, 2222, 2225, 2223, 2248, 2226};
    return facility >= 2 && facility <= 7 && obtained(kKeys[facility - 2]);
}

bool item_owned_2227() {
    return obtained(2227);
}

bool prog_over_100() {
    return sys_para && plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) >= 101;
}

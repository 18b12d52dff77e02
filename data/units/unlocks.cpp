/*
 * Answers whether a feature is open by reading the progress block sys_para: event and item bytes,
 * room-type bytes and the adventure level, together with the castle's room counts. Nothing is
 * cached or written, so an answer follows the block at once. Small helpers check that the block
 * exists before indexing it, and the public predicates combine them, some with the difficulty
 * setting.
 */
#include "data/units/unlocks.hpp"

#include "castle/castle_services.hpp"
#include "data/event_ids.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

namespace {

// The length of the room-type table, taken as the distance to the field after it.
constexpr int32_t kRoomTypeBytes = static_cast<int32_t>(SP::OFF_ENCOUNTER_MUSIC - SP::OFF_AREA_UNLOCKED);

// The event number is not range-checked, so it must be a valid index into the table.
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
    return seen(kEventUnlockCastle);
}
bool unlock_shop() {
    return seen(kEventUnlockShop);
}
bool unlock_quest_board() {
    return seen(kEventUnlockQuestBoard);
}
bool unlock_evt395() {
    return seen(kEventUnlockForge);
}
bool unlock_evt396() {
    return seen(kEventUnlockSplitPot);
}
bool unlock_treasure_maps() {
    return seen(kEventUnlockTreasureMaps);
}
bool unlock_evt399() {
    return seen(kEventUnlockMapCommands);
}
bool unlock_evt400() {
    return seen(kEventUnlockAlchemy);
}
bool unlock_special_drop() {
    return seen(kEventUnlockSpecialDrop);
}
bool unlock_evt404() {
    return seen(kEventUnlockJobAltar) && !diff_is_hard_any();
}
bool unlock_breeding() {
    return seen(kEventUnlockBreeding);
}
bool unlock_evt406() {
    return seen(kEventUnlockNewRooms);
}

bool siro_has_tavern() {
    return room(10);
}
bool siro_shop_usable() {
    return seen(kEventUnlockShop) && room(11);
}
// Depends on the room and the difficulty; unlike the shop, it does not ask for an event.
bool siro_jobchange_usable() {
    return sys_para && !diff_is_hard_any() && room(12);
}
bool siro_has_alchemy() {
    return room(13);
}
bool siro_synth_usable() {
    return seen(kEventUnlockForge) && room(14);
}
bool siro_sep_usable() {
    return seen(kEventUnlockSplitPot) && room(15);
}

bool siro_room_type_unlocked(int32_t room_type) {
    // Types 0 and 1 are open even when no block is bound, so this test precedes the null check.
    if (room_type == 0 || room_type == 1) return true;
    if (!sys_para || room_type < 0 || room_type >= kRoomTypeBytes) return false;
    return sys_para[SP::OFF_AREA_UNLOCKED + room_type] != 0;
}

bool siro_key_item_owned(int32_t facility) {
    // Indexed by facility minus 2: facility 4 reads the third key, 2225. The range test in the
    // next statement guards the lookup.
    constexpr int32_t kKeys[6] = {2224, 2222, 2225, 2223, 2248, 2226};
    return facility >= 2 && facility <= 7 && obtained(kKeys[facility - 2]);
}

bool item_owned_2227() {
    return obtained(2227);
}

bool prog_over_100() {
    return sys_para && plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) >= 101;
}

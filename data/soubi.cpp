// Equipment slots of a unit: handles in the slots of its current equipment set, the instance's wearer in step.
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/item_inst_layout.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"

namespace {

// Accessory slots run from 4 up to the slot before the first-free marker 25.
constexpr uint32_t kAccessoryMax = CHR::SLOT_FIRST_FREE_ACCESSORY - CHR::SLOT_ACCESSORY_FIRST;

// The take-off entry of the equipment lists.
bool is_nothing(uint32_t handle) {
    return item_is_2399(handle);
}

// A wearer of 0 stands for nobody. A handle that does not resolve is ignored.
void clear_wearer(uint32_t handle) {
    if (uint8_t* r = bag_handle_resolve(handle)) plat::wr_u16(r, IINST::OFF_WEARER, 0);
}

// Goes through all equipment sets, not just the current one, because the same handle may stand in
// several of them.
void clear_slots_holding(uint8_t* unit, uint32_t handle) {
    for (uint32_t set = 0; set < CHR::EQUIPSET_COUNT; set++)
        for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++)
            if (plat::rd_u32(unit, CHR::equip_slot(set, s)) == handle) plat::wr_u32(unit, CHR::equip_slot(set, s), 0);
}

uint32_t slot_get(const uint8_t* unit, uint32_t slot) {
    return plat::rd_u32(unit, chr_equip_slot_off(unit, slot));
}

// Writes the slot of the current set and the wearer together so that both agree. It does not
// release what the slot held; the caller has to do that first.
void put(uint8_t* unit, uint32_t slot, uint32_t handle) {
    plat::wr_u32(unit, chr_equip_slot_off(unit, slot), handle);
    soubi_mark(unit, handle);
}

// Slot s (any but the first-free marker): the old content and the new handle come off, the new one goes in.
int32_t equip_at(uint8_t* unit, uint32_t handle, uint32_t s) {
    uint32_t old = slot_get(unit, s);
    if (old) soubi_unequip(unit, old);
    // Taking the handle off first keeps it from standing in two slots: moved from slot 1 to slot
    // 4, it leaves slot 1 empty. This clears the slots of this unit alone.
    soubi_unequip(unit, handle);
    if (!is_nothing(handle)) put(unit, s, handle);
    return static_cast<int32_t>(s);
}

} // namespace

int32_t soubi_mark(uint8_t* unit, uint32_t handle) {
    uint8_t* r = bag_handle_resolve(handle);
    if (!unit || !r) return 0;
    // The wearer field is 16 bits wide, so the low 16 bits of the unit id are what it keeps.
    plat::wr_u16(r, IINST::OFF_WEARER, static_cast<uint16_t>(plat::rd_i32(unit, CHR::OFF_UNIT_ID)));
    return 1;
}

// Returns 0 and changes no slot when the handle does not resolve.
int32_t soubi_unequip(uint8_t* unit, uint32_t handle) {
    if (!unit || !bag_handle_resolve(handle)) return 0;
    clear_slots_holding(unit, handle);
    clear_wearer(handle);
    return 1;
}

int32_t soubi_unequip_any(uint32_t handle) {
    uint8_t* r = bag_handle_resolve(handle);
    if (!r) return 0;
    // The wearer is read from the instance before clear_wearer erases it. If no such unit is
    // found, the instance is still released.
    if (uint8_t* unit = chr_get_by_id(plat::rd_u16(r, IINST::OFF_WEARER))) clear_slots_holding(unit, handle);
    clear_wearer(handle);
    return 1;
}

void soubi_clear_all(uint8_t* unit) {
    if (!unit) return;
    // Each slot is read afresh because taking off one handle also empties its slots in later sets.
    for (uint32_t set = 0; set < CHR::EQUIPSET_COUNT; set++)
        for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++)
            if (uint32_t h = plat::rd_u32(unit, CHR::equip_slot(set, s))) soubi_unequip(unit, h);
}

// Returns the slot used or -1. The first-free marker picks the first empty accessory slot among
// those the unit may use: with 3 usable, slots 4, 5 and 6 are tried, and -1 means they are full.
int32_t soubi_equip(uint8_t* unit, uint32_t handle, int32_t slot) {
    if (!unit || handle == 0 || slot < 0 || slot >= static_cast<int32_t>(CHR::EQUIP_SLOTS)) return -1;
    if (slot != static_cast<int32_t>(CHR::SLOT_FIRST_FREE_ACCESSORY)) return equip_at(unit, handle, slot);
    uint32_t count = plat::rd_u32(unit, CHR::OFF_ACC_USABLE);
    if (count < 1) return -1;
    // Without the cap, a larger count would run the search into the marker slot and beyond.
    if (count > kAccessoryMax) count = kAccessoryMax;
    for (uint32_t s = CHR::SLOT_ACCESSORY_FIRST; s < CHR::SLOT_ACCESSORY_FIRST + count; s++) {
        if (slot_get(unit, s) != 0) continue;
        if (!is_nothing(handle)) put(unit, s, handle);
        return static_cast<int32_t>(s);
    }
    return -1;
}

int32_t soubi_equip_swap(uint32_t handle, int32_t slot) {
    uint8_t* unit = party_sel_unit;
    if (!unit || handle == 0) return -1;
    if (slot < 0 || slot >= static_cast<int32_t>(CHR::EQUIP_SLOTS) ||
        slot == static_cast<int32_t>(CHR::SLOT_FIRST_FREE_ACCESSORY) || slot == static_cast<int32_t>(CHR::SLOT_EXTRA))
        return soubi_equip(unit, handle, slot);
    // Both the handle's present slot and the target's content are noted first, since equip_at
    // clears them. With A in slot 4 and B in slot 5, moving A to 5 sets from to 4 and old to B,
    // and B then goes into slot 4.
    int32_t from = -1;
    for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++)
        if (slot_get(unit, s) == handle) from = static_cast<int32_t>(s);
    uint32_t old = slot_get(unit, slot);
    equip_at(unit, handle, slot);
    // The two items change places.
    if (old && from >= 0) put(unit, from, old);
    return slot;
}

/*
 * Holds the target of the set-up screen and edits the formation slots, which are unit ids in
 * SYS_PARA. Setting the target comes first, because it fixes the area, group and capacity the
 * other calls work with. A drop checks the unit, takes it out of the current group and then writes
 * it to its new slot, so that it stands in the group once. The counts turn the ids back into units
 * and take those that are free and ready.
 */
#include "quest/formation.hpp"

#include <algorithm>

#include "data/chr_para_layout.hpp"
#include "data/main_scene_calls.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/stage_build.hpp"
#include "quest/tizu_block.hpp"

uint32_t btl_setup_active = 0;
int32_t btl_setup_purpose = 0;
int32_t btl_setup_target = 0;
int32_t btl_setup_area = 0;
int32_t btl_setup_group = 0;
int32_t btl_setup_capacity = 0;

namespace {

constexpr int32_t kLastLimitBreak = 115, kFirstLimitBreak = 111, kLastLaunchCount = 10;

// Slots are stored by area, then group, then slot: area 1, group 2, slot 3 is word (16 + 2) * 16 +
// 3 = 291, or byte 1164. The indices must have passed slot_in_range, since a negative one could
// become a huge offset.
uint32_t slot_off(int32_t area, int32_t group, int32_t slot) {
    return SP::OFF_FORMATION + 4 * static_cast<uint32_t>((area * kFormationGroups + group) * kFormationSlots + slot);
}
bool slot_in_range(int32_t area, int32_t group, int32_t slot) {
    return area >= 0 && area < kFormationAreas && group >= 0 && group < kFormationGroups && slot >= 0 &&
           slot < kFormationSlots;
}
int32_t id_of(const uint8_t* unit) {
    return plat::rd_i32(unit, CHR::OFF_UNIT_ID);
}
// The capacity is a global that other code can write, so it is clamped again before it bounds a
// loop.
int32_t usable_slots() {
    return std::clamp(btl_setup_capacity, 0, kFormationSlots);
}
// The null check has to stand here, because btl_setup_unit_free answers true for no unit.
bool ready(const uint8_t* unit) {
    return unit && btl_setup_unit_free(unit) && plat::rd_u32(unit, CHR::OFF_STATE) == CHR::STATE_READY;
}

} // namespace

int32_t formation_area_of(int32_t purpose) {
    switch (purpose) {
    case kSortieQuest:
        return 0;
    case kSortieTizu:
        return 1;
    case kSortieHaken:
        return 2;
    case kSortieTansaku:
        return 3;
    default:
        return -1;
    }
}

int32_t formation_slot_id(int32_t area, int32_t group, int32_t slot) {
    if (!sys_para || !slot_in_range(area, group, slot)) return 0;
    return plat::rd_i32(sys_para, slot_off(area, group, slot));
}

// Without a record, or with an index out of range, the write is dropped and the caller is not
// told.
void formation_slot_set(int32_t area, int32_t group, int32_t slot, int32_t unit_id) {
    if (sys_para && slot_in_range(area, group, slot)) plat::wr_i32(sys_para, slot_off(area, group, slot), unit_id);
}

void btl_setup_target_set(int32_t purpose, int32_t target) {
    btl_setup_purpose = purpose;
    btl_setup_target = target;
    // A purpose with no area of its own gives -1 and falls back to area 0, which quests use.
    btl_setup_area = std::max(formation_area_of(purpose), 0);
    btl_setup_group = 0;
    // For every purpose but a quest the target is taken as a treasure map id.
    const int32_t capacity = purpose == kSortieQuest ? quest_max_sortie(target) : tizu_party_max(target);
    btl_setup_capacity = std::clamp(capacity, 0, kFormationSlots);
    btl_setup_active = 1;
    // Empties all 16 slots and not just the usable ones, so that no id stays behind past the new
    // capacity.
    for (int32_t s = 0; s < kFormationSlots; s++) formation_slot_set(btl_setup_area, 0, s, 0);
    btl_setup_preview_load();
}

bool btl_setup_is_open() {
    return btl_setup_active != 0;
}

bool btl_setup_limit_break_active() {
    if (!btl_setup_active || btl_setup_purpose != kSortieQuest) return false;
    const int32_t d = sortie_fixed_definition();
    return d >= kFirstLimitBreak && d <= kLastLimitBreak;
}

// A slot out of range reads as id 0 and so gives null, just like an empty one.
uint8_t* btl_setup_slot_unit(int32_t group, int32_t slot) {
    const int32_t id = formation_slot_id(btl_setup_area, group, slot);
    return id != 0 ? chr_get_by_id(id) : nullptr;
}

int32_t btl_setup_group_ready_count(int32_t group) {
    int32_t n = 0;
    for (int32_t s = 0; s < usable_slots(); s++)
        if (ready(btl_setup_slot_unit(group, s))) n++;
    return n;
}

int32_t btl_setup_limit() {
    const int32_t n = btl_setup_group_ready_count(btl_setup_group);
    // For fixed quest 115, nine ready units count as 0 and ten as 10.
    if (btl_setup_purpose == kSortieQuest && sortie_fixed_definition() == kLastLimitBreak)
        return n == kLastLaunchCount ? n : 0;
    return n;
}

// The answer depends on the quest the screen is open on, so it can change for the same unit when
// the target does.
bool btl_setup_unit_free(const uint8_t* unit) {
    return !unit || !genkai_unit_blocked(unit);
}

// Clears each slot of the current group that holds the id, even past the capacity. The information
// box is not drawn again here; in a drop, the placing that follows does it.
void btl_setup_unit_remove(const uint8_t* unit) {
    if (!unit) return;
    const int32_t id = id_of(unit);
    for (int32_t s = 0; s < kFormationSlots; s++)
        if (formation_slot_id(btl_setup_area, btl_setup_group, s) == id)
            formation_slot_set(btl_setup_area, btl_setup_group, s, 0);
}

// Replaces whatever id the slot held. The slot is checked against the 16 stored ones and not
// against the capacity, which btl_setup_can_drop looks after.
bool btl_setup_unit_place(int32_t group, int32_t slot, const uint8_t* unit) {
    if (!unit || !btl_setup_unit_free(unit) || !slot_in_range(btl_setup_area, group, slot)) return false;
    formation_slot_set(btl_setup_area, group, slot, id_of(unit));
    btl_setup_info_refresh();
    return true;
}

void btl_setup_group_clear() {
    for (int32_t s = 0; s < kFormationSlots; s++) formation_slot_set(btl_setup_area, btl_setup_group, s, 0);
    btl_setup_info_refresh();
}

bool btl_setup_slot_valid(int32_t slot) {
    return slot >= 0 && slot < btl_setup_capacity;
}

bool btl_setup_can_drop(int32_t cell, const uint8_t* unit) {
    return unit && btl_setup_slot_valid(cell) && btl_setup_unit_free(unit);
}

bool btl_setup_drop(int32_t cell, const uint8_t* unit) {
    if (!btl_setup_can_drop(cell, unit)) return false;
    // A cost equal to the limit passes. The test comes before the removal, so a refused unit keeps
    // its old slot.
    if (plat::rd_i64(unit, CHR::OFF_COST_USED) > plat::rd_i64(unit, CHR::OFF_COST_LIMIT)) return false;
    // Has to come before the placing: it goes by id and would otherwise clear the new slot as
    // well.
    btl_setup_unit_remove(unit);
    return btl_setup_unit_place(btl_setup_group, cell, unit);
}

int32_t btl_setup_cell_unit(int32_t cell) {
    return formation_slot_id(btl_setup_area, btl_setup_group, cell);
}

// While the screen is closed nobody is in the party, even if the slots still hold ids.
bool btl_setup_in_party(const uint8_t* unit) {
    if (!unit || !btl_setup_active) return false;
    const int32_t id = id_of(unit);
    for (int32_t s = 0; s < kFormationSlots; s++)
        if (formation_slot_id(btl_setup_area, btl_setup_group, s) == id) return true;
    return false;
}

int32_t btl_setup_capacity_get() {
    return btl_setup_capacity;
}

int32_t btl_setup_ready_count_get() {
    return btl_setup_group_ready_count(btl_setup_group);
}

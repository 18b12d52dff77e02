/*
 * Finds, hands out and frees unit records, which lie in fixed slots inside the save block and are
 * split into ranges for the player's pool and the stage units. Lookups walk the slots in order and
 * go by each record's in-use mark. Slots and ids are allocated separately, and neither step marks
 * the record as used. A creator must therefore write the id and the mark before allocating for the
 * next unit. The id counts are shared by the functions here and are only as fresh as the last
 * rebuild.
 */
#include "data/units/chr_records.hpp"

#include <cstring>

#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kIdMax = 4095;
constexpr int32_t kPoolIdFirst = 256;
constexpr int32_t kStageIdFirst = 3072;

// One count per unit id 0-4095, rebuilt from the in-use records before each allocation.
uint8_t id_counts[kIdMax + 1];

// Both ends belong to the range.
struct Range {
    int32_t first, last;
};

// Without sys_para every world flag reads as 0, so probe mode and missions count as off.
uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}

// Accepts null, so the result of chr_get_by_slot can be passed straight in.
bool in_use(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_IN_USE) != 0;
}

bool mission() {
    return world_u32(SP::OFF_MISSION_FLAG) != 0;
}

Range bank_range(int32_t bank) {
    if (bank == kBankPool) return {CHR_SLOTS::POOL_FIRST, CHR_SLOTS::POOL_LAST};
    if (bank == kBankMission) return {CHR_SLOTS::STAGE2_FIRST, CHR_SLOTS::STAGE2_LAST};
    // Only a bank other than the pool and the mission bank gets this far. Probe mode is tested
    // before the mission, so it wins when both are set.
    if (world_u32(SP::OFF_PROBE_MODE)) return {CHR_SLOTS::PROBE_FIRST, CHR_SLOTS::PROBE_LAST};
    if (mission()) return {CHR_SLOTS::STAGE2_FIRST, CHR_SLOTS::STAGE2_LAST};
    return {CHR_SLOTS::STAGE1_FIRST, CHR_SLOTS::STAGE1_LAST};
}

// The stage units' range that counts now: bank 1's, or during a mission the mission's.
Range active_stage_range() {
    // Unlike bank_range, this does not look at probe mode.
    return mission() ? Range{CHR_SLOTS::STAGE2_FIRST, CHR_SLOTS::STAGE2_LAST}
                     : Range{CHR_SLOTS::STAGE1_FIRST, CHR_SLOTS::STAGE1_LAST};
}

void count_ids() {
    std::memset(id_counts, 0, sizeof(id_counts));
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!in_use(u)) continue;
        int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        // Ids outside the table are skipped, which keeps the index in bounds.
        if (id >= 0 && id <= kIdMax) id_counts[id]++;
    }
}

// Wipes the records whether in use or not. The formation, equipment and castle are not told, which
// is what chr_delete does for a single unit.
void clear_slots(int32_t first, int32_t last) {
    for (int32_t slot = first; slot <= last; slot++)
        if (uint8_t* u = chr_get_by_slot(slot)) std::memset(u, 0, CHR::SIZE);
}

template <typename F> void each_pool_unit(F f) {
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (in_use(u)) f(u);
    }
}

bool pool_has_state(uint32_t state) {
    bool found = false;
    each_pool_unit([&](uint8_t* u) { found = found || plat::rd_u32(u, CHR::OFF_STATE) == state; });
    return found;
}

void pool_state_to_ready(uint32_t state) {
    each_pool_unit([&](uint8_t* u) {
        if (plat::rd_u32(u, CHR::OFF_STATE) == state) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    });
}

} // namespace

uint8_t* chr_get_by_slot(int32_t slot) {
    // Null both before the save block exists and for a slot out of range; the loops in this file
    // rely on that.
    if (!game_para || slot < 0 || slot >= static_cast<int32_t>(SAVE::CHR_COUNT)) return nullptr;
    return game_para + SAVE::OFF_CHR_PARA + static_cast<uint32_t>(slot) * CHR::SIZE;
}

// If two records bore the same id, the one in the lower slot would be returned.
uint8_t* chr_get_by_id(int32_t unit_id) {
    if (unit_id < 0) return nullptr;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (in_use(u) && plat::rd_i32(u, CHR::OFF_UNIT_ID) == unit_id) return u;
    }
    return nullptr;
}

uint8_t* chr_get(int32_t unit_id) {
    return chr_get_by_id(unit_id);
}

// Takes the first record of the kind in slot order, whichever side it belongs to. For the player's
// own unit use chr_hired_of_kind.
int32_t chr_id_of_kind(int32_t kind) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (in_use(u) && plat::rd_i32(u, CHR::OFF_KIND) == kind) return plat::rd_i32(u, CHR::OFF_UNIT_ID);
    }
    return -1;
}

uint8_t* chr_get_by_kind(int32_t kind) {
    int32_t id = chr_id_of_kind(kind);
    return id == -1 ? nullptr : chr_get_by_id(id);
}

// The slot comes back zeroed but still free, so a second call before the caller sets the in-use
// mark returns the same slot. -1 means the range is full.
int32_t chr_slot_alloc(int32_t bank) {
    Range r = bank_range(bank);
    for (int32_t slot = r.first; slot <= r.last; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!u || in_use(u)) continue;
        std::memset(u, 0, CHR::SIZE);
        return slot;
    }
    return -1;
}

int32_t chr_slot_alloc_pool() {
    return chr_slot_alloc(kBankPool);
}

int32_t chr_slot_alloc_stage() {
    return chr_slot_alloc(kBankStage);
}

// Pool ids are taken upwards from 256. Stage ids start at 3072, so with 3072 and 3073 in use the
// next is 3074. Once 3072-4095 are used up the search goes down from 3071, which leaves the low
// ids, where the pool starts, until last. 0 means that no id is free.
int32_t chr_id_alloc(int32_t bank) {
    count_ids();
    if (bank == kBankPool) {
        for (int32_t id = kPoolIdFirst; id <= kIdMax; id++)
            if (id_counts[id] == 0) return id;
        return 0;
    }
    for (int32_t id = kStageIdFirst; id <= kIdMax; id++)
        if (id_counts[id] == 0) return id;
    for (int32_t id = kIdMax; id > kPoolIdFirst; id--)
        if (id_counts[id] == 0) return id;
    for (int32_t id = kPoolIdFirst; id <= kIdMax; id++)
        if (id_counts[id] == 0) return id;
    return 0;
}

// Reads the counts of the last rebuild, so units created or deleted since then are not reflected.
uint32_t chr_id_count(int32_t unit_id) {
    return unit_id >= 0 && unit_id <= kIdMax ? id_counts[unit_id] : 0;
}

void chr_ids_rebuild() {
    count_ids();
    if (!sys_para) return;
    // Empties formation entries whose unit no longer exists. An id of 0 marks an entry that is
    // already empty.
    for (uint32_t i = 0; i < SP::FORMATION_ENTRIES; i++) {
        int32_t id = plat::rd_i32(sys_para, SP::OFF_FORMATION + 4 * i);
        if (id != 0 && chr_id_count(id) == 0) plat::wr_u32(sys_para, SP::OFF_FORMATION + 4 * i, 0);
    }
}

void chr_delete(uint8_t* unit) {
    if (!unit) return;
    // The id is needed to clear the formation, and the equipment and castle calls take the record
    // itself, so the wipe has to be the last step.
    int32_t id = plat::rd_i32(unit, CHR::OFF_UNIT_ID);
    if (sys_para)
        for (uint32_t i = 0; i < SP::FORMATION_ENTRIES; i++)
            if (plat::rd_i32(sys_para, SP::OFF_FORMATION + 4 * i) == id)
                plat::wr_u32(sys_para, SP::OFF_FORMATION + 4 * i, 0);
    soubi_clear_all(unit);
    siro_chr_remove(unit);
    std::memset(unit, 0, CHR::SIZE);
}

void chr_stage_units1_clear() {
    clear_slots(CHR_SLOTS::STAGE1_FIRST, CHR_SLOTS::STAGE1_LAST);
}

void chr_stage_units2_clear() {
    clear_slots(CHR_SLOTS::STAGE2_FIRST, CHR_SLOTS::STAGE2_LAST);
}

int32_t chr_stage_units_alive_here() {
    Range r = active_stage_range();
    int32_t n = 0;
    for (int32_t slot = r.first; slot <= r.last; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!in_use(u) || !chr_at_place(u)) continue;
        // A unit counts only with a stage marker, no battle mark and HP above 0.
        if (plat::rd_u32(u, CHR::OFF_BATTLE_MARK) == 0 && plat::rd_u32(u, CHR::OFF_STAGE_MARKER) != 0 &&
            plat::rd_i64(u, CHR::OFF_HP) > 0)
            n++;
    }
    return n;
}

bool chr_stage_units_nearly_full() {
    Range r = active_stage_range();
    int32_t free_slots = 0;
    for (int32_t slot = r.first; slot <= r.last; slot++)
        if (!in_use(chr_get_by_slot(slot))) free_slots++;
    // A single free slot already counts as nearly full.
    return free_slots < 2;
}

// An enemy of the kind on the field (its record lies before the player's) does not hide the player's own unit.
uint8_t* chr_hired_of_kind(int32_t kind) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        // A unit still on offer is not hired yet, so it is passed over.
        if (in_use(u) && plat::rd_i32(u, CHR::OFF_KIND) == kind && plat::rd_u32(u, CHR::OFF_ROLE) == CHR::ROLE_PLAYER &&
            plat::rd_u32(u, CHR::OFF_STATE) != CHR::STATE_OFFERED)
            return u;
    }
    return nullptr;
}

bool chr_kind_is_hired(int32_t kind) {
    return chr_hired_of_kind(kind) != nullptr;
}

bool chr_pool_has_state12() {
    return pool_has_state(CHR::STATE_WARMING);
}
bool chr_pool_has_state14() {
    return pool_has_state(14);
}
void chr_pool_clear_state27() {
    pool_state_to_ready(27);
}
void chr_pool_clear_state26() {
    pool_state_to_ready(26);
}

// Counts units in the pool in whatever state they are, not just the hired ones.
int32_t kind_pool_count(int32_t kind) {
    int32_t n = 0;
    each_pool_unit([&](uint8_t* u) { n += plat::rd_i32(u, CHR::OFF_KIND) == kind ? 1 : 0; });
    return n;
}

int32_t pool_monster_count() {
    int32_t n = 0;
    each_pool_unit([&](uint8_t* u) { n += kind_is_human(plat::rd_i32(u, CHR::OFF_KIND)) ? 0 : 1; });
    return n;
}

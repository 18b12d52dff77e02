#include "quest/map_floor.hpp"

#include <cstring>
#include <iterator>
#include <utility>

#include "data/run_tables.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/floor_events.hpp"
#include "shell/common/random.hpp"

uint32_t floor_pick_tbl[kFloorPatterns * kFloorPositions * kFloorPickSlots];

namespace {

constexpr int32_t kPlans = static_cast<int32_t>(FLOOR::COUNT);
constexpr int32_t kPlanColumns = 4;

// Chapters' fixed companions, ten kinds a chapter, ended by the first value below 1.
constexpr int16_t kChapterCompanions[11][10] = {
    {0},           {600, 601, 0}, {602, 603, 0}, {605, 0}, {606, 607, 0}, {608, 0},
    {609, 610, 0}, {611, 0},      {612, 613, 0}, {614, 0}, {650, 0},
};

int32_t chapter() {
    return plat::rd_i32(sys_para, SP::OFF_CHAPTER);
}

uint32_t& pick_mark(int32_t pattern, int32_t position, int32_t slot) {
    return floor_pick_tbl[(pattern * kFloorPositions + position) * kFloorPickSlots + slot];
}

// The scan both kinds of pick end with: the first free slot from `start` on; slots 0-3 are taken as found, a
// free slot beyond them gives slot 0 instead.
int32_t pick_scan(int32_t pattern, int32_t position, int32_t start) {
    for (int32_t i = 0; i < kFloorVariantSlots; i++) {
        const int32_t slot = (start + i) % kFloorVariantSlots;
        if (pick_mark(pattern, position, slot)) continue;
        const int32_t taken = slot <= 3 ? slot : 0;
        pick_mark(pattern, position, taken) = 1;
        return taken;
    }
    return 0;
}

int32_t variant_of(int32_t slot) {
    if (slot <= 3) return 0;
    return slot <= 8 ? slot - 3 : 6;
}

int32_t rnd_mod(int32_t n) {
    return (rnd_get() & 0xFFFF) % n;
}

// The first record owned by the chapter, or by no chapter (0); -1 when none.
int32_t record_of(int32_t owner) {
    for (int32_t i = 0; i < kPlans; i++)
        if (plat::rd_i32(sys_para, SP::OFF_FLOOR_PLANS + i * FLOOR::SIZE + FLOOR::OFF_CHAPTER) == owner) return i;
    return -1;
}
int32_t free_record() {
    return record_of(0);
}
int32_t chapter_record() {
    return chapter() == 0 ? -1 : record_of(chapter());
}

// The first free record becomes the current chapter's, current and reset; false when every one is taken.
bool claim_free_record() {
    const int32_t i = free_record();
    if (i < 0) return false;
    uint8_t* plan = map_floor_at(i);
    plat::wr_i32(plan, FLOOR::OFF_CHAPTER, chapter());
    plat::wr_i32(sys_para, SP::OFF_FLOOR_CURRENT, i);
    map_floor_reset(plan);
    return true;
}

} // namespace

uint8_t* map_floor_at(int32_t i) {
    if (!sys_para || i < 0 || i >= kPlans) return nullptr;
    return sys_para + SP::OFF_FLOOR_PLANS + i * FLOOR::SIZE;
}

uint8_t* map_floor_current() {
    if (!sys_para) return nullptr;
    const int32_t i = plat::rd_i32(sys_para, SP::OFF_FLOOR_CURRENT);
    return map_floor_at(i >= 0 && i < kPlans ? i : 0);
}

int32_t map_floor_pick(int32_t pattern, int32_t position, int32_t sequential) {
    if (pattern < 0 || pattern >= kFloorPatterns || position < 0 || position >= kFloorPositions) return 0;
    if (sequential) return pick_scan(pattern, position, 0);
    rnd_get(); // drawn and not used
    for (int32_t tries = 0; tries < kFloorVariantSlots; tries++) {
        const int32_t slot = rnd_mod(kFloorVariantSlots);
        if (!pick_mark(pattern, position, slot)) {
            pick_mark(pattern, position, slot) = 1;
            return slot;
        }
    }
    return pick_scan(pattern, position, rnd_mod(kFloorVariantSlots));
}

void map_dungeon_plan() {
    if (!sys_para) return;
    plat::wr_u32(sys_para, SP::OFF_FLOOR_PLANS_MADE, 1);

    // Each plan row holds the four patterns once; rows start from the four rotations in turn.
    int32_t m[kPlans][kPlanColumns];
    for (int32_t r = 0; r < kPlans; r++)
        for (int32_t j = 0; j < kPlanColumns; j++) m[r][j] = (r % kPlanColumns + j) % kPlanColumns;
    for (auto& row : m) {
        const int32_t a = rnd_get() & 3, b = rnd_get() & 3;
        std::swap(row[a], row[b]);
    }
    // Swaps between rows, kept only while neither row would hold a pattern three times.
    for (int32_t r = 0; r < kPlans; r++) {
        const int32_t a = rnd_get() & 3, b = rnd_get() & 3, q = rnd_mod(kPlans);
        int32_t in_r = 0, in_q = 0;
        for (int32_t j = 0; j < kPlanColumns; j++) {
            if (j != a && m[r][j] == m[q][b]) in_r++;
            if (j != b && m[q][j] == m[r][a]) in_q++;
        }
        if (in_r < 2 && in_q < 2) std::swap(m[r][a], m[q][b]);
    }

    std::memset(floor_pick_tbl, 0, sizeof(floor_pick_tbl));
    for (int32_t r = 0; r < kPlans; r++) {
        uint8_t* plan = map_floor_at(r);
        std::memset(plan, 0, FLOOR::SIZE);
        int32_t k = 0, last_pattern = -1, last_slot = -1;
        for (int32_t j = 0; j < kPlanColumns; j++) {
            const int32_t pattern = m[r][j];
            for (int32_t position = j == 0 ? 1 : 0; position < kFloorPositions; position++, k++) {
                // The start of a plan, and the segment after one that ends in a passage, take the plain variant.
                const bool sequential = k < 3 || (last_pattern == 2 && last_slot == 9) ||
                                        (last_pattern == 3 && (last_slot == 7 || last_slot == 8));
                const int32_t picked = map_floor_pick(pattern, position, sequential ? 1 : 0);
                const int32_t slot = sequential ? 0 : picked;
                last_pattern = pattern;
                last_slot = picked;
                plat::wr_u16(plan, FLOOR::OFF_SEGMENTS + 2 * k,
                             static_cast<uint16_t>(floor_segment_map(pattern, position, variant_of(slot))));
            }
        }
        plat::wr_u16(plan, FLOOR::OFF_ANTECHAMBER, FLOOR::ANTECHAMBER_MAP);
        plat::wr_u16(plan, FLOOR::OFF_BOSS_ROOM, FLOOR::BOSS_ROOM_MAP);
        plat::wr_u32(plan, FLOOR::OFF_WORD, 0);
    }
}

void map_floor_open() {
    if (!sys_para) return;
    if (plat::rd_u32(sys_para, SP::OFF_FLOOR_PLANS_MADE) == 0) map_dungeon_plan();
    // A chapter whose door is taken again goes back to its own floor, fresh: a second record would never be shown
    // (the floor strip finds the chapter's first) and would only bring the remaking of every plan nearer. With every
    // record taken the plans are remade below, as for any chapter.
    if (const int32_t own = chapter_record(); own >= 0 && free_record() >= 0) {
        plat::wr_i32(sys_para, SP::OFF_FLOOR_CURRENT, own);
        map_floor_reset(map_floor_at(own));
        return;
    }
    if (claim_free_record()) return;
    // Every record taken: new plans free them all.
    plat::wr_u32(sys_para, SP::OFF_FLOOR_PLANS_MADE, 0);
    map_dungeon_plan();
    claim_free_record();
}

void map_floor_find() {
    if (!sys_para) return;
    if (const int32_t i = record_of(chapter()); i >= 0) {
        plat::wr_i32(sys_para, SP::OFF_FLOOR_CURRENT, i);
        return;
    }
    claim_free_record();
}

void map_floor_reset(uint8_t* record) {
    if (!record || !sys_para) return;
    plat::wr_u32(record, FLOOR::OFF_WORD, 0);
    chr_stage_units1_clear();
    chr_stage_units2_clear();
    run_tables_build();
    map_floor_events();
    plat::wr_u32(sys_para, SP::OFF_FIRST_POPULATION, 0);
}

void map_floor_first_units() {
    if (!sys_para || plat::rd_u32(sys_para, SP::OFF_FLOOR_COMPANIONS_MADE) != 0) return;
    plat::wr_u32(sys_para, SP::OFF_FLOOR_COMPANIONS_MADE, 1);
    const int32_t c = chapter();
    if (c < 0 || c >= static_cast<int32_t>(std::size(kChapterCompanions))) return;
    for (int16_t kind : kChapterCompanions[c]) {
        if (kind < 1) break;
        nakama_add_lv1(kind);
    }
}

void map_floor_clear_count() {
    if (!sys_para) return;
    const int32_t c = chapter();
    if (c >= 0 && c < static_cast<int32_t>(SP::CHAPTER_FLOOR_BYTES)) {
        uint8_t& n = sys_para[SP::OFF_CHAPTER_FLOORS + c];
        if (n < 255) n++;
    }
    const uint32_t total = plat::rd_u32(sys_para, SP::OFF_FLOORS_CLEARED);
    if (total < UINT32_MAX) plat::wr_u32(sys_para, SP::OFF_FLOORS_CLEARED, total + 1);
}

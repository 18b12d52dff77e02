#include "quest/map_strip.hpp"

#include <cstring>

#include "data/chr_gfx.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/map_cells.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_floor.hpp"
#include "quest/map_kiri.hpp"
#include "quest/map_tables.hpp"
#include "quest/strip_layout.hpp"

int32_t map_strip_active = 0;

namespace {

constexpr int32_t kStageObstacles = 228;
// Map cells (column, row) of stage 228 that hold an obstacle.
constexpr int32_t kStage228Cells[8][2] = {{0, 3}, {5, 4}, {5, 6}, {0, 7}, {15, 3}, {10, 4}, {10, 6}, {15, 7}};
// Unit pictures the strip draws as scenery.
constexpr int32_t kSceneryKinds[3] = {738, 678, 661};

// Generated floors: strip columns of each part.
constexpr uint32_t kSegmentColumns = 5;
constexpr uint32_t kFirstAntechamberColumn = 91, kFirstBossColumn = 100, kFloorColumns = 116;
constexpr uint32_t kAntechamberColumns = 9, kBossColumns = 16, kBossRows = 7;

uint8_t* strip() {
    return sys_para + SP::OFF_STAGE_STRIP;
}

void put(uint32_t plane, uint32_t column, uint32_t row, uint32_t value) {
    plat::wr_u32(strip(), STRIP::cell(plane, column, row), value);
}

// Strip column c shows column `col` of the map; its attributes come from the map table. Map 0 is no map: its
// cells stay open.
void set_column(uint32_t c, int32_t map, int32_t col) {
    plat::wr_i32(strip(), STRIP::column_map(c), map);
    plat::wr_i32(strip(), STRIP::column_col(c), col);
    for (uint32_t r = 0; r < STRIP::ROWS; r++)
        put(STRIP::OFF_ATTR, c, r, map > 0 ? map_zoku_at(map, col, static_cast<int32_t>(r)) : 0);
}

void build_ordinary(int32_t stage) {
    plat::wr_i32(strip(), STRIP::OFF_STAGE, stage);
    const int32_t map = stage_map_id(stage);
    const int32_t n = map_column_count(map);
    for (int32_t c = 0; c < n; c++) set_column(static_cast<uint32_t>(c), map, c);
}

// The first visible column walks across a floor with the adventure level, one column a level, and starts again
// every hundred levels; a level below 1 counts as 1.
uint32_t floor_first_column() {
    int64_t level = plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL);
    if (level < 1) level = 1;
    return static_cast<uint32_t>((level - 1) % 100 + 1);
}

void build_floor(int32_t stage) {
    if (plat::rd_u32(sys_para, SP::OFF_FLOOR_PLANS_MADE) == 0) map_dungeon_plan();
    map_floor_find();
    plat::wr_i32(strip(), STRIP::OFF_STAGE, stage);
    plat::wr_u32(strip(), STRIP::OFF_FLOOR, 1);
    plat::wr_u32(strip(), STRIP::OFF_FIRST_COLUMN, floor_first_column());

    const uint8_t* plan = map_floor_current();
    auto segment = [&](uint32_t k) {
        return static_cast<int32_t>(static_cast<int16_t>(plat::rd_u16(plan, FLOOR::OFF_SEGMENTS + 2 * k)));
    };
    // Only the last column of the first segment shows; then five columns of each further segment.
    set_column(0, segment(0), 4);
    for (uint32_t k = 1; k < FLOOR::SEGMENTS; k++)
        for (uint32_t col = 0; col < kSegmentColumns; col++)
            set_column(1 + (k - 1) * kSegmentColumns + col, segment(k), static_cast<int32_t>(col));
    for (uint32_t col = 0; col < kAntechamberColumns; col++)
        set_column(kFirstAntechamberColumn + col, FLOOR::ANTECHAMBER_MAP, static_cast<int32_t>(col));
    for (uint32_t col = 0; col < kBossColumns; col++)
        set_column(kFirstBossColumn + col, FLOOR::BOSS_ROOM_MAP, static_cast<int32_t>(col));
    static_assert(kFirstBossColumn + kBossColumns == kFloorColumns);

    // The end room's obstacles, laid out when the floor was reset.
    for (uint32_t col = 0; col < kBossColumns; col++)
        for (uint32_t r = 0; r < kBossRows; r++) {
            const uint32_t object = plat::rd_u32(sys_para, SP::OFF_END_ROOM_LAYOUT + 4 * (col * STRIP::ROWS + r));
            if (object != static_cast<uint32_t>(kObjectPillar) && object != static_cast<uint32_t>(kObjectRock))
                continue;
            put(STRIP::OFF_BACK, kFirstBossColumn + col, r, object);
            put(STRIP::OFF_ATTR, kFirstBossColumn + col, r, kAttrWall);
        }
    encounter_pattern_apply();
}

} // namespace

void map_setup(int32_t stage) {
    map_teardown();
    if (!sys_para) return;
    for (int32_t kind : kSceneryKinds) chr_gfx_get(kind);
    std::memset(strip(), 0, STRIP::SIZE);

    if (stage >= kStageHomeField && stage <= kStageFloorLast) {
        build_floor(stage);
    } else {
        build_ordinary(stage);
        if (stage == kStageObstacles)
            for (const auto& cell : kStage228Cells) {
                put(STRIP::OFF_BACK, static_cast<uint32_t>(cell[0]), static_cast<uint32_t>(cell[1]), kObjectRock);
                put(STRIP::OFF_ATTR, static_cast<uint32_t>(cell[0]), static_cast<uint32_t>(cell[1]), kAttrWall);
            }
    }

    map_strip_active = 1;
    map_col_refresh();
    map_kiri_create();
}

void map_teardown() {
    if (!map_strip_active) return;
    map_col_release_all();
    map_kiri_release();
    if (sys_para) std::memset(strip(), 0, STRIP::SIZE);
    map_strip_active = 0;
}

void map_first_column_follow() {
    if (sys_para) plat::wr_u32(strip(), STRIP::OFF_FIRST_COLUMN, floor_first_column());
}

// Byte layouts of the stage map: the two map tables of the archives, the stage strip inside SYS_PARA
// (SP::OFF_STAGE_STRIP) and the ten generated floor plans (SP::OFF_FLOOR_PLANS). Little-endian images.
#pragma once
#include <cstdint>

#include "data/sys_para_layout.hpp"

// DID_MAP_ZOKU_SAV: one attribute byte per cell of every map, at (map x 16 + column) x 10 + row.
// DID_MAP_HAITI_SAV: one u16 placement code per cell of every stage slot, at (slot x 16 + column) x 10 + row.
namespace MAPTBL {
constexpr uint32_t MAPS = 256, MAP_COLUMNS = 16, MAP_ROWS = 10;
constexpr uint32_t ZOKU_SIZE = MAPS * MAP_COLUMNS * MAP_ROWS;
constexpr uint32_t HAITI_SLOTS = 1024;
constexpr uint32_t HAITI_SLOT_CELLS = MAP_COLUMNS * MAP_ROWS;
constexpr uint32_t HAITI_SLOT_SIZE = HAITI_SLOT_CELLS * 2;
constexpr uint32_t HAITI_SIZE = HAITI_SLOTS * HAITI_SLOT_SIZE;
// map_tables_init clears only this much of the placement table.
constexpr uint32_t HAITI_INIT_CLEAR = 81920;
static_assert(ZOKU_SIZE == 40960 && HAITI_SIZE == 327680);
} // namespace MAPTBL

// The strip: which map column stands at each strip column, and four planes of 120 x 10 u32 indexed by strip
// column and map row (column x 10 + row).
namespace STRIP {
constexpr uint32_t SIZE = 20172;
constexpr uint32_t OFF_STAGE = 0;        // the stage the strip was built for
constexpr uint32_t OFF_FLOOR = 4;        // 1 on a generated floor
constexpr uint32_t OFF_FIRST_COLUMN = 8; // the first visible strip column
constexpr uint32_t OFF_COLUMNS = 12;     // 120 x {u32 map id (0 an empty column), u32 column inside that map}
constexpr uint32_t COLUMNS = 120, ROWS = 10;
constexpr uint32_t PLANE_SIZE = COLUMNS * ROWS * 4;
constexpr uint32_t OFF_BACK = 972;       // unit kinds drawn as scenery behind the units
constexpr uint32_t OFF_FRONT = 5772;     // the same, drawn between the unit rows
constexpr uint32_t OFF_ATTR = 10572;     // cell attributes
constexpr uint32_t OFF_RESERVED = 15372; // cleared with the others

constexpr uint32_t column_map(uint32_t c) {
    return OFF_COLUMNS + 8 * c;
}
constexpr uint32_t column_col(uint32_t c) {
    return OFF_COLUMNS + 8 * c + 4;
}
constexpr uint32_t cell(uint32_t plane, uint32_t column, uint32_t row) {
    return plane + 4 * (column * ROWS + row);
}

static_assert(OFF_COLUMNS + 8 * COLUMNS == OFF_BACK);
static_assert(OFF_BACK + PLANE_SIZE == OFF_FRONT && OFF_FRONT + PLANE_SIZE == OFF_ATTR);
static_assert(OFF_ATTR + PLANE_SIZE == OFF_RESERVED && OFF_RESERVED + PLANE_SIZE == SIZE);
static_assert(SP::OFF_STAGE_STRIP + SIZE == SP::OFF_FLOOR_PLANS_MADE);
} // namespace STRIP

// FLOOR_PLAN: one chapter's generated floor, its map segments in strip order.
namespace FLOOR {
constexpr uint32_t SIZE = 1080;
constexpr uint32_t COUNT = 10;
constexpr uint32_t OFF_SEGMENTS = 0; // i16 x 19 segment map ids, segment 0 first
constexpr uint32_t SEGMENTS = 19;
constexpr uint32_t OFF_ANTECHAMBER = 38; // i16: 198, the 9-column map before the boss room
constexpr uint32_t OFF_BOSS_ROOM = 40;   // i16: 27, the 16-column boss room
constexpr uint32_t OFF_WORD = 48;        // u32 cleared with the plan and at every floor reset
constexpr uint32_t OFF_CHAPTER = 52;     // u32, the chapter owning the record; 0 free

constexpr int16_t ANTECHAMBER_MAP = 198, BOSS_ROOM_MAP = 27;

static_assert(OFF_SEGMENTS + 2 * SEGMENTS == OFF_ANTECHAMBER);
static_assert(SP::OFF_FLOOR_PLANS + COUNT * SIZE <= SP::OFF_CHAPTER_FLOORS);
} // namespace FLOOR

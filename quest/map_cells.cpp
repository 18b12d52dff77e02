/*
 * Answers the battle rules' questions about a grid cell by reading the stage strip inside
 * sys_para. Every lookup goes through plane_word, which turns a grid cell into a strip position
 * and rejects those outside. Nothing is written or cached, so the answers follow the strip as it
 * scrolls.
 */
#include "quest/map_cells.hpp"

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/strip_layout.hpp"

namespace {

// The strip offset of the cell's word in a plane, or 0 when the cell lies outside the strip.
uint32_t plane_word(uint32_t plane, int32_t cell) {
    if (!sys_para || cell < 0) return 0;
    const uint8_t* strip = sys_para + SP::OFF_STAGE_STRIP;
    // Added in 64 bits so that a huge first column cannot wrap round and pass the check. With
    // first column 10, cell 47 lies on strip column 10 + 3 = 13 and map row 47 / 22 + 1 = 3.
    const int64_t column = static_cast<int64_t>(plat::rd_u32(strip, STRIP::OFF_FIRST_COLUMN)) + cell % kGridWidth;
    const int32_t row = cell / kGridWidth + 1;
    if (column >= STRIP::COLUMNS || row >= static_cast<int32_t>(STRIP::ROWS)) return 0;
    return STRIP::cell(plane, static_cast<uint32_t>(column), static_cast<uint32_t>(row));
}

uint32_t plane_value(uint32_t plane, int32_t cell) {
    const uint32_t off = plane_word(plane, cell);
    // Offset 0 serves as the mark for "outside", so it is never read as a cell.
    return off ? plat::rd_u32(sys_para + SP::OFF_STAGE_STRIP, off) : 0;
}

} // namespace

uint32_t map_cell_attr(int32_t cell) {
    return plane_value(STRIP::OFF_ATTR, cell);
}

bool map_cell_passable(uint32_t attr, uint32_t move_class) {
    if (attr == kAttrOpen || attr > kAttrWall) return true;
    switch (move_class) {
    case 0:
        return false;
    case 1:
        return attr < kAttrHigh;
    case 2:
        return attr < kAttrWall;
    default:
        return true;
    }
}

bool map_unit_can_enter(uint8_t* unit, int32_t cell) {
    return unit && map_cell_passable(map_cell_attr(cell), chr_move_class(unit));
}

bool map_unit_id_can_enter(int32_t kind, int32_t cell) {
    return map_cell_passable(map_cell_attr(cell), kind_tmpl_move(kind));
}

bool map_cell_has_object(int32_t cell) {
    return plane_value(STRIP::OFF_BACK, cell) == static_cast<uint32_t>(kObjectRock) ||
           plane_value(STRIP::OFF_FRONT, cell) == static_cast<uint32_t>(kObjectRock);
}

// What the battle rules ask of the stage strip: a grid cell's attribute, whether a unit may enter the cell, and
// whether an obstacle object stands on it.
//
// The battle grid is 22 cells wide, cell = row x 22 + column; the rules use columns 0-15 and rows 0-6. Grid cell n
// lies on strip column (first visible column + n mod 22) and on map row (n / 22 + 1) of the strip; map row 0 is
// the band above the grid. A cell outside the strip (negative, past map row 9 or past strip column 119) answers
// "none": attribute 0 (open) and no object.
#pragma once
#include <cstdint>

constexpr int32_t kGridWidth = 22;
constexpr int32_t kGridColumns = 16, kGridRows = 7;

// Attributes: 0 open, then obstacles of rising strength; values above 3 never block.
constexpr uint32_t kAttrOpen = 0, kAttrLow = 1, kAttrHigh = 2, kAttrWall = 3;
// The two obstacle objects (unit kinds drawn as scenery); 678 also marks where a stage's enemies appear.
constexpr int32_t kObjectRock = 678, kObjectPillar = 738;

// Attribute of the grid cell.
uint32_t map_cell_attr(int32_t cell);
// Movement class 0 is blocked by attributes 1-3, class 1 by 2-3, class 2 by 3; other classes pass everything.
bool map_cell_passable(uint32_t attr, uint32_t move_class);
// The rule with the unit's movement class (false for a null unit) / with the kind template's class.
bool map_unit_can_enter(uint8_t* unit, int32_t cell);
bool map_unit_id_can_enter(int32_t kind, int32_t cell);
// Object 678 stands on the cell in the back or the front object plane.
bool map_cell_has_object(int32_t cell);

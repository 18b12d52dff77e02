// Where a unit may stand: the tests for walking onto a cell and for placing a new unit there.
#pragma once
#include <cstdint>

// No deployed unit or guest and no enemy stands on the cell and the strip's attribute admits the unit (or, with no
// record, a unit of the kind), and an overweight unit stands nowhere; then 1 with skip_terrain, else the cell's
// value in the pass map.
int32_t btl_cell_enterable_by(uint8_t* unit, int32_t kind, int32_t cell, bool skip_terrain);
int32_t btl_cell_enterable(uint8_t* unit, int32_t cell);
// For a new unit: nobody on the cell and a plain attribute; then with edge set every cell of the spawn column is
// free, else the pass map answers.
int32_t btl_cell_free_at(int32_t cell, int32_t edge);
int32_t btl_cell_free(int32_t cell);
// How many cells of the 3 x 3 block centred on the cell (inside the view) the unit may not enter.
int32_t btl_cell_blocked_around(uint8_t* unit, int32_t cell);

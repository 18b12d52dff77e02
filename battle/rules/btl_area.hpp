// The cells an action reaches, may be aimed at and covers, laid from its area shape and the unit's reach into
// btl_target_cells; and the units found on them.
#pragma once
#include <cstdint>

// Unit ids with a count.
constexpr int32_t BTL_UNIT_LIST_MAX = 256;
struct BTL_UNIT_LIST {
    int32_t count;
    int32_t ids[BTL_UNIT_LIST_MAX];
};
// The units the acting unit's current action reaches from where it stands (btl_target_cells_mark).
extern BTL_UNIT_LIST btl_target_list;
// The units an action aimed at a cell would hit (btl_targets_from_cell).
extern BTL_UNIT_LIST btl_hit_list;

// The cells the action reaches from the unit's cell, for the range overlay and the target list.
void btl_range_cells_build(const uint8_t* unit, int32_t skill);
// The cells at which the action may be aimed from the unit's cell.
void btl_range_cells_build_at(const uint8_t* unit, int32_t skill);
// The cells the action covers when aimed at the cell; in a real run (real non-zero) actions 413 and 480 pick one
// cell with rnd_get, and the shapes that hit their aim keep only it.
void btl_area_cells_build(const uint8_t* unit, int32_t skill, int32_t aim, int32_t real);
// Adds the last built shape's offsets, turned from (x, y) toward the aim, around the aim cell.
void btl_area_place(int32_t x, int32_t y, int32_t ax, int32_t ay);
// Every listed cell adds its neighbours to the right, below, to the left and above that lie in the view.
void btl_area_spread();

// Fills btl_target_list with the units of the target side that the unit's active action (action 0 when it may not
// use it) strikes from where it stands: those some aim it may take covers, in the order of the range's cells, then
// those struck only beyond the range (a sweep's far cells, a widened area's rim) row by row; the count.
// btl_target_cells holds the action's range afterwards.
int32_t btl_target_cells_mark(const uint8_t* unit);
int32_t btl_target_cells_fwd(const uint8_t* unit);
// Fills `out` with the units the unit's active action (action 0 when it may not use it) reaches from any cell of
// the view whose value in `stands` is not 0, as btl_target_cells_mark finds them with the unit standing on each in
// turn: each unit once, in cell order. The shared cells and lists stay as they are.
int32_t btl_targets_from_stands(const uint8_t* unit, const int32_t* stands, BTL_UNIT_LIST* out);
// Fills `out` with the units of the target side on the cells the unit's active action reaches (its range, as the
// overlay shows it), whether an aim strikes them or not; the count. btl_target_cells holds the range.
int32_t btl_range_units(const uint8_t* unit, BTL_UNIT_LIST* out);
// Lays what the unit's active action strikes from any cell it could stand on, for btl_strike_covers; it holds until
// the next lay (the target lists lay it too).
void btl_strike_reach_lay(const uint8_t* unit);
// Whether some aim the laid action may take from the stand cell covers the cell.
bool btl_strike_covers(int32_t stand, int32_t cell);
// Fills btl_hit_list with the units the active action hits when aimed at the cell from where the unit stands;
// whether there is any (none when the cell is not one it may aim at).
bool btl_targets_from_cell(const uint8_t* unit, int32_t aim);
// The aims the unit's active action may take from where it stands whose area covers the target, of those the ones
// striking the most units: their number (0 when no aim strikes the target), the cells in `aims` (room for
// BTL_CELL_MAP) and the units each strikes in `struck`.
int32_t btl_aims_striking(const uint8_t* unit, int32_t target, int32_t* aims, int32_t* struck);
// Where a click on the cell aims the unit's active action from where it stands: the cell itself when it lies in the
// action's range and a blow aimed there strikes somebody, the unit on it among them when one the action targets
// stands there; else, when some aim strikes that unit, the first of the aims striking it and the most units (the same
// each time it is asked, so that what shows before the click is what the click strikes); else the cell when a blow
// aimed there strikes somebody; -1 when none.
int32_t btl_aim_at_cell(const uint8_t* unit, int32_t cell);
// Fills `out` with the units of the skill's target side that the skill aimed at the cell covers, from wherever the
// unit stands (the aim is not checked against its range); the count. The shared cells hold the area afterwards.
int32_t btl_area_units(const uint8_t* unit, int32_t skill, int32_t aim, BTL_UNIT_LIST* out);

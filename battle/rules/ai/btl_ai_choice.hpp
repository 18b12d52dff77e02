// What a unit that acts on its own chooses: the cell it moves to and the unit it strikes. It acts on the battle's
// acting unit (btl_actor), whose maps and target list the battle scene has built; the draws are rnd_get's.
#pragma once
#include <cstdint>

// The unit struck among the targets in reach (asked only while there are any; -1 when there are none).
int32_t btl_ai_pick_target();
// The cell the acting unit moves to this turn, or -1 to stay where it stands. It remembers the unit it heads for.
int32_t btl_ai_target_cell();
// Whether that cell is one from which the unit strikes the foe it must reach (the castle, a unit that draws attacks),
// which it cannot strike from where it stands: it walks before it strikes, whoever else is in reach.
bool btl_ai_walks_to_strike();
// Where the acting unit aims to strike the target from where it stands: the target's own cell when the area aimed
// there covers it, else one of the cells it may aim at whose area covers the target, of those striking the most
// one drawn with rnd_get; -1 when no aim strikes the target.
int32_t btl_ai_aim_covering(int32_t target);
// A unit within the reach of the acting unit's action that no aim strikes from where it stands (a foe beside it,
// for a blow laid beyond its aim), and the cell this turn from which it is struck, the fewest steps away: the cell,
// and the unit in `target`; -1 when there is none.
int32_t btl_ai_stand_to_strike(int32_t* target);

// The cell toward the home edge the unit heads for outside missions, with the mark that holds it there.
int32_t btl_ai_edge_target(uint8_t* unit);
// 1 when no foe stands in a column left of the unit.
int32_t btl_ai_no_foe_ahead(const uint8_t* unit);
// The foe the unit heads for: the nearest of the targets in reach, else of every foe (with any 0 only the castle
// and the units that draw attacks); a decoy near the unit comes first. -1 when none.
int32_t btl_ai_move_target(const uint8_t* unit, int32_t any);
// A foe holding the decoy status within 3 cells of the unit, or -1.
int32_t btl_find_decoy(const uint8_t* unit);
// The target in reach with the least HP, or -1.
int32_t btl_ai_weakest_target();

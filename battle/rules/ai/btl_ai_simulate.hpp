// The enemy AI's trial runs: the acting unit's skill is executed and committed on the simulation log, and what
// would happen to the targets is read back; no current HP or MP changes and the real log stays as it was.
#pragma once
#include <cstdint>

#include "battle/rules/btl_grid.hpp"

// What a run aimed at the target's cell does to it: 2 certain (a sure kill, fill or effect), 1 possible, 0 not at
// all.
int32_t btl_ai_simulate(uint8_t* actor, uint8_t* target);
// The same run as a rating, smaller being better: 0 a sure kill, 1 a possible one, else what the target keeps of its
// HP (or, for a recovery, what it reaches) in per cent; chance effects 100 - the chance. A missing target gives 0.
int32_t btl_ai_simulate_cell(uint8_t* actor, uint8_t* target);
int32_t btl_ai_rate_target(uint8_t* actor, uint8_t* target);
// The overlay's hit preview and the battle scene ask by unit id.
int32_t btl_ai_simulate_fwd(int32_t actor_id, int32_t target_id);

// The value of acting on each cell (larger is better, up to 10000; -1 where nothing was valued).
extern int32_t btl_ai_cell_values[BTL_CELL_MAP];
// A run over every cell, valued by the first kind of outcome it had (damage, recovery, revival, a state of the
// other side, one of the own side, a steal); 0 when the skill does nothing anywhere.
int32_t btl_ai_simulate_all(uint8_t* actor);
// The kind of outcome the last run had, in the order above: the first of its outcome lists that holds a unit, the
// inflicted states (which nothing values) last as 6; 0 also when the run touched nobody.
int32_t btl_ai_outcome_class();

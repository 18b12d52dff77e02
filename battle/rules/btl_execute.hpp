// Execution of a unit's skill aimed at a cell into the current action log: the cells it covers, the units there it
// may affect, the costs the actor will pay, and how often it strikes; then one resolution per strike and target.
#pragma once
#include <cstdint>

#include "battle/rules/btl_log.hpp"

// real is passed on to the area builder (a real run picks the random cells of some actions).
void btl_skill_execute(uint8_t* actor, int32_t skill, int32_t aim_cell, int32_t real);
// A unit of the target's side beside it that takes the blow in its place, or -1.
int32_t btl_find_protector(const uint8_t* target);
// The closing result of skills 401, 428 and 478, on the actor itself.
void btl_exec_after(BTL_LOG* log, int32_t actor, int32_t last_target, int32_t skill);
// An automatic unit marks the slots of its current skill set that hold the skill as used.
void btl_auto_skill_mark(uint8_t* unit, int32_t skill);

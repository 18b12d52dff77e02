// What an action costs a unit (HP, MP, courage) and whether the unit may use it now. A missing unit pays nothing
// and may use nothing.
#pragma once
#include <cstdint>

int32_t btl_skill_courage_cost(const uint8_t* unit, int32_t action);
int64_t btl_skill_hp_cost(const uint8_t* unit, int32_t action);
// Without a unit, the action's own MP cost.
int64_t btl_skill_mp_cost(const uint8_t* unit, int32_t action);
bool btl_skill_usable(const uint8_t* unit, int32_t action);
// An HP cost as a whole percentage of the maximum HP; a unit without maximum HP pays no share.
int64_t btl_hp_cost_pct(int64_t cost, int64_t max_hp);

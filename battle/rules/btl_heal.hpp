// Recovery, revival and cures, action by action: what a healing action writes into the result being resolved (the
// kind of effect, the least, greatest and critical amounts, the revival, the statuses it takes away). The commit
// rolls between the amounts and applies them.
#pragma once
#include <cstdint>

#include "battle/rules/btl_log.hpp"

void btl_resolve_heal(uint8_t* actor, uint8_t* target, int32_t action, BTL_LOG* log, BTL_LOG_ENTRY* entry,
                      BTL_RESULT* result);
// The random-amount class: a plain status change, and for actions 80-82 an instant death that may land.
void btl_resolve_rand_amount(uint8_t* actor, uint8_t* target, int32_t action, BTL_LOG* log, BTL_LOG_ENTRY* entry,
                             BTL_RESULT* result);

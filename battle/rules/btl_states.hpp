// Buffs, debuffs and states, action by action: which status a target receives from an action, on which of the
// result's lists, with how many turns and which level, and with which chance. The commit rolls the chances and
// applies the lists.
#pragma once
#include <cstdint>

#include "battle/rules/btl_log.hpp"

// keep_kind leaves the result's kind as the caller set it (a damaging strike that also carries its status).
void btl_resolve_state(uint8_t* actor, uint8_t* target, int32_t action, BTL_LOG* log, BTL_LOG_ENTRY* entry,
                       BTL_RESULT* result, bool keep_kind);

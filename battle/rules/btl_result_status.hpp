// The status changes a resolved result carries, and their application to the target once the commit has rolled
// them. Every list holds 64 entries; a full list takes no more.
#pragma once
#include <cstdint>

#include "battle/rules/btl_log.hpp"

void btl_result_add_status(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level);
// An inflicted state that stops the target also takes its tension away.
void btl_result_add_inflicted(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level);
void btl_result_add_removal(BTL_RESULT* result, int32_t id);
void btl_result_add_secondary(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level);
void btl_result_add_extra(BTL_RESULT* result, int32_t action, int32_t id, int32_t turns, int32_t level);

// The landed effect: the actor's charge, removals, inflicted states (stacking) and the status list (merging).
void btl_result_apply_landed(const BTL_RESULT* result);
void btl_result_apply_secondary(const BTL_RESULT* result);
// An extra entry of 0 turns and a negative level removes its status; any other is added.
void btl_result_apply_extra(const BTL_RESULT* result);

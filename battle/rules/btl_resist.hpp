// What a unit's resistances make of an action: the chance that a status lands, the share of an element or breath
// attack that gets through, the flat guard, and the slayer factors by kind. Pure functions of the records and the
// action's master data; a missing unit gives 0.
#pragma once
#include <cstdint>

// The percent chance that the action's status of attribute attr lands on the target.
int64_t btl_state_chance(const uint8_t* actor, uint8_t* target, int32_t action, int32_t attr);
// The base chance (a row of the status table) as the unit's resistances to attr leave it.
int64_t btl_state_resist(uint8_t* unit, int32_t attr, int32_t base, int32_t action);
// The attack table's percentage for the chance row against the unit's attribute column.
int32_t btl_resist_lookup(const uint8_t* unit, int32_t attr, int32_t chance);
int32_t btl_resist_by_action(const uint8_t* actor, const uint8_t* target, int32_t action, int32_t attr);
// The percent of the action's effect the unit takes; the attacker (or null) may imbue a plain attack.
int64_t btl_resist_pct(const uint8_t* unit, int32_t action, const uint8_t* attacker);
// The percent of an element or breath attack that reaches the target (100 for other attributes).
int64_t btl_attack_factor(const uint8_t* actor, const uint8_t* target, int32_t action);
int64_t btl_flat_guard(const uint8_t* unit, int32_t action);
// The action's attribute names one of the unit's kinds.
bool btl_slay_double(const uint8_t* unit, int32_t action);
// The attacker's slayer value against the first of the target's kinds it has one for (0 when none).
int64_t btl_slayer_factor(const uint8_t* attacker, const uint8_t* target);

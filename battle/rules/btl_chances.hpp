// The percentages that decide hits, spell reflection, counter-attacks, second counters, follow-up attacks, extra
// turns, calls for help and charms. Each is a whole percentage that the caller compares with a draw of 0..99 (a
// chance of 100 or more always succeeds); a missing unit gives 0.
#pragma once
#include <cstdint>

int64_t btl_hit_chance(const uint8_t* actor, const uint8_t* target, int32_t action);
// Whether the target turns the action back (a spell may take one rnd_get draw).
bool btl_reflect_check(const uint8_t* actor, const uint8_t* target, int32_t action);
// The chance that a unit that was attacked strikes back.
int64_t btl_counter_chance(const uint8_t* responder, const uint8_t* attacker);
int64_t btl_second_counter_chance(const uint8_t* responder, const uint8_t* attacker);
// The chance that a party member in reach joins an attack.
int64_t btl_follow_chance(const uint8_t* unit);
// The chance of a second action in the turn.
int64_t btl_again_chance(const uint8_t* unit);
int64_t btl_call_chance(const uint8_t* attacker, const uint8_t* unit);
int64_t btl_charm_chance(const uint8_t* actor, uint8_t* target);

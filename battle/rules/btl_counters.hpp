// Strikes that follow an action: targets that counter-attack the actor, units the playback gave a second counter,
// and units in reach that join an attack. Each responder strikes its opponent with the plain attack into a fresh
// real log, which the playback then shows like any action.
#pragma once
#include <cstdint>

// Queues one strike of the responder against the opponent into the current log, when the responder can strike.
void btl_counter_queue(int32_t responder, int32_t opponent);
// The counter list against the acting unit, the second-counter list against the unit given, and the follow-up
// list against the follow-up target.
void btl_counters_exec();
void btl_second_counters_exec(int32_t actor);
void btl_followups_exec();

// What the enemy turn takes from every acting party member while drain enemies are present or a special encounter
// is armed, and the recompute of everybody's battle values when a battle starts.
#pragma once
#include <cstdint>

// HP and MP each acting party member loses.
int64_t btl_aura_hp_drain();
int64_t btl_aura_mp_drain();
// The percentage of maximum MP each acting party member loses.
int32_t btl_encounter_mp_drain_pct();
// Battle values of every deploy_list member (in list order), then of every enemy of the current place.
void btl_start_recompute();

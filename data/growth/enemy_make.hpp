// Making battle enemies, the probe enemy that measures a treasure map's strength, and who may join the deployment.
#pragma once
#include <cstdint>

// A stage unit of the kind at the level in bank 1: group 11, its skill chosen, full HP and MP; -1 when no record
// could be made.
int32_t chr_make_enemy(int32_t kind, int64_t level);
// Chooses the enemy's acting skill from its current skill set and recomputes its battle values.
void enemy_pick_skill(int32_t unit_id);
// Makes an enemy of the kind at the level in the probe slots through the stage builder, copies its whole unit
// record into out and frees the record again. A special (a map's boss kind) is made as the map's boss is in battle,
// with the boss's bonuses; the three-argument form makes a plain enemy.
void tizu_power_probe(int32_t kind, int32_t special, int64_t level, uint8_t* out);
void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out);
// The first deployed unit with HP left, 0 when none.
int32_t deploy_first_alive_id();
// Non-zero when the unit may not join the deployment (full, a trial or an aura forbids it).
int32_t deploy_join_barred(const uint8_t* unit);
int32_t deploy_count_fwd();
int32_t deploy_cap_fwd();

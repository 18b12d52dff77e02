// What the sortie, the stage builder and the battle read of a quest. A missing quest answers 0, except where
// noted.
#pragma once
#include <cstdint>

int32_t quest_stage_of(int32_t id);
// The events played at acceptance and at victory.
int32_t quest_target_value(int32_t id);
int32_t quest_target_value2(int32_t id);
// A fixed quest's drop: class 1-5 (0 or 6 none) and rank band; 0 for other quests.
int32_t quest_drop_kind(int32_t id);
int32_t quest_drop_rank(int32_t id);
// 1 for a missing quest.
int64_t quest_enemy_level(int32_t id);
int64_t quest_enemy_curve(int32_t id);
// 99 for a missing quest.
int32_t quest_max_sortie(int32_t id);
int32_t quest_turn_limit(int32_t id);

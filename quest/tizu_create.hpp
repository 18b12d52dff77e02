// Making treasure maps: the stage, enemy group and rank from the adventure level, the enemies, drop classes,
// prizes and the stats that measure expedition parties.
#pragma once
#include <cstdint>

// kind 0 treasure map or 1 demon-king map; rank 1..16; special 0 or a prefix row 27..36. Null when the kind is at
// its limit (unless tizu_limit_off is set) or no record is free.
uint8_t* tizu_create(int32_t kind, int32_t stage, int64_t plus, int32_t group, int32_t rank, int32_t special);
// The id of the map made, 0 when none was made.
int32_t tizu_create_reward();
// n 0..5 the metal maps (prefixes 27..32), 10..13 the special demon-king maps (33..36).
int32_t tizu_create_special(int32_t n);
int32_t tizu_create_maou();

int32_t tizu_level_rank(int64_t level);
// Stage and enemy-group picks; each marks what it hands out, so later maps lean toward fresh ones.
int32_t tizu_pick_stage(int64_t level);
int32_t tizu_pick_stage_maou(int64_t level);
int32_t tizu_pick_group(int64_t level);
int32_t tizu_pick_group_maou();

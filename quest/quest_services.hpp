// What the shell calls of quests and the stage map.
#pragma once
#include <cstdint>

void map_tables_init();
void map_kiri_update();
void map_kiri_reset();
void map_teardown();
void tobira_close();

// Treasure maps made by field items; while tizu_limit_off is non-zero the map limit does not block them.
extern uint32_t tizu_limit_off;
int32_t tizu_create_reward();
int32_t tizu_create_maou();
int32_t tizu_create_special(int32_t special_kind);

// What the shell calls of the stage map.
#pragma once
#include <cstdint>

void map_tables_init();
void map_kiri_update();
void map_kiri_reset();
void map_teardown();
void tobira_close();

// A treasure map's regeneration after every use: its length (the map's difficulty), the three clocks that end it
// (real minutes, battle turns, advances of the home field; the first to run out wins), and the hooks the battle
// side calls.
#pragma once
#include <cstdint>

// The regeneration length in minutes, 30..1,200.
int32_t tizu_difficulty(const uint8_t* rec);
// The common tail of every use: the clocks restart and the map regenerates.
void tizu_regen_start(uint8_t* rec);

void tizu_tick_turn();
void tizu_tick_advance();
void tizu_battle_clear(int32_t id);
void tizu_battle_end(int32_t id);

// 0 for a missing map.
int32_t tizu_regen_minutes(int32_t id);
int32_t tizu_regen_turns(int32_t id);
int32_t tizu_regen_advances(int32_t id);
int32_t tizu_regen_minutes_left(int32_t id);
int32_t tizu_regen_turns_left(int32_t id);
int32_t tizu_regen_advances_left(int32_t id);
bool tizu_is_regenerated(int32_t id);

int32_t tizu_count_regenerated();
void tizu_collect_regenerated();

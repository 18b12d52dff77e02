// Special encounters on the home field: three kinds of special enemy groups (1-3) and the chapter boss (4). The
// walking phase starts them; on the hard difficulties holding position arms one. The state lives in SYS_PARA;
// units of an encounter carry its kind in their boss mark (CHR_PARA +5,208).
#pragma once
#include <cstdint>

constexpr int32_t kEncounterBoss = 4;

void encounter_start(int32_t kind);
int32_t encounter_kind();
bool encounter_is_boss();
// The won flag while an encounter runs, else 0.
int32_t encounter_active();
bool encounter_boss_active();
// Only after a win: marks the kind done, lets the fog stop, and brings the field music back after a group.
void encounter_end();
// A fallen unit of an encounter wins it once no stage unit of the place is left.
void encounter_on_unit(uint8_t* unit);
void encounter_boss_seen();
// The acting unit is the spawned chapter boss.
bool encounter_is_boss_unit();
// Once a turn outside missions: arms a phase on the hard difficulties after enough turns held.
void encounter_arm();
// Once an advance: ends an armed phase on difficulty 4.
void encounter_tick();

// The chapter boss: its pattern marks the blocked cells of its area, and it is made on its cell.
void encounter_pattern_apply();
void encounter_boss_spawn();
// The boss kind and area pattern of a chapter (0 and null outside the tables).
int32_t encounter_boss_kind(int32_t chapter);
const char* const* encounter_boss_pattern(int32_t chapter);

// Unit records (CHR_PARA) of the bound save block: look-ups by slot, unit id and kind, the allocation of slots
// and unit ids by bank, deletion, and the counts and predicates over the player's and the stage's units. Every
// look-up gives null (or -1 for an id) when nothing matches or no game is bound.
#pragma once
#include <cstdint>

// Banks of chr_slot_alloc and the creators: the player's units, stage units, stage units of a mission.
constexpr int32_t kBankPool = 0, kBankStage = 1, kBankMission = 2;

uint8_t* chr_get_by_slot(int32_t slot); // null outside 0..1447
// The first in-use record with that unit id; null for a negative id, -100 or no match.
uint8_t* chr_get_by_id(int32_t unit_id);
uint8_t* chr_get(int32_t unit_id);
int32_t chr_id_of_kind(int32_t kind); // the first in-use unit of that current kind, -1 when none
uint8_t* chr_get_by_kind(int32_t kind);

// A free slot of the bank, zeroed; -1 when the bank is full.
int32_t chr_slot_alloc(int32_t bank);
int32_t chr_slot_alloc_pool();
int32_t chr_slot_alloc_stage();
// A free unit id of the bank (the player's from 256, the others from 3072 up, then down); 0 when none.
int32_t chr_id_alloc(int32_t bank);
// Recounts the ids in use and clears formation entries whose id no record bears.
void chr_ids_rebuild();
// How many in-use records bear the id, as the last allocation or rebuild counted them.
uint32_t chr_id_count(int32_t unit_id);

// Takes the unit off the formation, its equipment and the castle, and frees its record.
void chr_delete(uint8_t* unit);
void chr_stage_units1_clear();
void chr_stage_units2_clear();

int32_t chr_stage_units_alive_here();
bool chr_stage_units_nearly_full();
bool chr_kind_is_hired(int32_t kind);
uint8_t* chr_hired_of_kind(int32_t kind);
bool chr_pool_has_state12();
bool chr_pool_has_state14();
void chr_pool_clear_state27();
void chr_pool_clear_state26();
int32_t kind_pool_count(int32_t kind);
int32_t pool_monster_count();

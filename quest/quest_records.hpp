// Quests on offer and under way: their records in the working block, instance ids, look-ups and the definitions
// of the fixed quests. A missing quest answers 0, null or false.
#pragma once
#include <cstdint>

// A save keeps this many quest records, so no more are ever held.
constexpr int32_t kQuestStored = 180;

// Records 0 .. quest_count() - 1 are scanned; the ones in use stand first after every compaction.
int32_t quest_count();
uint8_t* quest_at(int32_t i);
bool quest_in_use(const uint8_t* rec);
int32_t quest_rec_kind(const uint8_t* rec);
bool quest_rec_generated(const uint8_t* rec);
// The definition of a fixed quest's record; null for generated quests and trials.
const uint8_t* quest_rec_def(const uint8_t* rec);

// The definition of id 0..199, null outside.
const uint8_t* quest_def(int32_t def);
// The first definition whose level key equals key; -1 when none.
int32_t quest_para_index(int64_t key);

uint8_t* quest_find(int32_t id);
int32_t quest_new_id();
// A zeroed record in use with a new id, and the new-quest mark set; null when every saved record is taken.
uint8_t* quest_alloc();
// Clears the record when given, then moves the records in use to the front in their order.
void quest_compact(uint8_t* rec);

bool quest_has_fixed(int32_t def);
int32_t quest_id_of_fixed(int32_t def);

int32_t quest_area_of(int32_t id);
int32_t quest_client_of(int32_t id);
int32_t quest_place_of(int32_t id);
bool quest_is_deliverable_kind(int32_t id);

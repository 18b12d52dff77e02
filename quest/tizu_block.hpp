// The working block of treasure maps and quests, and the map records in it: look-ups, counts, making and removing
// records, and the sale of the maps marked for it.
#pragma once
#include <cstdint>

// The bound game's block; null until a game is bound (the save layer's unpack points it at its static area).
extern uint8_t* tizu_quest_block;
// While non-zero, making a map ignores the limit of maps per kind.
extern uint32_t tizu_limit_off;
// While set, a record may be taken past the ones a save keeps; only for a map that is removed again at once.
extern bool tizu_alloc_scratch;

// The bound game's adventure level (0 when none is bound): maps, drops and shop lists scale with it.
int64_t tizu_adventure_level();

// The static area behind tizu_quest_block.
uint8_t* tizu_quest_block_area();

// Records 0 .. tizu_count() - 1 are scanned; a record not in use among them is a hole.
int32_t tizu_count();
uint8_t* tizu_at(int32_t i);
bool tizu_in_use(const uint8_t* rec);
int32_t tizu_rec_kind(const uint8_t* rec);
int32_t tizu_rec_stars(const uint8_t* rec);
void tizu_rec_set_stars(uint8_t* rec, int32_t stars);
// One more clear of the map, counted up to 9,999.
void tizu_rec_count_clear(uint8_t* rec);
// A map's clocks: minutes give turns (one for every five minutes begun) and turns give advances (one for every twelve
// turns begun); what is left of a count once `used` of it has gone, from 0 to the whole count. The counts come from
// the save and may hold any 32-bit value: they are summed wide.
int32_t tizu_turns_in(int32_t minutes);
int32_t tizu_advances_in(int32_t turns);
int32_t tizu_left(int32_t total, int32_t used);

// Look-ups by map id; a missing map gives null, 0 or 1 as the game always answered.
uint8_t* tizu_find(int32_t id);
int32_t tizu_kind(int32_t id);
int32_t tizu_stars(int32_t id);
int32_t tizu_party_max(int32_t id);
int32_t tizu_turn_limit(int32_t id);

int32_t tizu_max_count();
int32_t tizu_count_normal();
int32_t tizu_count_maou();
int32_t tizu_new_id();
// A zeroed record marked new and in use with the lowest free id; null when no record can be taken.
uint8_t* tizu_alloc();
// Zeroes the record and closes the gap: record pointers held across a removal are invalid afterwards.
void tizu_remove(uint8_t* rec);

void tizu_sell_clear();
int64_t tizu_sell_price();
int32_t tizu_sell_selected();

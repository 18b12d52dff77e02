// Seats of the rooms that take characters: 21 categories (personal rooms, bombardment, waiting room, dojo,
// material farm pairs, egg groups) of up to 16 seats each in the world record, how many seats the rooms built
// allow, who may take or leave a seat, and the bombardment power of the seated gunners.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

constexpr int32_t kSeatCats = 21;
constexpr int32_t kSeatsPerCat = 256; // stored; only 0-15 are used
constexpr int32_t kSeatsUsed = 16;
constexpr int32_t kCatHogeki = 9, kCatTaiki = 10, kCatDojo = 11;
constexpr int32_t kCatFarmFirst = 12, kCatFarmLast = 15, kCatEggFirst = 16, kCatEggLast = 20;

// SIRO_SLOT_CAT: a category's button on the placement tab (its y is set when the tab is built) and the room it
// seats in.
struct SIRO_SLOT_CAT {
    int32_t x, y, w, h;
    const char* names[4];
    uint32_t room_type;
    uint32_t room_index; // among the rooms of that type (farm and egg categories)
};
extern SIRO_SLOT_CAT siro_slot_cat_tbl[kSeatCats];

// The placement tab's current category and its pending action (2 warm group 0, 4 warm group 1).
extern int32_t siro_chr_cat;
extern int32_t siro_chr_action;

// siro_slots: the unit id in seat s of category c (0 empty), 21 x 256 u32 of the world record; setting it.
uint32_t siro_slots(int32_t c, int32_t s);
void siro_seat_set(int32_t c, int32_t s, uint32_t unit_id);
// The category that seats a single-category room type, -1 for none.
int32_t siro_type_category(int32_t type);

int32_t siro_cat_room_count(int32_t c);
int32_t siro_chr_slot_count(int32_t c);
int32_t siro_cat_used(int32_t c);
bool siro_seat_usable(int32_t c, int32_t s);
bool siro_chr_can_sit(const uint8_t* unit);
bool siro_seat_free(int32_t c, int32_t s);
bool siro_seat_changeable(int32_t c, int32_t s);
int32_t siro_seat_place(int32_t c, int32_t s, uint8_t* unit);
int32_t siro_seat_try(int32_t position, uint8_t* unit);
int32_t siro_chr_room_type(const uint8_t* unit);
int32_t siro_room_occupancy(int32_t type);
void siro_seat_trim(int32_t type);
void siro_cat_clear(int32_t c);
void siro_group_clear(int32_t group);
int64_t siro_houdan_power();

// The named item lists of the master data as drop candidates: every item reward, drop, steal, chest, prize and
// returned room kit is drawn from the candidates collected here, by drop class (0 weapon, 1 armour, 2 accessory,
// 3 material, 4 rare) and rank band.
#pragma once
#include <cstdint>

// The candidate list that every collection rebuilds; an id enters once.
struct ITEM_CAND {
    int32_t count;
    int32_t ids[4096];
};
extern ITEM_CAND item_cand;

// The highest shop list reachable, 1..14, from the adventure level.
int32_t shop_level();

void item_cand_add(int32_t id);
void item_cand_add_band(const char* name, int32_t lo, int32_t hi);
void item_cand_add_list(const char* name, int32_t lo, int32_t hi, int32_t category, int32_t middle, int32_t icat);
// kind -1 any class or 0..4 a drop class; [lo, hi] the rank band; middle -1 or a map's middle steering the
// collection; icat -1 or the icon category every item must have; flag 1 for prize picks.
void item_list_collect(int32_t kind, int32_t lo, int32_t hi, int32_t middle, int32_t icat, int32_t flag);
void item_list_collect_range(int32_t kind, int32_t lo, int32_t hi);
void drop_list_shop(int32_t kind);
// From a random candidate on, the first that the bag can take; 0 when none can.
int32_t item_cand_pick();

int32_t item_pick_by_rank(int32_t kind, int32_t lo, int32_t hi);
int32_t item_pick_by_value(int64_t value);

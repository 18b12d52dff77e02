// The catalogue of unit kinds by family (rosters) with its counters, the special monster kinds and their pairs,
// the guest kinds, the heroine slots, and the hero's record.
#pragma once
#include <cstdint>

constexpr int32_t kRosterGroups = 13;
constexpr int32_t kRosterGroupMax = 256;
constexpr int32_t kKindHero = 8;

// The catalogue as roster_build leaves it: per group the kinds in family-table order and their count.
struct ROSTER_TBL {
    int32_t count[kRosterGroups];
    int32_t kinds[kRosterGroups][kRosterGroupMax];
};
extern ROSTER_TBL roster_tbl;

// A heroine row: her slot among the world's heroine words, her character id, and two values the story reads.
struct YOME_ROW {
    int16_t slot;
    int16_t character;
    int16_t story_a, story_b;
};
// The 47 rows, ended by a row with a negative slot.
extern const YOME_ROW yome_rows[];

void roster_build();
int32_t roster_count_chr();       // kinds of groups 10 and 11
int32_t roster_count_mon();       // kinds of groups 1-8
int32_t roster_count_owned_chr(); // of groups 10 and 11, owned once
int32_t roster_count_owned_mon(); // marks the player's units' kinds owned, then counts groups 1-7 owned
int32_t roster_count_seen_mon();  // of groups 1-8, seen
bool roster_has_mon(int32_t kind);
bool roster_in_special_list(int32_t kind);
bool roster_is_plain_mon(int32_t kind);
bool roster_is_guest(int32_t kind);
bool roster_guest_available(int32_t kind);

int32_t chr_pair_seen_count();
bool chr_pair_is_first(int32_t kind);
int32_t chr_pair_first_of(int32_t partner); // 0 when none
bool kind_count_reached_100(int32_t kind);

uint8_t* hero_unit_get(); // the first in-use unit of kind 8, or null
uint32_t yome_record(int32_t slot);
int32_t yome_current_id();

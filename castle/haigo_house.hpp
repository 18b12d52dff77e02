// Breeding in the monster house: two companions chosen one after the other, the kinds the pair can produce, ten
// candidate children drawn round that list, and the commit that turns one of them into a laid egg while both
// parents leave for good.
#pragma once
#include <cstdint>

#include "data/chr_para_layout.hpp"
#include "data/growth/haigo.hpp"

constexpr int32_t kHaigoCandidates = 10;

// Screen states of the breeding tab.
enum HaigoState : int32_t {
    kHaigoReopen = 0,
    kHaigoPickFirst = 1,
    kHaigoBackReopen = 10,
    kHaigoPickSecond = 11,
    kHaigoResultOpen = 20,
    kHaigoResult = 21,
    kHaigoLaid = 30,
    kHaigoLaidWait = 35,
};

struct HAIGO_HOUSE {
    int32_t picks;     // 0 none, 1 the first parent, 2 both
    int32_t parent[2]; // unit ids
    int32_t state;
    int32_t hover;    // the candidate under the cursor, -1 none, -100 nothing
    int32_t rotation; // where the next set of candidates starts in the kind list
    int32_t kind_count;
    uint32_t kinds[kHaigoResultMax];
    int32_t cand_count; // 0 when the pair produces nothing
    uint8_t cand[kHaigoCandidates][CHR::SIZE];
    // Parent 1, parent 2 and the child as they were at the commit, for the closing message.
    uint8_t kept[3][CHR::SIZE];
};
extern HAIGO_HOUSE haigo_house;

// Both parents and the screen back to nothing chosen.
void haigo_picks_clear();
// A pick from the character window (units of state 0 only): the first parent, then a second one other than it;
// 0 when refused.
int32_t haigo_pick_parent(int32_t unit_id);
// One pick back (the back button and cancel).
void haigo_unpick();
bool haigo_is_first_parent(const uint8_t* unit);
// The kinds the two units can produce, into the house's kind list; its length.
int32_t haigo_kinds_build(int32_t p_id, int32_t q_id);
// Ten candidates of the chosen parents from the kind list, continuing where the last set stopped; none when the
// list is empty.
void haigo_make_candidates();
// Candidate k becomes the egg of the two parents, who are deleted.
void haigo_commit(int32_t k);

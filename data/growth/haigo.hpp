// Breeding: which kinds two of the player's units can produce, the plus value that steers the result, filling a
// new unit record from the two parents, and adding a skill to a unit's special skill list.
#pragma once
#include <cstdint>

// Room of a result list.
constexpr int32_t kHaigoResultMax = 96;

// The kinds parents p and q (in the order chosen) can produce, into out (kHaigoResultMax entries); 0 when none.
int32_t haigo_result_kind(const uint8_t* p, const uint8_t* q, uint32_t* out);
// Fills the record (a candidate outside the save block; it gets no unit id) as the child of kind K of the units
// with ids p and q. The other name is the same call.
void haigo_make(int32_t kind, int32_t p_id, int32_t q_id, uint8_t* out);
void haigo_make_fwd(int32_t kind, int32_t p_id, int32_t q_id, uint8_t* out);
// The unit's breeding plus value (at most 999).
int32_t haigo_plus_value(const uint8_t* unit);
// Kinds 242 and 245 always breed true.
int32_t haigo_kind_special(int32_t kind);
// The child of a class-9 parent, or 0 when both are of class 9.
int32_t haigo_class9_result(int32_t a, int32_t b);
// The kind a human parent's kind stands for as a monster.
int32_t haigo_human_map(int32_t kind);

// The skill's position in the skill groups (row x 16 + column), -1 when it is in none.
int32_t skill_group_index(int32_t skill);
// Adds the skill to the unit's special skill list: 1 into a free entry, 2 over a random one of the first five,
// 0 when refused or when it replaced a skill of its group.
int32_t chr_skill_add(uint8_t* unit, int32_t skill);

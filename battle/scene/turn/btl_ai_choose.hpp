// The automatic choice of the special stage units: each of the five skills of the unit's current set is tried from
// every cell it can reach against every cell in range, each aim scored by what the trial run says it does to the
// units there (the sum of their values, and how many would fall); the best aims of each skill are kept, and a
// ladder of thresholds with a weighted random override decides between the skills. btl_ai_choose_action (declared
// with the flows around the turns) runs it for the acting unit.
#pragma once
#include <cstdint>

#include "battle/rules/btl_grid.hpp"

constexpr int32_t kAiSlots = 5;
constexpr int32_t kAiCandMax = 1024;   // the working list, emptied after every stand cell
constexpr int32_t kAiKeptMax = 4096;   // the survivors of every stand cell
constexpr uint16_t kAiNoCell = 0xFFFF; // an empty pick
constexpr uint32_t kAiDefeatValue = 10000;

struct BTL_AI_CAND {
    uint32_t sum;
    uint32_t defeats;
    uint16_t stand;
    uint16_t aim;
};
struct BTL_AI_CANDS {
    int32_t count;
    BTL_AI_CAND c[kAiKeptMax];
};
extern BTL_AI_CANDS btl_ai_work; // at most kAiCandMax
extern BTL_AI_CANDS btl_ai_kept;

// What each skill slot found: its best sum and best defeat count, the class of its outcome (0-6, 0 also when the
// skill could not be used) and its two picks: A with the best sum, B with the most defeats.
struct BTL_AI_SLOT {
    uint32_t best_sum;
    uint32_t best_defeats;
    int32_t cls;
    BTL_AI_CAND pick_a;
    BTL_AI_CAND pick_b;
};
extern BTL_AI_SLOT btl_ai_slots[kAiSlots];
// Per slot and aimed cell: how often the cell was a valid aim, and the best sum aimed at it.
extern int32_t btl_ai_aim_count[kAiSlots][BTL_CELL_MAP];
extern uint32_t btl_ai_aim_best[kAiSlots][BTL_CELL_MAP];

void btl_ai_reset();
void btl_ai_cand_clear();
void btl_ai_cand_add(uint32_t sum, uint32_t defeats, int32_t stand, int32_t aim);
void btl_ai_cand_keep_best(uint32_t best_sum, uint32_t best_defeats);
void btl_ai_slot_pick(int32_t slot, uint32_t best_sum, uint32_t best_defeats, int32_t actor_cell);
// Fills the target list with the units the skill aimed at the cell would touch; whether there is any.
int32_t btl_ai_area_targets(const uint8_t* actor, int32_t aim, int32_t skill);

// The ladder between the slots: the chosen slot and its pick (null when nothing was chosen).
struct BTL_AI_CHOICE {
    int32_t slot;
    const BTL_AI_CAND* pick;
};
BTL_AI_CHOICE btl_ai_decide(const uint8_t* actor);

// The numbers an action's commit decides, queued so that the playback shows them together. When any amount of a
// batch is very large, its HP numbers show relative to the unit's maximum HP instead.
#pragma once
#include <cstdint>

constexpr int32_t BTL_NUM_MAX = 600;
constexpr int64_t BTL_NUM_LARGE = 100000;
// Kinds of a queued number.
constexpr uint32_t BTL_NUM_HP_DAMAGE = 0, BTL_NUM_MP_DAMAGE = 1, BTL_NUM_HP_HEAL = 2, BTL_NUM_MP_HEAL = 3;

struct BTL_NUM_ENTRY {
    int32_t unit;
    uint32_t kind;
    int64_t amount;
};
extern BTL_NUM_ENTRY btl_num_queue[BTL_NUM_MAX];
extern int32_t btl_num_count;
extern int32_t btl_num_large; // some queued amount is 100,000 or more

void btl_num_reset();
// Queued only while fewer than 600 are waiting and the damage numbers are switched on.
void btl_num_add_hp_damage(const uint8_t* unit, int64_t amount);
void btl_num_add_mp_damage(const uint8_t* unit, int64_t amount);
void btl_num_add_hp_heal(const uint8_t* unit, int64_t amount);
void btl_num_add_mp_heal(const uint8_t* unit, int64_t amount);
// Shows every queued number in order and keeps the queue.
void btl_num_flush();
// The scaled form of an HP amount of the unit: amount x 10,000 / battle max HP, at most 99,999; 0 without a max HP.
int32_t btl_num_scaled(int32_t unit_id, int64_t amount);

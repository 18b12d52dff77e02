// Egg warming in the egg rooms: a group of four seats holds one egg and the characters who warm it; its hatch
// requirement comes from the egg's level and the warmers' levels, and the start marks egg and warmers busy.
#pragma once
#include <cstdint>

#include "castle/castle_services.hpp"

constexpr int32_t kHatchNeedMax = 600;

// Group g of category c (seats 4g-4g+3 of an egg category, seats 0-15 of any other).
bool siro_tamago_warming(int32_t c, int32_t g);
bool siro_tamago_ready(int32_t c, int32_t g);
// 0 ready, 1 no egg, 2 two or more eggs, 3 one egg but no free warmer.
int32_t siro_tamago_status(int32_t c, int32_t g);
int32_t siro_tamago_need(int32_t c, int32_t g);
// Turns to hatch the group's egg in the current category: (requirement + 4) / 5.
int32_t siro_tamago_turns(int32_t g);
// Turns left of the group's warmed egg in the current category, 100,000 without an egg.
int32_t siro_tamago_group_turns_left(int32_t g);

// Saturated 64-bit values and digit counts.
#pragma once
#include <cstdint>

// The ceiling of every saturated 64-bit value of the game.
constexpr int64_t SAT_CAP = 9999999999999999LL;

// a + b, or SAT_CAP when the sum is negative or above SAT_CAP.
int64_t add_cap64(int64_t a, int64_t b);
// SAT_CAP when v is above it, else v (negative values pass).
int64_t cap64(int64_t v);
// Decimal digits of the magnitude (at least 1), plus one for a minus sign.
int32_t digit_count(int32_t v);
int32_t digits_i64(int64_t v);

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

// Sums and products that the game's rules do not saturate still stay inside the signed 64-bit range: widened,
// then clamped.
constexpr int64_t clamp_i64(__int128 v) {
    constexpr __int128 lo = INT64_MIN, hi = INT64_MAX;
    return static_cast<int64_t>(v < lo ? lo : v > hi ? hi : v);
}
constexpr int64_t add_clamp64(int64_t a, int64_t b) {
    return clamp_i64(static_cast<__int128>(a) + b);
}
// a - b: a value read from a file may be INT64_MIN, whose negation leaves the range.
constexpr int64_t sub_clamp64(int64_t a, int64_t b) {
    return clamp_i64(static_cast<__int128>(a) - b);
}
constexpr int64_t mul_clamp64(int64_t a, int64_t b) {
    return clamp_i64(static_cast<__int128>(a) * b);
}

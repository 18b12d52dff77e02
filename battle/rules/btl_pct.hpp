// Percentages of battle amounts: v x p % multiplies, then divides by 100 truncating toward zero. The product is taken
// in 128 bits, so a stat near the saturation cap times a large factor cannot wrap; the result is clamped to 64 bits.
#pragma once
#include <cstdint>

#include "shell/common/numbers.hpp"

constexpr int64_t btl_pct(int64_t v, int64_t p) {
    return p == 100 ? v : clamp_i64(static_cast<__int128>(v) * p / 100);
}

// Damage and recovery amounts are HP and MP amounts: every step of their formulas saturates at the cap of the game's
// 64-bit values, so a stat near the cap times the largest factors stays an amount instead of wrapping.
constexpr int64_t btl_sat(__int128 v) {
    return static_cast<int64_t>(v < -SAT_CAP ? -SAT_CAP : v > SAT_CAP ? SAT_CAP : v);
}
constexpr int64_t btl_sat_pct(int64_t v, int64_t p) {
    return btl_sat(static_cast<__int128>(v) * p / 100);
}
constexpr int64_t btl_sat_add(int64_t a, int64_t b) {
    return btl_sat(static_cast<__int128>(a) + b);
}

// A chance as a result stores it: a 32-bit percentage.
constexpr int32_t btl_chance(int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

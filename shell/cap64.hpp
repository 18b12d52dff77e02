// Saturated 64-bit values: stats, HP and MP, experience, gold and the statistics stop at SAT_CAP. Signed
// arithmetic never leaves the 64-bit range here: sums and products are widened first, then clamped.
#pragma once
#include <cstdint>
#include <limits>

constexpr int64_t SAT_CAP = 9'999'999'999'999'999LL;

// a + b; a negative sum counts as an overflow and gives SAT_CAP, as does a sum above it.
constexpr int64_t add_cap64(int64_t a, int64_t b) {
    __int128 s = static_cast<__int128>(a) + b;
    if (s < 0 || s > SAT_CAP) return SAT_CAP;
    return static_cast<int64_t>(s);
}

// The ceiling alone: negative values pass unchanged.
constexpr int64_t cap64(int64_t v) {
    return v > SAT_CAP ? SAT_CAP : v;
}

// Sums and products that are not saturated by the game's rules still stay inside the signed 64-bit range.
constexpr int64_t clamp_i64(__int128 v) {
    if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}
constexpr int64_t add_clamp64(int64_t a, int64_t b) {
    return clamp_i64(static_cast<__int128>(a) + b);
}
constexpr int64_t mul_clamp64(int64_t a, int64_t b) {
    return clamp_i64(static_cast<__int128>(a) * b);
}

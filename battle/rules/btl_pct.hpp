// Percentages of battle amounts: v x p % multiplies, then divides by 100 truncating toward zero. The product is taken
// in 128 bits, so a stat near the saturation cap times a large factor cannot wrap; the result is clamped to 64 bits.
#pragma once
#include <cstdint>

#include "shell/common/numbers.hpp"

constexpr int64_t btl_pct(int64_t v, int64_t p) {
    return p == 100 ? v : clamp_i64(static_cast<__int128>(v) * p / 100);
}

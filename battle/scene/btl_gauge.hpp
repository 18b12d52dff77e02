// The length of a unit's HP or MP bar: value x 74 / maximum. A unit without a maximum (an MP-less monster) shows
// 1 while it has any of the value and 0 without, as the status panels do.
#pragma once
#include <algorithm>
#include <cstdint>

#include "shell/common/numbers.hpp"

constexpr int64_t kBtlGaugeLen = 74;

inline int64_t btl_gauge_len(int64_t value, int64_t max) {
    if (max <= 0) return value > 0 ? 1 : 0;
    return clamp_i64(static_cast<__int128>(value) * kBtlGaugeLen / max);
}

// The drawn fill of a bar (2 pixels are added to it): the length held to 0-74, a unit with some of the value left
// always showing a sliver of it.
inline int64_t btl_gauge_fill(int64_t value, int64_t max) {
    return std::clamp<int64_t>(std::max<int64_t>(btl_gauge_len(value, max), value > 0 ? 1 : 0), 0, kBtlGaugeLen);
}

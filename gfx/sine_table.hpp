// The engine's one sine table: 65,536 entries to the turn, entry i = sin(2 pi i / 65,536). Angles are the low 16
// bits of an integer; the cosine is the entry 16,384 further on.
#pragma once
#include <cstdint>

constexpr int kSineTableSize = 65536;

const float* sine_table();

inline float sine_entry(int32_t angle) {
    return sine_table()[static_cast<uint32_t>(angle) & 0xFFFFu];
}
inline float cosine_entry(int32_t angle) {
    return sine_table()[(static_cast<uint32_t>(angle) + 16384u) & 0xFFFFu];
}

// The draws the battle rules compare their chances with: the game's 16-bit generator taken modulo 100 or a count,
// and the kept random table's values 0..99.
#pragma once
#include <cstdint>

#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

// A draw of 0..99 below the chance: a chance of 100 or more always holds, 0 or less never.
inline bool btl_draw_below(int64_t chance) {
    return static_cast<int64_t>((rnd_get() & 0xffff) % 100) < chance;
}
// One of n (n above 0).
inline int32_t btl_draw_index(int32_t n) {
    return static_cast<int32_t>((rnd_get() & 0xffff) % static_cast<uint32_t>(n));
}
inline bool btl_table_below(int64_t chance) {
    return rand_table_next() < chance;
}

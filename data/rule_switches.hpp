// Rule switches and difficulty rules.
#pragma once
#include <cstdint>

// Difficulty 4 or 6.
bool diff_is_hard_any();
// The kind is a special kind of the pair table.
bool chr_pair_is_first(int32_t kind);

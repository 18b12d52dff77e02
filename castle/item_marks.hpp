// The mark bars' choices: for an item category (an item type, 12 all), the icon categories a list can be narrowed
// to, "any" (54) first. The shop pages and the alchemy screen differ only in the alchemy-only marks.
#pragma once
#include <cstdint>

constexpr int32_t kItemMarksMax = 32;

// Fills out (room for kItemMarksMax) and returns the count.
int32_t item_mark_list(int32_t category, bool alchemy, int32_t* out);

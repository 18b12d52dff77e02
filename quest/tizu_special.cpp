/*
 * Turns a special kind or a field item into a name prefix and scans the maps in use until one
 * carries it.
 */
#include "quest/tizu_special.hpp"

#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"

namespace {

constexpr int32_t kFirstItem = 2355;
// Items 2355..2361 and the special kind each makes.
constexpr int32_t kItemSpecial[7] = {13, 0, 1, 2, 3, 12, 11};

} // namespace

bool tizu_has_special(int32_t n) {
    int32_t prefix = 0;
    if (n >= 0 && n <= 5) prefix = 27 + n;
    // Item 2355 makes kind 13, which gives 33 + 13 - 10 = prefix 36.
    if (n >= 10 && n <= 13) prefix = 33 + n - 10;
    if (!prefix) return false;
    for (int32_t i = 0; i < tizu_count(); i++)
        if (tizu_in_use(tizu_at(i)) && tizu_at(i)[TIZU::OFF_PREFIX] == prefix) return true;
    return false;
}

bool tizu_has_special_for_item(int32_t item) {
    const int32_t i = item - kFirstItem;
    return i >= 0 && i < 7 && tizu_has_special(kItemSpecial[i]);
}

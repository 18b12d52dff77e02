// The enemy's targets in a random order: each place draws an entry of a copy from the runtime library's generator,
// drawing again while it hits one taken already; after four draws per entry it takes the first entry left, so the
// shuffle always ends.
#include <algorithm>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "shell/common/random.hpp"

void btl_list_shuffle(int32_t* ids) {
    const int32_t n = std::clamp(btl_target_list.count, 0, static_cast<int32_t>(BTL_UNIT_LIST_MAX));
    if (!ids) return;
    static int32_t copy[BTL_UNIT_LIST_MAX];
    static bool taken[BTL_UNIT_LIST_MAX];
    std::copy(ids, ids + n, copy);
    std::fill(taken, taken + n, false);
    for (int32_t i = 0; i < n; i++) {
        int32_t j = crt_rand() % n;
        for (int32_t draws = 0; taken[j] && draws < 4 * n; draws++) j = crt_rand() % n;
        if (taken[j]) j = static_cast<int32_t>(std::find(taken, taken + n, false) - taken);
        ids[i] = copy[j];
        taken[j] = true;
    }
}

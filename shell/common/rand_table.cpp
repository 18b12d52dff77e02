/*
 * Deals each value of the shuffled table once per hundred rolls, then reshuffles with a seed from
 * rnd_get.
 */
#include "shell/common/rand_table.hpp"

#include "shell/common/random.hpp"

int32_t rand_table[100];
int32_t rand_table_pos = 0;
int32_t (*rand_table_fixed)() = nullptr;

void rand_table_fill(uint16_t seed) {
    rand_table_shuffle(seed, rand_table);
    rand_table_pos = 0;
}

// Seed 0 starts 0, 32, 65: 0 + 1 gives 1, whose decade is taken, so 1 + 31 = 32; then 32 + 2 = 34,
// again taken, so 34 + 31 = 65.
void rand_table_shuffle(uint16_t seed, int32_t* out) {
    bool used[100] = {};
    bool decade[10] = {};
    const uint32_t s = seed;
    uint32_t x = s;
    int32_t picks = 0;
    for (int32_t k = 0; k < 100;) {
        if (x % 4 == 0) x ^= s;
        if (x % 4 == 1) x |= s;
        uint32_t v = x % 100;
        for (;;) {
            while (used[v]) v = (v + 1) % 100;
            if (!decade[v / 10]) break;
            x = v + 31;
            // The step repeats with the new x as its start, as the shuffle always did.
            v = x % 100;
        }
        picks++;
        decade[v / 10] = true;
        // The pick count is not reset, so from the tenth pick on the flags are cleared after each
        // pick and decades no longer matter.
        if (picks >= 10)
            for (bool& d : decade) d = false;
        out[k] = static_cast<int32_t>(v);
        k++;
        used[v] = true;
        if (k == 100) return;
        x = v + static_cast<uint32_t>(k);
    }
}

int32_t rand_table_next() {
    if (rand_table_fixed) return rand_table_fixed();
    if (rand_table_pos >= 1 && rand_table_pos <= 99) return rand_table[rand_table_pos++];
    rand_table_fill(rnd_get());
    rand_table_pos = 1;
    return rand_table[0];
}

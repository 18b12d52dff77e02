#include "battle/rules/btl_rand64.hpp"

#include "shell/common/random.hpp"

namespace {

int64_t draw() {
    return rnd_get() & 0xffff;
}

} // namespace

int64_t btl_rand64_below(int64_t n) {
    if (n == 0) return 0;
    // A negative bound takes the remainder as C gives it: 0..|n|-1.
    if (n < 1000) return draw() % n;
    if (n < 1000000000) return draw() % 100 * n / 100;
    const int64_t q = n / 10;
    int64_t v = n - 10 * q;
    for (int32_t k = 0; k < 10; k++) v += draw() % 10 * q / 10;
    return v;
}

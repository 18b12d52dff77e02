#include "shell/common/numbers.hpp"

int64_t add_cap64(int64_t a, int64_t b) {
    int64_t s;
    // A sum that leaves the 64-bit range is past the cap either way.
    if (__builtin_add_overflow(a, b, &s)) return SAT_CAP;
    return (s < 0 || s > SAT_CAP) ? SAT_CAP : s;
}

int64_t cap64(int64_t v) {
    return v > SAT_CAP ? SAT_CAP : v;
}

int32_t digits_i64(int64_t v) {
    // The magnitude is taken unsigned so that the most negative value has one too.
    uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    int32_t n = 1;
    while (m >= 10) {
        m /= 10;
        n++;
    }
    return v < 0 ? n + 1 : n;
}

int32_t digit_count(int32_t v) {
    return digits_i64(v);
}

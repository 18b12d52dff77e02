/*
 * Draws pseudo-random numbers from two generators held as plain state: crt_rand steps a linear
 * congruential one, and rnd_get advances the 16-bit fields of rnd_state, which wrap at 65536.
 * rnd_stir moves the same state but mixes in crt_rand, the frame step and the clock, so its
 * results depend on timing and carry over into later rnd_get draws.
 */
#include "shell/common/random.hpp"

#include <initializer_list>

#include "platform/clock.hpp"
#include "shell/common/frame_clock.hpp"

RND_STATE rnd_state = {};
uint32_t crt_rand_state = 1;
uint16_t (*rnd_get_fixed)() = nullptr;
int (*crt_rand_fixed)() = nullptr;

namespace {

uint16_t rol1(uint16_t x) {
    return static_cast<uint16_t>(x << 1 | x >> 15);
}
uint16_t ror1(uint16_t x) {
    return static_cast<uint16_t>(x >> 1 | x << 15);
}

// Shifts from the oldest end so that no value is overwritten before it is copied; must run before
// v changes.
void push_history(RND_STATE& s) {
    s.h[3] = s.h[2];
    s.h[2] = s.h[1];
    s.h[1] = s.h[0];
    s.h[0] = s.v;
}

} // namespace

int crt_rand() {
    if (crt_rand_fixed) return crt_rand_fixed();
    crt_rand_state = crt_rand_state * 214013u + 2531011u;
    return static_cast<int>((crt_rand_state >> 16) & 0x7FFF);
}

uint16_t rnd_get() {
    if (rnd_get_fixed) return rnd_get_fixed();
    RND_STATE& s = rnd_state;
    s.s1 = static_cast<uint16_t>(s.s1 + s.a);
    s.n = static_cast<uint16_t>(s.n + 1);
    s.s2 = static_cast<uint16_t>(s.s2 + s.l);
    push_history(s);
    // Uses l and r before they turn and a before it grows: from the zero state the draws are 1, 4,
    // 3.
    uint16_t v = static_cast<uint16_t>(static_cast<uint16_t>(s.v + s.l + s.r + s.a) ^ s.v);
    s.s0 = static_cast<uint16_t>(s.s0 + v);
    s.r = ror1(s.r);
    s.l = rol1(s.l);
    s.v = static_cast<uint16_t>(v + 1);
    s.a = static_cast<uint16_t>(s.a + 1);
    return s.v;
}

uint16_t rnd_stir() {
    RND_STATE& s = rnd_state;
    push_history(s);
    uint16_t f = static_cast<uint16_t>(frame_step());
    uint16_t sum = static_cast<uint16_t>(s.v + crt_rand());
    s.n = static_cast<uint16_t>(s.n + 1);
    sum = static_cast<uint16_t>(sum + f);
    s.s0 = static_cast<uint16_t>(s.s0 + sum);
    s.a = static_cast<uint16_t>(s.a - f);
    s.s1 = static_cast<uint16_t>(s.s1 + s.a);
    s.l = static_cast<uint16_t>(s.l ^ f);
    s.s2 = static_cast<uint16_t>(s.s2 + s.l);
    s.r = static_cast<uint16_t>(s.r * f);
    s.v = static_cast<uint16_t>(sum + 1);
    s.v = static_cast<uint16_t>(s.v + s.n + (plat::clock_tick_count() & 0xFFFF));

    // The low bit follows the majority of the new value and the last three: 7 after 4, 2 and 8
    // becomes 6, and a two-two tie leaves it.
    int even = 0, odd = 0;
    for (uint16_t x : {s.v, s.h[0], s.h[1], s.h[2]}) (x & 1 ? odd : even)++;
    if (even > odd) s.v = static_cast<uint16_t>(s.v & ~1u);
    if (odd > even) s.v = static_cast<uint16_t>(s.v | 1u);
    return s.v;
}

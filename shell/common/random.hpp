// The game's random generator and the runtime library's generator that it mixes in. Both states are plain data
// that tests may set.
#pragma once
#include <cstdint>

struct RND_STATE {
    uint16_t v, a, l, r; // value, adder, the rotors turned left and right
    uint16_t s0, s1, s2; // sums of results, adders and the left rotor
    uint16_t n;          // calls
    uint16_t h[4];       // the last four values, h[0] newest
};
extern RND_STATE rnd_state; // starts at zero and is never seeded

uint16_t rnd_get();
uint16_t rnd_stir();

// Test seam: when set, rnd_get and crt_rand return its draws instead (the state stays as it is). Null in the game.
extern uint16_t (*rnd_get_fixed)();
extern int (*crt_rand_fixed)();

// The runtime library's linear congruential generator: its state starts at 1 and is never reseeded.
extern uint32_t crt_rand_state;
int crt_rand(); // 0..32767

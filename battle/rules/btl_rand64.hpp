// A random 64-bit amount below a bound, from the game's 16-bit generator.
#pragma once
#include <cstdint>

// A value in 0..n-1 for a positive n: exact below 1,000, in steps of 1 % of n below 1,000,000,000, else built from
// ten draws of a tenth each. 0 for n = 0.
int64_t btl_rand64_below(int64_t n);

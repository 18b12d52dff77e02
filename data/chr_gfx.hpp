// The per-kind cache of unit images.
#pragma once
#include <cstdint>

// Empties the cache without releasing anything.
void chr_gfx_reset();

struct CHR_GFX;
// The kind's entry of the cache with all its pictures loaded; null when they cannot be loaded.
CHR_GFX* chr_gfx_get(int32_t kind);

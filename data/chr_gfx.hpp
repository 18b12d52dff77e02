// The per-kind cache of unit images.
#pragma once
#include <cstdint>

// Empties the cache without releasing anything.
void chr_gfx_reset();
// Releases every entry (new game, load, stage rebuild).
void chr_gfx_release_all();

struct CHR_GFX;
// The kind's entry of the cache with all its pictures loaded; null when they cannot be loaded.
CHR_GFX* chr_gfx_get(int32_t kind);
// One aging step: the first entry found aged out is released; every entry before it loses a point.
void chr_gfx_age_tick();

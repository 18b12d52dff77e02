// The per-kind cache of unit images.
#pragma once

// Empties the cache without releasing anything.
void chr_gfx_reset();

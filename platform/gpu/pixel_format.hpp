// The pixel formats the layer stores: their sizes and the conversion of one pixel to and from A8R8G8B8.
#pragma once
#include <cstdint>

#include "platform/gpu/gpu_types.hpp"

namespace plat::gpu {

// Bytes per pixel of a format the layer can hold in memory; 0 for formats it cannot.
uint32_t format_bytes(Format f);
// True for the formats whose alpha is not stored (they read as opaque).
bool format_has_no_alpha(Format f);
bool is_depth_format(Format f);

// One pixel at p in format f to ARGB and back. Missing channels read as 1 (alpha) or 0; narrower channels are
// rounded to the nearest level.
Color read_pixel(Format f, const uint8_t* p);
void write_pixel(Format f, uint8_t* p, Color argb);

// A colour as the word a fill of format f writes.
uint32_t pack_color(Format f, Color argb);

} // namespace plat::gpu

// The image decoders behind image_file.hpp: each checks every size and offset against the data before reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu/image_file.hpp"
#include "platform/picture_limits.hpp"

namespace plat::gpu {

struct DecodedImage {
    uint32_t width = 0, height = 0;
    Format format = FMT_UNKNOWN; // the file's own pixel format, as the information reports it
    ImageFileFormat kind = IFF_BMP;
    PixelWords argb; // width x height, rows top first (empty after a header-only decode)
};

// header_only: fill width, height, format and kind without decoding the pixels (the data is still checked to
// be long enough where the format says how long it is).
bool decode_tga(const uint8_t* p, size_t n, DecodedImage* out, bool header_only);
bool decode_dds(const uint8_t* p, size_t n, DecodedImage* out, bool header_only);
bool decode_bmp(const uint8_t* p, size_t n, DecodedImage* out, bool header_only);
bool decode_png(const uint8_t* p, size_t n, DecodedImage* out, bool header_only);
bool decode_jpeg(const uint8_t* p, size_t n, DecodedImage* out, bool header_only);

// Picks the decoder by the file's signature (TGA has none and is tried last).
bool decode_image(const uint8_t* p, size_t n, DecodedImage* out, bool header_only);

// A channel of mask width scaled to 8 bits.
uint32_t mask_channel(uint32_t pixel, uint32_t mask);

} // namespace plat::gpu

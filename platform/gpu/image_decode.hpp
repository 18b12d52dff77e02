// The image decoders behind image_file.hpp: each checks every size and offset against the data before reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu/image_file.hpp"

namespace plat::gpu {

// Largest picture accepted: the device's texture limit per side, and no more pixels than a 4096 x 4096 picture.
constexpr uint32_t IMAGE_MAX_SIDE = 8192;
constexpr uint64_t IMAGE_MAX_PIXELS = 4096ull * 4096ull;

struct DecodedImage {
    uint32_t width = 0, height = 0;
    Format format = FMT_UNKNOWN; // the file's own pixel format, as the information reports it
    ImageFileFormat kind = IFF_BMP;
    std::vector<Color> argb; // width x height, rows top first (empty after a header-only decode)
};

inline bool image_size_ok(uint64_t w, uint64_t h) {
    return w > 0 && h > 0 && w <= IMAGE_MAX_SIDE && h <= IMAGE_MAX_SIDE && w * h <= IMAGE_MAX_PIXELS;
}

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

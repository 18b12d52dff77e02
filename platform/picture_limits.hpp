// The largest picture any loader takes. No game picture comes near it (the screen is 1280 x 720, its textures at most
// 2,048 on a side), so a file that claims more is refused before its pixels are decoded: a few hundred bytes could
// otherwise claim seconds of decoding and buffers of hundreds of megabytes.
#pragma once
#include <cstdint>

namespace plat {

constexpr uint32_t kPictureMaxSide = 4096;
constexpr uint64_t kPictureMaxPixels = 2048ull * 2048ull;

// Within the limits (an empty picture is).
constexpr bool picture_fits(uint64_t width, uint64_t height) {
    return width <= kPictureMaxSide && height <= kPictureMaxSide && width * height <= kPictureMaxPixels;
}
// Not empty, and within the limits.
constexpr bool picture_size_ok(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && picture_fits(width, height);
}

} // namespace plat

// A picture for the tiled-sheet tests: every pixel tells its position (the low bytes of x and y, and which
// 256-pixel tile it lies in), kept as a 32-bit top-down TGA file in memory.
#pragma once
#include <cstdint>
#include <vector>

inline uint32_t sheet_picture_pixel(int32_t x, int32_t y) {
    const uint32_t tile = static_cast<uint32_t>((x >> 8) * 64 + (y >> 8) * 16 + 15);
    return 0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8) | tile;
}

inline std::vector<uint8_t> sheet_picture_tga(uint32_t w, uint32_t h) {
    std::vector<uint8_t> f(18, 0);
    f[2] = 2; // uncompressed true colour
    f[12] = static_cast<uint8_t>(w);
    f[13] = static_cast<uint8_t>(w >> 8);
    f[14] = static_cast<uint8_t>(h);
    f[15] = static_cast<uint8_t>(h >> 8);
    f[16] = 32;
    f[17] = 0x28; // top row first, 8 alpha bits
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = sheet_picture_pixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
            f.insert(f.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
        }
    return f;
}

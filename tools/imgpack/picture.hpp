// A picture in memory: blue, green, red, alpha bytes, rows top first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;
    const uint8_t* at(uint32_t x, uint32_t y) const { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* at(uint32_t x, uint32_t y) { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A placeholder of the given size: a flat colour (0xRRGGBB) in a darker frame with the label written across
// it in a small block font (letters, digits, '_', '-', '.'; lower case is drawn as upper case).
Picture make_placeholder(uint32_t width, uint32_t height, uint32_t colour, const std::string& label);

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

// A rectangle painted over a placeholder, replacing its pixels.
struct PaintRect {
    uint32_t x, y, w, h;
    uint32_t colour; // 0xRRGGBB
    uint8_t alpha;
};

// A short text written at a place of a placeholder, at a whole scale of the block font.
struct PaintText {
    uint32_t x, y, scale;
    std::string text;
};

// A placeholder of the given size: a flat colour (0xRRGGBB, with its opacity) in a darker frame, the rectangles
// painted over it, the texts written at their places, and the label written across it, all in a small block font
// (letters, digits, '_', '-', '.', '/'; lower case is drawn as upper case; no label, no writing).
Picture make_placeholder(uint32_t width, uint32_t height, uint32_t colour, uint8_t alpha,
                         const std::vector<PaintRect>& rects, const std::string& label,
                         const std::vector<PaintText>& texts = {});

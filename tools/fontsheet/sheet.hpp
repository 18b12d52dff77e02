// A font sheet being drawn: RGBA pixels, glyphs in cells at the set's pitch.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The face of the Japanese Gothic font found through fontconfig; the tool ends with a message when there is none.
class GlyphDrawer {
public:
    GlyphDrawer();
    ~GlyphDrawer();
    GlyphDrawer(const GlyphDrawer&) = delete;
    GlyphDrawer& operator=(const GlyphDrawer&) = delete;

    // Draws the character (a Unicode code point) at `size` pixels into the box (x, y, w, h) of the sheet, white
    // with a dark shadow one pixel down and right. False when the font has no glyph for it.
    bool text(Sheet& sheet, uint32_t codepoint, int size, int x, int y, int w, int h);
    // An icon character: a coloured badge with the font's own picture of the character drawn small on it.
    void icon(Sheet& sheet, uint32_t codepoint, int index, int size, int x, int y, int w, int h);

private:
    struct Impl;
    Impl* impl_;
};

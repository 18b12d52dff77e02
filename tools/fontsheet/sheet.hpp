// A font sheet being drawn: RGBA pixels, glyphs in cells at the set's pitch.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Paints a rectangle (0xRRGGBBAA), clipped to the sheet.
    void fill(int x, int y, int w, int h, uint32_t rgba_value);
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
    // The same in a colour of its own.
    bool text_rgb(Sheet& sheet, uint32_t codepoint, int size, int x, int y, int w, int h, uint32_t rgb);
    // An icon character: a coloured badge with the font's own picture of the character drawn small on it.
    void icon(Sheet& sheet, uint32_t codepoint, int index, int size, int x, int y, int w, int h);

private:
    struct Impl;
    Impl* impl_;
};

// The name-entry board pictures (hiragana and katakana) with each key's character where the key is.
void make_name_boards(GlyphDrawer& drawer, Sheet& hira, Sheet& kata);
// A row of a digit sheet: "0123456789-" (or the characters given last) in cells, "x,y,w,h,step,h|v,RRGGBB[,CHARS]";
// false for a bad row.
bool make_digit_sheet(GlyphDrawer& drawer, Sheet& sheet, const std::string& row);

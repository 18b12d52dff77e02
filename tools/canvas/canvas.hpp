// A picture being drawn for the demo data, and what the picture tools draw on it: filled shapes, gradients and
// lettering in the game's outline font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RGBA pixels, rows top first. Colours given as 0xRRGGBBAA.
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Sheet() = default;
    Sheet(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Replaces the pixels of a rectangle, clipped to the sheet.
    void fill(int x, int y, int w, int h, uint32_t rgba_value);
    // Lays a colour over one pixel (source over) with a coverage of 0-255; outside the sheet nothing happens.
    void blend(int x, int y, uint32_t rgba_value, int coverage = 255);
};

// Shapes laid over what is drawn (source over), clipped to the sheet; their edges are smoothed.
void paint_rect(Sheet& s, int x, int y, int w, int h, uint32_t rgba);
void paint_frame(Sheet& s, int x, int y, int w, int h, int thickness, uint32_t rgba);
// From the first colour at the top (or, across, at the left) to the second at the bottom (right).
void paint_gradient(Sheet& s, int x, int y, int w, int h, uint32_t from, uint32_t to, bool across);
// The ellipse inside the rectangle.
void paint_ellipse(Sheet& s, int x, int y, int w, int h, uint32_t rgba);
// The colour laid over everything drawn so far, see-through places left see-through (a shade or a glow).
void paint_tint(Sheet& s, uint32_t rgba);
// The polygon through the points (x, y, x, y ...; at least three), filled by the even-odd rule.
void paint_polygon(Sheet& s, const std::vector<int>& xy, uint32_t rgba);

// The sheet as PNG bytes (colour with alpha); empty when they cannot be made.
std::string sheet_png(const Sheet& s);
// Writes the bytes through a temporary name, unless the file already holds them, so that nothing made from it is
// made again; false when the file cannot be written.
bool write_if_changed(const std::string& path, const std::string& bytes);

// The code points of a UTF-8 text (a broken sequence gives U+FFFD).
std::vector<uint32_t> codepoints(const std::string& utf8);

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
    // An icon character the game reads as a sign: the same badge with the sign's own letters (UTF-8) on it.
    void icon_sign(Sheet& sheet, const std::string& letters, int index, int size, int x, int y, int w, int h);
    // Writes the text from (x, y), the top of its characters' boxes, `size` pixels high, in the colour (0xRRGGBB)
    // over a dark shadow `shadow` pixels down and right (0: none). Answers the width it took, or -1 when the font
    // lacks one of its characters (nothing is drawn then).
    int write(Sheet& sheet, const std::string& utf8, int size, int x, int y, uint32_t rgb, int shadow);
    // The width the text takes at that size, or -1 when the font lacks one of its characters.
    int measure(const std::string& utf8, int size);

private:
    struct Impl;
    Impl* impl_;
};

// The text centred in the box, each character `size` wide (half that for ASCII), with a shadow.
void write_centred(GlyphDrawer& drawer, Sheet& s, const std::vector<uint32_t>& text, int size, int x, int y, int w,
                   int h, uint32_t rgb);
// A row of a digit sheet: "0123456789-" (or the characters given last) in cells, "x,y,w,h,step,h|v,RRGGBB[,CHARS]";
// false for a bad row.
bool make_digit_sheet(GlyphDrawer& drawer, Sheet& sheet, const std::string& row);

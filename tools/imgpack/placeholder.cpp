// Placeholder pictures for the demo data: the size a screen expects, with its label drawn in, so that a missing
// or misplaced picture is easy to spot when the game runs.
#include <cstring>

#include "picture.hpp"

namespace {

// Each row is a string of five characters, the leftmost dot first. write_text reads rows[row][col]
// for col 0 to 4, so a row typed with fewer characters would be read past its end.
struct Glyph {
    char c;
    const char* rows[7];
};

// A 5 x 7 block font: '1' marks a set dot.
constexpr Glyph kFont[] = {
    {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'B', {"11110", "10001", "10001", "11110", "10001", "10001", "11110"}},
    {'C', {"01110", "10001", "10000", "10000", "10000", "10001", "01110"}},
    {'D', {"11110", "10001", "10001", "10001", "10001", "10001", "11110"}},
    {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    {'F', {"11111", "10000", "10000", "11110", "10000", "10000", "10000"}},
    {'G', {"01110", "10001", "10000", "10111", "10001", "10001", "01111"}},
    {'H', {"10001", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'I', {"01110", "00100", "00100", "00100", "00100", "00100", "01110"}},
    {'J', {"00111", "00010", "00010", "00010", "00010", "10010", "01100"}},
    {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
    {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
    {'N', {"10001", "10001", "11001", "10101", "10011", "10001", "10001"}},
    {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'P', {"11110", "10001", "10001", "11110", "10000", "10000", "10000"}},
    {'Q', {"01110", "10001", "10001", "10001", "10101", "10010", "01101"}},
    {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
    {'S', {"01111", "10000", "10000", "01110", "00001", "00001", "11110"}},
    {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
    {'U', {"10001", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'V', {"10001", "10001", "10001", "10001", "10001", "01010", "00100"}},
    {'W', {"10001", "10001", "10001", "10101", "10101", "10101", "01010"}},
    {'X', {"10001", "10001", "01010", "00100", "01010", "10001", "10001"}},
    {'Y', {"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},
    {'Z', {"11111", "00001", "00010", "00100", "01000", "10000", "11111"}},
    {'0', {"01110", "10001", "10011", "10101", "11001", "10001", "01110"}},
    {'1', {"00100", "01100", "00100", "00100", "00100", "00100", "01110"}},
    {'2', {"01110", "10001", "00001", "00010", "00100", "01000", "11111"}},
    {'3', {"11111", "00010", "00100", "00010", "00001", "10001", "01110"}},
    {'4', {"00010", "00110", "01010", "10010", "11111", "00010", "00010"}},
    {'5', {"11111", "10000", "11110", "00001", "00001", "10001", "01110"}},
    {'6', {"00110", "01000", "10000", "11110", "10001", "10001", "01110"}},
    {'7', {"11111", "00001", "00010", "00100", "01000", "01000", "01000"}},
    {'8', {"01110", "10001", "10001", "01110", "10001", "10001", "01110"}},
    {'9', {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}},
    {'_', {"00000", "00000", "00000", "00000", "00000", "00000", "11111"}},
    {'-', {"00000", "00000", "00000", "11111", "00000", "00000", "00000"}},
    {'.', {"00000", "00000", "00000", "00000", "00000", "01100", "01100"}},
    {'/', {"00001", "00010", "00010", "00100", "01000", "01000", "10000"}},
};

// Searches the table in order after folding a-z to upper case. The pointer leads into the constant
// table, so it stays valid for the whole run and nobody frees it.
const Glyph* find_glyph(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr; // drawn as a space
}

// The painters below all write through here, so this bounds test is what clips frames, rectangles
// and text. It replaces the pixel, alpha included, and does not blend.
void put(Picture& p, uint32_t x, uint32_t y, uint32_t rgb, uint8_t alpha = 255) {
    if (x >= p.width || y >= p.height) return;
    uint8_t* px = p.at(x, y);
    // The casts keep the low byte of each shift, which turns 0xRRGGBB into the picture's byte
    // order: 0x336699 is stored as 0x99, 0x66, 0x33.
    px[0] = static_cast<uint8_t>(rgb);
    px[1] = static_cast<uint8_t>(rgb >> 8);
    px[2] = static_cast<uint8_t>(rgb >> 16);
    px[3] = alpha;
}

uint32_t darker(uint32_t rgb) {
    // The shift moves the lowest bit of each channel into the top bit of the channel below, and
    // the mask clears it. For 0x0100FF the shift gives 0x00807F and the mask 0x00007F; without it,
    // green would gain 0x80.
    return (rgb >> 1) & 0x7F7F7F;
}

// White text with a black shadow one dot down and right; each character takes 6 x 8 cells of the scale.
void write_text(Picture& p, uint32_t left, uint32_t top, uint32_t scale, const std::string& text) {
    // The shadow first, so that it never covers a lit dot.
    for (uint32_t pass = 0; pass < 2; pass++) {
        // Added after the multiplication by scale, so the shadow is offset by one picture pixel at
        // every scale.
        const uint32_t shift = pass == 0 ? 1 : 0;
        const uint32_t rgb = pass == 0 ? 0x000000 : 0xFFFFFF;
        for (size_t i = 0; i < text.size(); i++) {
            const Glyph* g = find_glyph(text[i]);
            // The position comes from the index i, so a character without a glyph still leaves its
            // cell blank and the following ones keep their places.
            if (!g) continue;
            for (uint32_t row = 0; row < 7; row++)
                for (uint32_t col = 0; col < 5; col++) {
                    if (g->rows[row][col] != '1') continue;
                    // With left 10 and scale 2, column 3 of the third character (i = 2) starts at
                    // 10 + 24 + 6 = 40.
                    const uint32_t x0 = left + static_cast<uint32_t>(i) * 6 * scale + col * scale + shift;
                    const uint32_t y0 = top + row * scale + shift;
                    for (uint32_t dy = 0; dy < scale; dy++)
                        for (uint32_t dx = 0; dx < scale; dx++) put(p, x0 + dx, y0 + dy, rgb);
                }
        }
    }
}

} // namespace

Picture make_placeholder(uint32_t width, uint32_t height, uint32_t colour, uint8_t alpha,
                         const std::vector<PaintRect>& rects, const std::string& label,
                         const std::vector<PaintText>& texts) {
    Picture p;
    p.width = width;
    p.height = height;
    // Widened before multiplying, so the product is taken in size_t and not in 32 bits. A zero
    // width or height gives an empty buffer, and put then drops every pixel.
    p.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
    const uint32_t frame = darker(colour);
    const uint32_t border = width >= 16 && height >= 16 ? 2 : 1;
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++) {
            // With width 20 and border 2 this marks columns 0, 1, 18 and 19.
            bool edge = x < border || y < border || x + border >= width || y + border >= height;
            put(p, x, y, edge ? frame : colour, alpha);
        }
    // Painting order decides what stays visible: rectangles go over the frame, later ones over
    // earlier ones, then the texts, and the label last.
    for (const PaintRect& r : rects)
        for (uint32_t y = r.y; y < r.y + r.h && y < height; y++)
            for (uint32_t x = r.x; x < r.x + r.w && x < width; x++) put(p, x, y, r.colour, r.alpha);
    for (const PaintText& t : texts) write_text(p, t.x, t.y, t.scale, t.text);

    // Each character takes 6 x 8 cells; the scale is the largest that fits inside the frame, at most 4.
    const uint32_t cells_w = static_cast<uint32_t>(label.size()) * 6;
    if (cells_w == 0) return p;
    // For a 64 x 32 picture and a label of four characters (24 cells), scales 4 and 3 need 100 and
    // 76 pixels of width; scale 2 needs 52 x 20 and is taken. The search stops at 1 even if that
    // does not fit.
    uint32_t scale = 4;
    while (scale > 1 && (cells_w * scale + 2 * border > width || 8 * scale + 2 * border > height)) scale--;
    // The height counts the 7 dot rows without the blank eighth, while the width keeps the blank
    // column after the last character. In the example the text is 48 x 14 and starts at (8, 9).
    const uint32_t text_w = cells_w * scale, text_h = 7 * scale;
    // The comparison guards the unsigned subtraction, which would wrap for a label wider than the
    // picture. Such a label starts at 0 and loses its right end in put.
    const uint32_t left = width > text_w ? (width - text_w) / 2 : 0;
    const uint32_t top = height > text_h ? (height - text_h) / 2 : 0;
    write_text(p, left, top, scale, label);
    return p;
}

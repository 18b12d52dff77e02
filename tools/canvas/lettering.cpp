// Lettering laid out in cells: centred texts and the rows of digit sheets.
#include <cstdio>

#include "canvas.hpp"

// Decodes UTF-8 and places characters in fixed cells. make_digit_sheet parses a row, decodes its
// characters and passes them one at a time to write_centred, which draws through the GlyphDrawer.
// The decoder skips a single byte after a bad lead byte or a sequence cut short by the end, so it
// keeps moving and picks up at the next character.
std::vector<uint32_t> codepoints(const std::string& u) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < u.size();) {
        const auto c = static_cast<unsigned char>(u[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > u.size()) {
            out.push_back(0xFFFD);
            i++;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; k++) cp = cp << 6 | (static_cast<unsigned char>(u[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += n;
    }
    return out;
}

void write_centred(GlyphDrawer& drawer, Sheet& s, const std::vector<uint32_t>& cps, int size, int x, int y, int w,
                   int h, uint32_t rgb) {
    int width = 0;
    for (uint32_t cp : cps) width += cp < 0x80 ? size / 2 : size;
    // Widths come from the cells, not the font: one ASCII and one wide character at size 16 take
    // 24, so in a 40 wide box they start at x + 8.
    int at = x + (w - width) / 2;
    for (uint32_t cp : cps) {
        drawer.text_rgb(s, cp, size, at, y + (h - size) / 2, size, size, rgb);
        at += cp < 0x80 ? size / 2 : size;
    }
}

bool make_digit_sheet(GlyphDrawer& drawer, Sheet& s, const std::string& row) {
    int x, y, w, h, step, used = 0;
    char dir = 0;
    unsigned rgb = 0;
    const int got = std::sscanf(row.c_str(), "%d,%d,%d,%d,%d,%c,%x%n", &x, &y, &w, &h, &step, &dir, &rgb, &used);
    // %n is not counted in the result, so seven means that all the fields were read and used marks
    // where they end.
    if (got < 7 || (dir != 'h' && dir != 'v') || w <= 0 || h <= 0 || step <= 0) return false;
    std::string glyphs = "0123456789-";
    if (static_cast<size_t>(used) < row.size()) {
        if (row[static_cast<size_t>(used)] != ',' || static_cast<size_t>(used) + 1 == row.size()) return false;
        glyphs = row.substr(static_cast<size_t>(used) + 1);
    }
    const std::vector<uint32_t> cps = codepoints(glyphs);
    for (size_t i = 0; i < cps.size(); i++) {
        const int n = static_cast<int>(i);
        // Only one axis advances: x 4 with step 20 puts the third cell at 44.
        const int cx = dir == 'h' ? x + n * step : x, cy = dir == 'v' ? y + n * step : y;
        write_centred(drawer, s, {cps[i]}, h, cx, cy, w, h, rgb);
    }
    return true;
}

// The demo pictures drawn with the font: the name-entry boards and the digit sheets.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "sheet.hpp"
#include "ui/story/name_keys.hpp"

namespace {

// The code points of a CP932 text.
std::vector<uint32_t> codepoints(const char* cp932) {
    const std::string u = plat::cp932_to_utf8(cp932);
    std::vector<uint32_t> out;
    for (size_t i = 0; i < u.size();) {
        const auto c = static_cast<unsigned char>(u[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < u.size(); k++)
            cp = cp << 6 | (static_cast<unsigned char>(u[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The text centred in the box, each character `size` wide (half that for ASCII).
void centred(GlyphDrawer& drawer, Sheet& s, const char* cp932, int size, int x, int y, int w, int h, uint32_t rgb) {
    const std::vector<uint32_t> cps = codepoints(cp932);
    int width = 0;
    for (uint32_t cp : cps) width += cp < 0x80 ? size / 2 : size;
    int at = x + (w - width) / 2;
    for (uint32_t cp : cps) {
        drawer.text_rgb(s, cp, size, at, y + (h - size) / 2, size, size, rgb);
        at += cp < 0x80 ? size / 2 : size;
    }
}

// What the function keys show, by table.
const char* function_label(char letter, int table) {
    switch (letter) {
    case 'A':
        return "゛";
    case 'B':
        return "゜";
    case 'D':
        return table == 0 ? "カナ" : "かな";
    case 'E':
        return "けす";
    case 'F':
        return "おわり";
    default:
        return "";
    }
}

void board(GlyphDrawer& drawer, Sheet& s, int table) {
    s.width = 540, s.height = 240;
    s.rgba.assign(static_cast<size_t>(s.width) * s.height * 4, 0);
    // The keys are see-through: the board window shows behind them, and the key cursor, which stands under the
    // board, shows through.
    s.fill(0, 0, s.width, s.height, 0x00000000);
    for (int i = 0; i < kNameKeyCount; i++) {
        const int x = name_key_x(i), y = name_key_y(i) - kNameBoardPictureY, w = name_key_w(i) - 2;
        const NAME_KEY& k = kNameKeys[i];
        const bool function = k.hira[0] == '#';
        s.fill(x, y + 1, w, kNameKeyH - 2, function ? 0x6A4A3060 : 0x30487060);
        s.fill(x, y + 1, w, 1, 0x90A8D0C0);
        const char* text = function ? function_label(k.hira[1], table) : table == 0 ? k.hira : k.kata;
        centred(drawer, s, text, function ? 16 : 20, x, y + 1, w, kNameKeyH - 2, 0xFFFFFF);
    }
}

} // namespace

void Sheet::fill(int x, int y, int w, int h, uint32_t v) {
    for (int py = y; py < y + h; py++)
        for (int px = x; px < x + w; px++) {
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            uint8_t* p = at(px, py);
            p[0] = static_cast<uint8_t>(v >> 24), p[1] = static_cast<uint8_t>(v >> 16);
            p[2] = static_cast<uint8_t>(v >> 8), p[3] = static_cast<uint8_t>(v);
        }
}

void make_name_boards(GlyphDrawer& drawer, Sheet& hira, Sheet& kata) {
    board(drawer, hira, 0);
    board(drawer, kata, 1);
}

bool make_digit_sheet(GlyphDrawer& drawer, Sheet& s, const std::string& row) {
    int x, y, w, h, step;
    char dir = 0;
    unsigned rgb = 0;
    char glyphs[32] = "0123456789-";
    const int got = std::sscanf(row.c_str(), "%d,%d,%d,%d,%d,%c,%x,%31s", &x, &y, &w, &h, &step, &dir, &rgb, glyphs);
    if (got < 7 || (dir != 'h' && dir != 'v') || w <= 0 || h <= 0 || step <= 0) return false;
    for (int i = 0; glyphs[i]; i++) {
        const int cx = dir == 'h' ? x + i * step : x, cy = dir == 'v' ? y + i * step : y;
        const char one[2] = {glyphs[i], 0};
        centred(drawer, s, one, h, cx, cy, w, h, rgb);
    }
    return true;
}

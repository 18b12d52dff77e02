// The name-entry boards, drawn with the font.
#include "boards.hpp"
#include "platform/text.hpp"
#include "ui/story/name_keys.hpp"

namespace {

// The text (CP932) centred in the box.
void centred(GlyphDrawer& drawer, Sheet& s, const char* cp932, int size, int x, int y, int w, int h, uint32_t rgb) {
    write_centred(drawer, s, codepoints(plat::cp932_to_utf8(cp932)), size, x, y, w, h, rgb);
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

void make_name_boards(GlyphDrawer& drawer, Sheet& hira, Sheet& kata) {
    board(drawer, hira, 0);
    board(drawer, kata, 1);
}

// The font-sheet maker: the icon characters are badges, and the one the texts read as the level sign ("冒険⑳")
// carries the sign's letters rather than the font's circled twenty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "host_tool.hpp"
#include "platform/text.hpp"
#include "png_file.hpp"
#include "ui/toolkit/font_sheets.hpp"

namespace fontsheet_test {

constexpr uint16_t kCircled19 = 0x8752, kLevelSign = 0x8753;

struct Cell {
    std::string image;
    int x = -1, y = -1;
};

// Where the character stands on the set's sheets (the lists are CP932 rows ended by CR LF).
Cell find_cell(const TempGameFolder& g, const FONT_SET_ROW& set, uint16_t code) {
    for (const FONT_SHEET_ROW& sheet : kFontSheetRows) {
        if (sheet.set_id != set.id) continue;
        const std::vector<unsigned char> list = g.read(std::string("out/") + sheet.list_label);
        int col = 0, row = 0;
        for (size_t i = 0; i + 1 < list.size();) {
            if (list[i] == '\r' && list[i + 1] == '\n') {
                row++, col = 0, i += 2;
                continue;
            }
            if ((list[i] << 8 | list[i + 1]) == code)
                return {g.file(std::string("out/") + sheet.image_label + ".png"), col * set.pitch_x, row * set.pitch_y};
            col++, i += 2;
        }
    }
    return {};
}

// White ink in the top quarter of the badge's middle columns, where a circled number's ring passes and the level
// sign's letters leave the badge bare.
int ink_at_top_middle(const Cell& cell, const FONT_SET_ROW& set) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!read_png(cell.image, &w, &h, &rgba)) return -1;
    const int side = std::min({set.size, set.glyph_w, set.glyph_h});
    int ink = 0;
    for (int y = cell.y + 2; y <= cell.y + side / 4; y++)
        for (int x = cell.x + side / 2 - 1; x <= cell.x + side / 2 + 1; x++) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ink++;
        }
    return ink;
}

TEST(Fontsheet, TheLevelSignIsDrawnAsASignOnEverySet) {
    TempGameFolder g;
    std::filesystem::create_directories(g.file("out"));
    g.write("text.txt", plat::cp932_to_utf8("冒険⑳")); // the demo texts are UTF-8, this file CP932
    g.write("inputs.txt", g.file("text.txt") + "\n");
    ASSERT_EQ(run_built_tool("fontsheet", g.file("out") + " " + g.file("inputs.txt"), g.file("err.txt")), 0);
    for (const FONT_SET_ROW& set : kFontSetRows) {
        SCOPED_TRACE(set.size);
        const Cell circled = find_cell(g, set, kCircled19), sign = find_cell(g, set, kLevelSign);
        ASSERT_GE(circled.x, 0);
        ASSERT_GE(sign.x, 0);
        EXPECT_GT(ink_at_top_middle(circled, set), 0); // the probe finds a ring where there is one
        EXPECT_EQ(ink_at_top_middle(sign, set), 0);
    }
}

} // namespace fontsheet_test

// fontsheet: draws the bitmap font sheets of the demo data and writes their character lists; and the name-entry
// boards, drawn with the same font.
//
//   fontsheet OUTDIR INPUTS
//   fontsheet board HIRAGANA.png KATAKANA.png
//
// INPUTS names one file a line whose characters the sheets must hold: C++ sources (the characters of their string
// literals) and demo data texts (all their characters). Full-width digits and letters, kana, the symbols of the
// first row and the icon characters 0x8740-0x876D are always added (badges; those the texts read as signs, as ⑳
// before a level, carry the sign's letters). Each font set of the game gets its sheets:
// the characters in code order, split evenly over the set's sheets, cell (0, 0) of every sheet a dummy (the
// glyph look-up never finds that cell). For each sheet OUTDIR receives <image label>.png (white glyphs with a
// shadow on transparency, for imgpack) and <list label> (the CP932 character list, rows ended by CR LF).
// Files whose content would not change are left alone, so that nothing downstream is rebuilt.
// "board" draws the two name-entry boards, 540 x 240, each key's character where the key is. Exit status 0 on
// success; 1 with a message on the standard error stream otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boards.hpp"
#include "charset.hpp"
#include "platform/text.hpp"
#include "ui/toolkit/font_sheets.hpp"

namespace {

[[noreturn]] void fail(const std::string& text) {
    std::fprintf(stderr, "fontsheet: %s\n", text.c_str());
    std::exit(1);
}

std::string cp932_of(uint16_t code) {
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The code point of a double-byte character, or 0 when it is no character of CP932.
uint32_t codepoint_of(uint16_t code) {
    const std::vector<uint32_t> cps = codepoints(plat::cp932_to_utf8(cp932_of(code)));
    return cps.size() == 1 && cps[0] >= 0x80 && cps[0] != 0xFFFD ? cps[0] : 0;
}

// The icon characters the game's texts read as signs, drawn as the sign rather than as the character: ⑳ stands
// before a level ("冒険⑳：" on the slot list, a skill's level).
struct IconSign {
    uint16_t code;
    const char* letters;
};
constexpr IconSign kIconSigns[] = {{0x8753, "Lv"}};

const char* icon_sign(uint16_t code) {
    for (const IconSign& s : kIconSigns)
        if (s.code == code) return s.letters;
    return nullptr;
}

// Writes the bytes unless the file already holds them.
void write_file(const std::string& path, const std::string& bytes) {
    if (bytes.empty() || !write_if_changed(path, bytes)) fail("cannot write " + path);
}

void make_sheet(GlyphDrawer& drawer, const FONT_SET_ROW& set, const FONT_SHEET_ROW& sheet_row,
                const std::vector<uint16_t>& codes, const std::string& outdir) {
    const int capacity = set.columns * set.rows - 1;
    if (static_cast<int>(codes.size()) > capacity)
        fail(std::string(sheet_row.image_label) + ": " + std::to_string(codes.size()) + " characters, room for " +
             std::to_string(capacity));
    std::vector<uint16_t> cells;
    cells.push_back(0x8140); // the dummy of cell (0, 0)
    cells.insert(cells.end(), codes.begin(), codes.end());
    const int rows = (static_cast<int>(cells.size()) + set.columns - 1) / set.columns;
    Sheet sheet;
    sheet.width = set.columns * set.pitch_x;
    sheet.height = rows * set.pitch_y;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    std::string list;
    for (size_t i = 0; i < cells.size(); i++) {
        const int col = static_cast<int>(i) % set.columns, row = static_cast<int>(i) / set.columns;
        if (i > 0 && col == 0) list += "\r\n";
        list += cp932_of(cells[i]);
        if (i == 0) continue;
        const int x = col * set.pitch_x, y = row * set.pitch_y;
        const uint32_t cp = codepoint_of(cells[i]);
        if (const char* sign = icon_sign(cells[i]))
            drawer.icon_sign(sheet, sign, cells[i] - kIconFirst, set.size, x, y, set.glyph_w, set.glyph_h);
        else if (cells[i] >= kIconFirst && cells[i] <= kIconLast)
            drawer.icon(sheet, cp, cells[i] - kIconFirst, set.size, x, y, set.glyph_w, set.glyph_h);
        else if (!drawer.text(sheet, cp, set.size, x, y, set.glyph_w, set.glyph_h))
            std::fprintf(stderr, "fontsheet: no glyph for U+%04X (%04X)\n", cp, cells[i]);
    }
    list += "\r\n";
    write_file(outdir + "/" + sheet_row.image_label + ".png", sheet_png(sheet));
    write_file(outdir + "/" + sheet_row.list_label, list);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "board") {
        GlyphDrawer drawer;
        Sheet hira, kata;
        make_name_boards(drawer, hira, kata);
        write_file(argv[2], sheet_png(hira));
        write_file(argv[3], sheet_png(kata));
        return 0;
    }
    if (argc != 3) fail("usage: fontsheet OUTDIR INPUTS | board HIRA.png KATA.png");
    const std::string outdir = argv[1];
    CodeSet found;
    std::ifstream inputs(argv[2]);
    if (!inputs) fail(std::string("cannot read ") + argv[2]);
    for (std::string line; std::getline(inputs, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!std::filesystem::exists(line)) fail("missing input " + line);
        scan_file(line, found);
    }
    add_fixed_codes(found);
    std::vector<uint16_t> codes;
    for (uint16_t c : found)
        if (codepoint_of(c) != 0) codes.push_back(c);

    GlyphDrawer drawer;
    for (const FONT_SET_ROW& set : kFontSetRows) {
        std::vector<const FONT_SHEET_ROW*> sheets;
        for (const FONT_SHEET_ROW& s : kFontSheetRows)
            if (s.set_id == set.id) sheets.push_back(&s);
        if (sheets.empty()) continue;
        const size_t chunk = (codes.size() + sheets.size() - 1) / sheets.size();
        for (size_t k = 0; k < sheets.size(); k++) {
            const size_t from = std::min(codes.size(), k * chunk), to = std::min(codes.size(), from + chunk);
            make_sheet(
                drawer, set, *sheets[k],
                std::vector<uint16_t>(codes.begin() + static_cast<long>(from), codes.begin() + static_cast<long>(to)),
                outdir);
        }
    }
    return 0;
}

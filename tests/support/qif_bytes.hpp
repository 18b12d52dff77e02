// QIF font-sheet files written for the tests, from the format itself: a 12-byte head ("QIF" and a NUL, font size,
// sheet count, sheet width and height, glyph count), 12,844 u16 record numbers at 12, 32-byte sheet names at
// 25,700, then the 12-byte glyph records. Offsets are the format's, not the reader's constants.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct QifContent {
    uint8_t font_size = 20;
    uint16_t sheet_width = 64, sheet_height = 64;
    std::vector<std::string> names;
    std::vector<uint16_t> index = std::vector<uint16_t>(12844, 0xFFFF);
    std::vector<uint8_t> records; // 12 bytes each
};

inline void qif_put16(std::vector<uint8_t>& f, size_t at, uint16_t v) {
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline std::vector<uint8_t> qif_file(const QifContent& c, const char* magic = "QIF") {
    const size_t names_at = 25700, records_at = names_at + 32 * c.names.size();
    std::vector<uint8_t> f(records_at + c.records.size(), 0);
    std::memcpy(f.data(), magic, std::min<size_t>(std::strlen(magic), 4));
    f[4] = c.font_size;
    f[5] = static_cast<uint8_t>(c.names.size());
    qif_put16(f, 6, c.sheet_width);
    qif_put16(f, 8, c.sheet_height);
    qif_put16(f, 10, static_cast<uint16_t>(c.records.size() / 12));
    for (size_t i = 0; i < c.index.size() && i < 12844; ++i) qif_put16(f, 12 + 2 * i, c.index[i]);
    for (size_t i = 0; i < c.names.size(); ++i)
        std::memcpy(&f[names_at + 32 * i], c.names[i].data(), std::min<size_t>(c.names[i].size(), 32));
    std::copy(c.records.begin(), c.records.end(), f.begin() + static_cast<std::ptrdiff_t>(records_at));
    return f;
}

// One glyph record as the format lays it out.
inline std::vector<uint8_t> qif_record(uint8_t sheet, uint8_t left_bearing, uint8_t cell_width, uint8_t right_bearing,
                                       uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
    std::vector<uint8_t> r(12, 0);
    r[0] = sheet;
    r[1] = left_bearing;
    r[2] = cell_width;
    r[3] = right_bearing;
    qif_put16(r, 4, left);
    qif_put16(r, 6, top);
    qif_put16(r, 8, right);
    qif_put16(r, 10, bottom);
    return r;
}

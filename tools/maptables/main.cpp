// maptables: builds the two stage-map tables of the archives from a text description.
//
//   maptables <source> <attribute table> <placement table>
//
// Source: one statement per line, '#' starts a comment, blank lines are skipped. Every number may be a range
// "first-last" (both included); a statement sets every cell its ranges cover.
//   attr MAP COLUMN ROW VALUE    the attribute of a map cell (map 0-255, column 0-15, row 0-9, value 0-255)
//   code STAGE COLUMN ROW CODE   the placement code of a stage cell (stage 0-1023, column 0-15, row 0-9, code
//                                 0-65535); VALUE and CODE are single numbers
// The attribute table is 40,960 bytes, the placement table 327,680 bytes of little-endian u16; cells no statement
// names are 0.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bytes.hpp"
#include "quest/strip_layout.hpp"

namespace {

struct Range {
    long first = 0, last = 0;
};

bool parse_range(const std::string& word, long lo, long hi, Range* out) {
    const size_t dash = word.find('-', 1);
    try {
        size_t used = 0;
        out->first = std::stol(word.substr(0, dash), &used);
        if (used != (dash == std::string::npos ? word.size() : dash)) return false;
        out->last = out->first;
        if (dash != std::string::npos) {
            const std::string rest = word.substr(dash + 1);
            out->last = std::stol(rest, &used);
            if (used != rest.size()) return false;
        }
    } catch (...) {
        return false;
    }
    return out->first >= lo && out->last <= hi && out->first <= out->last;
}

bool write_file(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: maptables <source> <attribute table> <placement table>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "maptables: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> zoku(MAPTBL::ZOKU_SIZE, 0), haiti(MAPTBL::HAITI_SIZE, 0);
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb, a, b, c, d, extra;
        if (!(words >> verb)) continue;
        const bool attr = verb == "attr", code = verb == "code";
        Range r[4];
        const bool ok = (attr || code) && (words >> a >> b >> c >> d) && !(words >> extra) &&
                        parse_range(a, 0, attr ? MAPTBL::MAPS - 1 : MAPTBL::HAITI_SLOTS - 1, &r[0]) &&
                        parse_range(b, 0, MAPTBL::MAP_COLUMNS - 1, &r[1]) &&
                        parse_range(c, 0, MAPTBL::MAP_ROWS - 1, &r[2]) &&
                        parse_range(d, 0, attr ? 255 : 65535, &r[3]) && r[3].first == r[3].last;
        if (!ok) {
            std::fprintf(stderr, "maptables: %s:%d: not a statement: %s\n", argv[1], number, line.c_str());
            return 1;
        }
        for (long m = r[0].first; m <= r[0].last; m++)
            for (long col = r[1].first; col <= r[1].last; col++)
                for (long row = r[2].first; row <= r[2].last; row++) {
                    const size_t cell = (static_cast<size_t>(m) * MAPTBL::MAP_COLUMNS + col) * MAPTBL::MAP_ROWS + row;
                    if (attr)
                        zoku[cell] = static_cast<uint8_t>(r[3].first);
                    else
                        plat::wr_u16(haiti.data(), 2 * cell, static_cast<uint16_t>(r[3].first));
                }
    }
    if (!write_file(argv[2], zoku) || !write_file(argv[3], haiti)) {
        std::fprintf(stderr, "maptables: cannot write the tables\n");
        return 1;
    }
    return 0;
}

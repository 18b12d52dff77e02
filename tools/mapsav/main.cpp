// mapsav: writes the map editor's files of the demo from a text description.
//
//   mapsav <source> <folder>
//
// Writes <folder>/map_NNN.sav for each document the source describes and <folder>/map_zoku.sav, the attribute atlas.
// Source: one statement per line, '#' starts a comment, blank lines are skipped. COLUMN and ROW may be ranges
// "first-last" (both included).
//   map STAGE                            a new document for stage 0-255 (as the editor makes one: every
//                                        multiplier 100); the statements below go into it
//   header NAME VALUE                    background, type, level, allies, areas, move or turns
//   tile COLUMN ROW LAYER TEXTURE X Y    the tile's 16 pieces in the layer (0-18): the texture's 80 x 80 block
//                                        whose corner is (X, Y)
//   floor COLUMN ROW VALUE               the tiles' floor attribute (0-3)
//   object INDEX TYPE COLUMN ROW         a map object in use (the document's count grows to take it in)
//   zoku TEXTURE X Y W H VALUE           the atlas byte of each 20-pixel block of the texture's rectangle
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/mapedit_layout.hpp"
#include "platform/bytes.hpp"

namespace {

// Both ends belong to the range; a single number is stored with first equal to last.
struct Range {
    long first = 0, last = 0;
};

// Reads a decimal number that must fill the whole word and lie within lo to hi, so "12x" fails on
// the used count. *out may already be changed when the result is false, so callers must not use it
// then.
bool number(const std::string& word, long lo, long hi, long* out) {
    try {
        size_t used = 0;
        *out = std::stol(word, &used);
        return used == word.size() && *out >= lo && *out <= hi;
    } catch (...) {
        // std::stol throws for a word without a number and for one too large for a long; both
        // count as a bad word.
        return false;
    }
}

bool range(const std::string& word, long lo, long hi, Range* out) {
    // The search starts at the second character, so a leading minus is read as a sign and not as
    // the separator. "3-7" splits into 3 and 7, while "-3" stays one number and is left to the
    // limit check.
    const size_t dash = word.find('-', 1);
    if (dash == std::string::npos) {
        if (!number(word, lo, hi, &out->first)) return false;
        out->last = out->first;
        return true;
    }
    // An open end such as "3-" fails because the empty half is no number, and a reversed range
    // such as "7-3" fails the last test.
    return number(word.substr(0, dash), lo, hi, &out->first) && number(word.substr(dash + 1), lo, hi, &out->last) &&
           out->first <= out->last;
}

// Maps the source's field names to their offsets in the document; header() writes each as a 32-bit
// value.
const std::map<std::string, uint32_t> kHeader = {
    {"background", MAPDOC::OFF_BACKGROUND}, {"type", MAPDOC::OFF_TYPE},   {"level", MAPDOC::OFF_LEVEL},
    {"allies", MAPDOC::OFF_ALLIES},         {"areas", MAPDOC::OFF_AREAS}, {"move", MAPDOC::OFF_MOVE},
    {"turns", MAPDOC::OFF_TURNS},
};

// Builds a zeroed document with its init word set to 1. The multipliers are filled for every
// object slot, used or not, which is why object() can later set a type and a place without
// touching them.
std::vector<uint8_t> new_document() {
    std::vector<uint8_t> d(MAPDOC::SIZE, 0);
    plat::wr_u32(d.data(), MAPDOC::OFF_INIT, 1);
    for (uint32_t i = 0; i < MAPDOC::OBJ_COUNT; i++)
        for (uint32_t s = 0; s < MAPOBJ::SETS; s++)
            for (uint32_t r = 0; r < MAPOBJ::STAT_ROWS; r++)
                plat::wr_u32(d.data(), MAPDOC::object(i) + MAPOBJ::multiplier(s, r), 100);
    return d;
}

// A failed open leaves the stream in a failed state, so the single test at the end covers that as
// well as a failed write. Binary mode keeps the bytes free of line-end translation.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Collects everything in memory: statement() is called for each source line, then write() once.
// Each handler checks all its words before it changes anything, and returns false for a statement
// it refuses.
class Reader {
public:
    bool statement(std::istringstream& in) {
        std::string verb;
        in >> verb;
        std::vector<std::string> w;
        // All remaining words are gathered, so the handlers' size checks also refuse surplus words
        // at the end of a line.
        for (std::string s; in >> s;) w.push_back(s);
        // map creates the document and zoku touches just the atlas, so these two must be tried
        // before the check for a current document.
        if (verb == "map") return map(w);
        if (verb == "zoku") return zoku(w);
        if (!doc_) return false; // the other statements belong to a document
        if (verb == "header") return header(w);
        if (verb == "tile") return tile(w);
        if (verb == "floor") return floor(w);
        if (verb == "object") return object(w);
        return false;
    }
    // Stage 7 becomes "/map_007.sav". The first failure ends the run of writes and leaves the
    // files already written in place. The folder has to exist, since opening a file does not
    // create it.
    bool write(const std::string& folder) const {
        for (const auto& [stage, bytes] : docs_) {
            char name[32];
            std::snprintf(name, sizeof name, "/map_%03d.sav", stage);
            if (!write_file(folder + name, bytes)) return false;
        }
        return write_file(folder + "/map_zoku.sav", atlas_);
    }

private:
    bool map(const std::vector<std::string>& w) {
        long stage = 0;
        if (w.size() != 1 || !number(w[0], 0, 255, &stage)) return false;
        // A second "map" for the same stage replaces the earlier document with a fresh one,
        // dropping what was set in it.
        docs_[static_cast<int>(stage)] = new_document();
        // std::map does not move its elements when others are inserted, so this pointer stays good
        // as more stages are added.
        doc_ = &docs_[static_cast<int>(stage)];
        return true;
    }
    bool header(const std::vector<std::string>& w) {
        long v = 0;
        // The name is looked up here first, because at() below would throw for an unknown one.
        if (w.size() != 2 || !kHeader.count(w[0]) || !number(w[1], 0, 0x7FFFFFFF, &v)) return false;
        plat::wr_u32(doc_->data(), kHeader.at(w[0]), static_cast<uint32_t>(v));
        return true;
    }
    bool tiles(const std::string& c, const std::string& r, Range* cr, Range* rr) {
        return range(c, 0, MAPDOC::COLUMNS - 1, cr) && range(r, 0, MAPDOC::ROWS - 1, rr);
    }
    bool tile(const std::vector<std::string>& w) {
        Range cr, rr;
        long layer = 0, tex = 0, x = 0, y = 0;
        // The corner may go up to 1920 so that the 80-pixel block ends at 2000 at the latest, the
        // same bound zoku uses for textures.
        if (w.size() != 6 || !tiles(w[0], w[1], &cr, &rr) || !number(w[2], 0, MAPDOC::LAYERS - 1, &layer) ||
            !number(w[3], 1, 255, &tex) || !number(w[4], 0, 1920, &x) || !number(w[5], 0, 1920, &y))
            return false;
        for (long c = cr.first; c <= cr.last; c++)
            for (long r = rr.first; r <= rr.last; r++)
                for (int32_t sub = 0; sub < 16; sub++) {
                    // Pieces run left to right, then down: sub 6 gives dx 40 and dy 20. For column
                    // 3, row 2 the piece then lies at pixel (280, 180).
                    const int32_t dx = sub % 4 * 20, dy = sub / 4 * 20;
                    const uint32_t at = MAPDOC::piece(static_cast<int32_t>(c * 80 + dx),
                                                      static_cast<int32_t>(r * 80 + dy), static_cast<int32_t>(layer));
                    // Five consecutive 16-bit words: texture, source x, source y, and a size of 20
                    // x 20. The source depends on sub alone, so a range of tiles repeats the same
                    // block.
                    const uint16_t words[5] = {static_cast<uint16_t>(tex), static_cast<uint16_t>(x + dx),
                                               static_cast<uint16_t>(y + dy), 20, 20};
                    for (int k = 0; k < 5; k++) plat::wr_u16(doc_->data(), at + 2 * k, words[k]);
                }
        return true;
    }
    bool floor(const std::vector<std::string>& w) {
        Range cr, rr;
        long v = 0;
        if (w.size() != 3 || !tiles(w[0], w[1], &cr, &rr) || !number(w[2], 0, 3, &v)) return false;
        for (long c = cr.first; c <= cr.last; c++)
            for (long r = rr.first; r <= rr.last; r++)
                (*doc_)[MAPDOC::floor_byte(static_cast<uint32_t>(c), static_cast<uint32_t>(r))] =
                    static_cast<uint8_t>(v);
        return true;
    }
    bool object(const std::vector<std::string>& w) {
        long i = 0, type = 0, c = 0, r = 0;
        // Objects take single numbers, not ranges. Column and row are limited to what their bytes
        // hold, and type 0 is refused.
        if (w.size() != 4 || !number(w[0], 0, MAPDOC::OBJ_COUNT - 1, &i) || !number(w[1], 1, 35, &type) ||
            !number(w[2], 0, 255, &c) || !number(w[3], 0, 255, &r))
            return false;
        uint8_t* o = doc_->data() + MAPDOC::object(static_cast<uint32_t>(i));
        o[MAPOBJ::OFF_TYPE] = static_cast<uint8_t>(type);
        o[MAPOBJ::OFF_COLUMN] = static_cast<uint8_t>(c);
        o[MAPOBJ::OFF_ROW] = static_cast<uint8_t>(r);
        // The count becomes the highest index used plus one: object 4 in a new document makes it
        // 5, and a later object 2 leaves it at 5.
        if (plat::rd_u32(doc_->data(), MAPDOC::OFF_OBJ_COUNT) <= static_cast<uint32_t>(i))
            plat::wr_u32(doc_->data(), MAPDOC::OFF_OBJ_COUNT, static_cast<uint32_t>(i + 1));
        return true;
    }
    bool zoku(const std::vector<std::string>& w) {
        long tex = 0, x = 0, y = 0, wd = 0, ht = 0, v = 0;
        // The order of the tests matters: x and y must be parsed before they limit the width and
        // height. With x 1990 the width may be at most 10.
        if (w.size() != 6 || !number(w[0], 0, 255, &tex) || !number(w[1], 0, 1999, &x) || !number(w[2], 0, 1999, &y) ||
            !number(w[3], 1, 2000 - x, &wd) || !number(w[4], 1, 2000 - y, &ht) || !number(w[5], 0, 255, &v))
            return false;
        // Every block the rectangle touches is set whole. With x 30 and width 20, blocks 1 and 2
        // are written, though each is half covered. The atlas is ordered by texture, then block
        // row, then block column.
        for (long by = y / 20; by * 20 < y + ht; by++)
            for (long bx = x / 20; bx * 20 < x + wd; bx++)
                atlas_[(static_cast<size_t>(tex) * MAPZOKU::BLOCKS + static_cast<size_t>(by)) * MAPZOKU::BLOCKS +
                       static_cast<size_t>(bx)] = static_cast<uint8_t>(v);
        return true;
    }

    std::map<int, std::vector<uint8_t>> docs_;
    std::vector<uint8_t>* doc_ = nullptr;
    std::vector<uint8_t> atlas_ = std::vector<uint8_t>(MAPZOKU::SIZE, 0);
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mapsav <source> <folder>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "mapsav: cannot read %s\n", argv[1]);
        return 1;
    }
    Reader reader;
    std::string line;
    // Skipped lines are counted too, so the number in an error message matches the source file.
    for (int n = 1; std::getline(in, line); n++) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        // Blank lines must be dropped here, since statement() refuses an empty verb. The carriage
        // return is in the set for sources with CRLF line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream words(line);
        if (!reader.statement(words)) {
            std::fprintf(stderr, "mapsav: %s:%d: not a statement: %s\n", argv[1], n, line.c_str());
            return 1;
        }
    }
    // Files are written after the whole source has been accepted, so a bad statement leaves the
    // folder untouched.
    if (!reader.write(argv[2])) {
        std::fprintf(stderr, "mapsav: cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}

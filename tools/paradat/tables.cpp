/*
 * Turns tab-separated tables into a master-data image and back. Building reads the tables first,
 * because the builder needs the record counts before it can be made, then writes the cells field
 * by field and lays the raw bytes over them. Dumping goes the other way: a record's fields become
 * cells, the cells are written into a scratch record as a build would do it, and bytes that still
 * differ are kept in the @raw column. Both directions share the field definitions, so put_field
 * and field_cell must stay each other's inverse.
 */
#include "tables.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "data/para_build.hpp"
#include "data/para_check.hpp"
#include "fields.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"

namespace paradat {

namespace {

// Gives at least one piece, even for an empty string, and keeps empty pieces: "1,,3" becomes "1",
// "" and "3". A gap thus holds its place in an array.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

// UTF-8 text with {XX} / {XXXX} escapes for raw CP932 codes, to CP932. Empty result and false when a character
// has no CP932 form.
bool text_to_cp932(const std::string& utf8, std::string& out) {
    out.clear();
    std::string plain;
    auto flush = [&]() -> bool {
        if (plain.empty()) return true;
        std::string cp = plat::utf8_to_cp932(plain);
        // The converted text is turned back and compared, which finds a character that was lost or
        // replaced on the way to CP932.
        if (plat::cp932_to_utf8(cp) != plain) return false;
        out += cp;
        plain.clear();
        return true;
    };
    for (size_t i = 0; i < utf8.size(); i++) {
        if (utf8[i] != '{') {
            plain += utf8[i];
            continue;
        }
        size_t close = utf8.find('}', i);
        // Digits come in pairs and at least one pair is needed: "{8140}" has 4 digits and adds the
        // bytes 0x81 and 0x40, while "{}" and "{814}" are refused.
        if (close == std::string::npos || (close - i - 1) % 2 != 0 || close == i + 1) return false;
        if (!flush()) return false;
        for (size_t h = i + 1; h < close; h += 2) {
            char* end;
            std::string byte = utf8.substr(h, 2);
            long v = std::strtol(byte.c_str(), &end, 16);
            if (*end) return false;
            out += static_cast<char>(v);
        }
        i = close;
    }
    return flush();
}

// Reverse of text_to_cp932. A character is written plainly only if it converts to UTF-8 and back
// to the same bytes; otherwise its bytes become an escape.
std::string cp932_to_text(const uint8_t* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n;) {
        size_t len = plat::sjis_lead(p[i]) && i + 1 < n ? 2 : 1;
        std::string ch(reinterpret_cast<const char*>(p + i), len);
        std::string u = plat::cp932_to_utf8(ch);
        // These would be misread in a table: a brace as an escape, '|' as the break between texts,
        // and a tab or line feed as the end of a cell or row. '|' goes out as {7C}.
        bool special = len == 1 && (ch[0] == '{' || ch[0] == '}' || ch[0] == '|' || static_cast<uint8_t>(ch[0]) < 0x20);
        if (!special && plat::utf8_to_cp932(u) == ch && u.find("\xEF\xBF\xBD") == std::string::npos) {
            out += u;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof(buf), len == 2 ? "{%02X%02X}" : "{%02X}", p[i], len == 2 ? p[i + 1] : 0);
            out += buf;
        }
        i += len;
    }
    return out;
}

bool put_number(uint8_t* rec, Type t, uint32_t off, const std::string& cell, std::string& why) {
    if (cell.empty()) return true;
    errno = 0;
    char* end;
    // Base 0 lets a cell be written as 0x10 for 16, but also reads a leading zero as octal: 010 is
    // 8.
    long long v = std::strtoll(cell.c_str(), &end, 0);
    if (*end || errno) {
        why = "not a number: '" + cell + "'";
        return false;
    }
    long long lo = 0, hi = 0;
    switch (t) {
    case Type::u8:
        lo = 0, hi = 255;
        break;
    case Type::i8:
        lo = -128, hi = 127;
        break;
    case Type::u16:
        lo = 0, hi = 65535;
        break;
    case Type::i16:
        lo = -32768, hi = 32767;
        break;
    case Type::u32:
        lo = 0, hi = 4294967295LL;
        break;
    default:
        lo = INT32_MIN, hi = INT32_MAX;
        break;
    }
    if (v < lo || v > hi) {
        why = "out of range: " + cell;
        return false;
    }
    // Negative values keep their two's complement bits: -1 as i16 is stored as 0xFFFF, and
    // field_cell gets -1 back by its cast.
    switch (type_size(t)) {
    case 1:
        rec[off] = static_cast<uint8_t>(v);
        break;
    case 2:
        plat::wr_u16(rec, off, static_cast<uint16_t>(v));
        break;
    default:
        plat::wr_u32(rec, off, static_cast<uint32_t>(v));
        break;
    }
    return true;
}

// Fewer parts than the field has room for are accepted, and the remaining elements are not
// touched; field_cell relies on this when it drops trailing zeros. A '|' splits the cell only when
// the field has several texts.
bool put_field(uint8_t* rec, const Field& f, const std::string& cell, std::string& why) {
    if (f.type == Type::text) {
        std::vector<std::string> parts = f.texts > 1 ? split(cell, '|') : std::vector<std::string>{cell};
        if (parts.size() > f.texts) {
            why = std::string(f.name) + ": too many texts";
            return false;
        }
        for (size_t i = 0; i < parts.size(); i++) {
            std::string cp;
            if (!text_to_cp932(parts[i], cp)) {
                why = std::string(f.name) + ": text without a Shift-JIS form: " + parts[i];
                return false;
            }
            // One byte stays free for a closing zero, so a field of 16 bytes takes at most 15. The
            // limit is in CP932 bytes, not characters: seven two-byte characters use 14 of them.
            if (cp.size() >= f.count) {
                why = std::string(f.name) + ": text longer than " + std::to_string(f.count - 1) + " bytes";
                return false;
            }
            para::put_text(rec, f.off + i * f.count, f.count, cp);
        }
        return true;
    }
    std::vector<std::string> parts = split(cell, ',');
    if (parts.size() > f.count) {
        why = std::string(f.name) + ": more than " + std::to_string(f.count) + " values";
        return false;
    }
    for (size_t i = 0; i < parts.size(); i++)
        if (!put_number(rec, f.type, f.off + i * type_size(f.type), parts[i], why)) {
            why = std::string(f.name) + ": " + why;
            return false;
        }
    return true;
}

// Trailing zeros and empty texts are left out, inner ones stay: 5,0,3,0 becomes "5,0,3", and an
// all-zero field an empty cell.
std::string field_cell(const uint8_t* rec, const Field& f) {
    if (f.type == Type::text) {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < f.texts; i++) {
            const uint8_t* p = rec + f.off + i * f.count;
            // The length is capped at the field, so a text without a zero is not read past it.
            // Bytes behind the first zero do not show in the cell; dump_image finds them by
            // comparing the records.
            texts.push_back(cp932_to_text(p, strnlen(reinterpret_cast<const char*>(p), f.count)));
        }
        while (!texts.empty() && texts.back().empty()) texts.pop_back();
        std::string out;
        for (size_t i = 0; i < texts.size(); i++) {
            if (i) out += '|';
            out += texts[i];
        }
        return out;
    }
    std::vector<long long> v;
    for (uint32_t i = 0; i < f.count; i++) {
        uint32_t off = f.off + i * type_size(f.type);
        switch (f.type) {
        case Type::u8:
            v.push_back(rec[off]);
            break;
        case Type::i8:
            v.push_back(static_cast<int8_t>(rec[off]));
            break;
        case Type::u16:
            v.push_back(plat::rd_u16(rec, off));
            break;
        case Type::i16:
            v.push_back(static_cast<int16_t>(plat::rd_u16(rec, off)));
            break;
        case Type::u32:
            v.push_back(plat::rd_u32(rec, off));
            break;
        default:
            v.push_back(plat::rd_i32(rec, off));
            break;
        }
    }
    while (!v.empty() && v.back() == 0) v.pop_back();
    std::string out;
    for (size_t i = 0; i < v.size(); i++) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

// Raw bytes "offset:hex" applied after the fields, for what no field describes.
bool put_raw(uint8_t* rec, uint32_t size, const std::string& cell, std::string& why) {
    if (cell.empty()) return true;
    // A piece such as "12:0A0B" puts 0x0A at byte 12 and 0x0B at 13; the offset is decimal. Pieces
    // are split at each space, so two spaces in a row give an empty piece, which is refused.
    for (const std::string& piece : split(cell, ' ')) {
        size_t colon = piece.find(':');
        char* end;
        unsigned long off = std::strtoul(piece.substr(0, colon).c_str(), &end, 10);
        // In a record of 16 bytes "14:0A0B" ends at 16 and fits, while "15:0A0B" would end at 17
        // and is refused.
        if (colon == std::string::npos || *end || (piece.size() - colon - 1) % 2 || off >= size ||
            off + (piece.size() - colon - 1) / 2 > size) {
            why = "bad raw piece: " + piece;
            return false;
        }
        for (size_t h = colon + 1; h < piece.size(); h += 2)
            rec[off++] = static_cast<uint8_t>(std::strtoul(piece.substr(h, 2).c_str(), nullptr, 16));
    }
    return true;
}

struct Row {
    uint32_t id;
    int line;
    std::vector<std::string> cells;
};
struct TableText {
    uint32_t count = 0;
    bool has_count = false;
    std::vector<std::string> header;
    std::vector<Row> rows;
};

bool read_table(const std::string& path, TableText& t, std::string& error) {
    std::ifstream in(path);
    if (!in) return true; // a missing table file: an empty table
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        n++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Tested before the comment rule below, which would otherwise swallow it, as both begin
        // with '#'.
        if (line.rfind("#count ", 0) == 0) {
            t.count = static_cast<uint32_t>(std::strtoul(line.c_str() + 7, nullptr, 10));
            t.has_count = true;
            continue;
        }
        if (line[0] == '#') continue;
        std::vector<std::string> cells = split(line, '\t');
        if (t.header.empty()) {
            if (cells[0] != "id") {
                error = path + ":" + std::to_string(n) + ": the first row names the columns, starting with id";
                return false;
            }
            t.header = cells;
            continue;
        }
        char* end;
        unsigned long id = std::strtoul(cells[0].c_str(), &end, 10);
        if (cells[0].empty() || *end) {
            error = path + ":" + std::to_string(n) + ": bad id '" + cells[0] + "'";
            return false;
        }
        // A short row gets empty cells for the missing columns, and cells beyond the header are
        // dropped. Without this r.cells[c] could reach past the end in build_image.
        cells.resize(t.header.size());
        t.rows.push_back({static_cast<uint32_t>(id), n, cells});
    }
    return true;
}

} // namespace

// image is assigned only at the very end, so on false the caller's vector is unchanged. Rows may
// come in any order of ids; of two rows with one id, the later writes over the same record.
bool build_image(const std::string& folder, std::vector<uint8_t>& image, std::string& error) {
    std::map<uint32_t, TableText> texts;
    para::TableCounts counts = para::full_size_counts();
    for (const TableDef& d : table_defs()) {
        TableText& t = texts[d.k];
        if (!read_table(folder + "/" + d.file + ".tsv", t, error)) return false;
        uint32_t need = para::min_count(d.k);
        // Ids count from 0, so a highest id of 7 needs 8 records; min_count sets the floor for a
        // short or absent table.
        for (const Row& r : t.rows) need = std::max(need, r.id + 1);
        if (t.has_count && t.count < need) {
            error = folder + "/" + d.file + ".tsv: #count " + std::to_string(t.count) + " is below the ids used (" +
                    std::to_string(need) + ")";
            return false;
        }
        counts.n[d.k] = t.has_count ? t.count : need;
    }
    para::Builder b(counts);
    for (const TableDef& d : table_defs()) {
        const TableText& t = texts[d.k];
        std::string file = folder + "/" + d.file + ".tsv";
        for (const Row& r : t.rows) {
            uint8_t* rec = b.rec(d.k, r.id);
            for (size_t c = 1; c < t.header.size(); c++) {
                if (t.header[c] == "@raw") continue;
                std::string why;
                const Field* f = nullptr;
                for (const Field& x : d.fields)
                    if (t.header[c] == x.name) f = &x;
                if (!f) {
                    error = file + ": unknown column '" + t.header[c] + "'";
                    return false;
                }
                if (!put_field(rec, *f, r.cells[c], why)) {
                    error = file + ":" + std::to_string(r.line) + ": " + why;
                    return false;
                }
            }
        }
    }
    // Raw pieces go over the fields, whatever the column order.
    for (const TableDef& d : table_defs()) {
        const TableText& t = texts[d.k];
        for (size_t c = 1; c < t.header.size(); c++) {
            if (t.header[c] != "@raw") continue;
            for (const Row& r : t.rows) {
                std::string why;
                if (!put_raw(b.rec(d.k, r.id), para::record_size(d.k), r.cells[c], why)) {
                    error = folder + "/" + d.file + ".tsv:" + std::to_string(r.line) + ": " + why;
                    return false;
                }
            }
        }
    }
    image = std::move(b.image);
    return true;
}

bool dump_image(const std::vector<uint8_t>& image, const std::string& folder, std::string& error) {
    char why[160];
    // Has to come first: the code below takes counts and offsets from the image's directory
    // without a check of its own.
    if (!para::check_image(image.data(), static_cast<uint32_t>(image.size()), why, sizeof(why))) {
        error = why;
        return false;
    }
    for (const TableDef& d : table_defs()) {
        uint32_t count = plat::rd_u32(image.data(), para::count_word(d.k) * 4);
        const uint8_t* base = image.data() + plat::rd_u32(image.data(), para::offset_word(d.k) * 4);
        uint32_t rs = para::record_size(d.k);
        std::ofstream out(folder + "/" + d.file + ".tsv");
        if (!out) {
            error = "cannot write " + folder + "/" + d.file + ".tsv";
            return false;
        }
        // Needed because all-zero records get no row: with 10 records of which only 0 and 3 hold
        // data, the rows alone would ask for 4.
        out << "#count " << count << "\n";
        out << "id";
        for (const Field& f : d.fields) out << "\t" << f.name;
        out << "\t@raw\n";
        std::vector<uint8_t> rebuilt(rs);
        for (uint32_t i = 0; i < count; i++) {
            const uint8_t* rec = base + i * rs;
            bool any = false;
            for (uint32_t j = 0; j < rs && !any; j++) any = rec[j] != 0;
            if (!any) continue;
            std::fill(rebuilt.begin(), rebuilt.end(), 0);
            out << i;
            for (const Field& f : d.fields) {
                std::string cell = field_cell(rec, f);
                std::string ignored;
                // The result does not matter here: if a cell is not taken back, the comparison
                // below picks up the bytes that differ.
                put_field(rebuilt.data(), f, cell, ignored);
                out << "\t" << cell;
            }
            std::string raw;
            for (uint32_t j = 0; j < rs;) {
                if (rec[j] == rebuilt[j]) {
                    j++;
                    continue;
                }
                if (!raw.empty()) raw += ' ';
                raw += std::to_string(j);
                raw += ':';
                // A run of differing bytes makes one piece: 0x01 and 0x02 at bytes 5 and 6 give
                // "5:0102", the form put_raw reads.
                for (; j < rs && rec[j] != rebuilt[j]; j++) {
                    char hex[3];
                    std::snprintf(hex, sizeof(hex), "%02X", rec[j]);
                    raw += hex;
                }
            }
            out << "\t" << raw << "\n";
        }
    }
    // The layout must be the canonical one for the tables to rebuild it.
    para::TableCounts counts;
    for (uint32_t k = para::PAIR_FIRST; k <= para::PAIR_LAST; k++)
        counts.n[k] = para::record_size(k) ? plat::rd_u32(image.data(), para::count_word(k) * 4) : 0;
    para::Builder canonical(counts);
    // Only the size and the directory are compared, not the records. The files are already written
    // by now, so they stay in the folder when this refuses the image.
    if (canonical.image.size() != image.size() ||
        std::memcmp(canonical.image.data(), image.data(), para::DIR_BYTES) != 0) {
        error = "the image's tables are not laid out one after another in directory order";
        return false;
    }
    return true;
}

} // namespace paradat

// Which characters the sheets hold: the game's string literals, the demo data's texts, and a fixed set.
#include "charset.hpp"

#include <fstream>
#include <iterator>

#include "platform/text.hpp"

namespace {

// The suffix match is case-sensitive, and a path that is nothing but the extension does not count.
// The answer decides whether scan_file reads string literals or the whole text.
bool is_source(const std::string& path) {
    for (const char* ext : {".cpp", ".hpp", ".h", ".cc"}) {
        const std::string e(ext);
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// The -1 for a non-hex character is what ends the digit loop of a \x escape in literal().
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The literal starting after the opening quote at `i`, as CP932 bytes; `i` ends after the closing quote.
std::string literal(const std::string& s, size_t& i) {
    std::string out, utf8;
    // UTF-8 bytes gather until an ASCII character, an escape or the end, so a multi-byte character
    // is converted whole; flushing before each other byte is appended keeps the order.
    auto flush = [&] {
        if (!utf8.empty()) out += plat::utf8_to_cp932(utf8);
        utf8.clear();
    };
    while (i < s.size() && s[i] != '"' && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size()) {
            flush();
            if (s[i + 1] == 'x') {
                i += 2;
                int v = 0, n = 0;
                while (i < s.size() && n < 2 && hex(s[i]) >= 0) v = v * 16 + hex(s[i++]), n++;
                // The value goes out unconverted, as a CP932 byte: \x82\xA0 gives the bytes 82 A0,
                // which add_codes joins to 0x82A0.
                out += static_cast<char>(v);
            } else {
                out += s[i + 1];
                // Stepping over both characters keeps an escaped quote from ending the literal.
                i += 2;
            }
            continue;
        }
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            utf8 += s[i];
        else
            flush(), out += s[i];
        i++;
    }
    flush();
    if (i < s.size()) i++;
    return out;
}

// Comments and character constants are skipped first, so that a quote inside them does not open a
// literal.
void scan_source(const std::string& s, CodeSet& out) {
    size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') i++;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t end = s.find("*/", i + 2);
            // An unclosed comment ends the scan.
            i = end == std::string::npos ? s.size() : end + 2;
        } else if (s[i] == '\'') {
            i++;
            while (i < s.size() && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
            i++;
        } else if (s[i] == '"') {
            i++;
            add_codes(literal(s, i), out);
        } else {
            i++;
        }
    }
}

} // namespace

void add_codes(const std::string& t, CodeSet& out) {
    for (size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        // Pairs are consumed whole, because a second byte can itself look like a lead byte. A lead
        // byte at the very end is dropped.
        if (plat::sjis_lead(c) && i + 1 < t.size()) {
            out.insert(static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(t[i + 1])));
            i += 2;
        } else {
            i++;
        }
    }
}

void scan_file(const std::string& path, CodeSet& out) {
    std::ifstream in(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (is_source(path))
        scan_source(s, out);
    else
        add_codes(plat::utf8_to_cp932(s), out);
}

void add_fixed_codes(CodeSet& out) {
    auto range = [&](uint16_t from, uint16_t to) {
        for (uint32_t c = from; c <= to; c++) {
            // 0x7F is never a second byte in Shift-JIS, so 0x817F and 0x837F are left out.
            if ((c & 0xFF) == 0x7F) continue;
            out.insert(static_cast<uint16_t>(c));
        }
    };
    // Unassigned codes in the range also enter the set; main drops those without a code point.
    range(0x8140, 0x81FC); // the symbols of the first row (punctuation, brackets, the star)
    range(0x824F, 0x8258); // full-width digits
    range(0x8260, 0x8279); // full-width capitals
    range(0x8281, 0x829A); // full-width small letters
    range(0x829F, 0x82F1); // hiragana
    range(0x8340, 0x8396); // katakana
    range(kIconFirst, kIconLast);
}

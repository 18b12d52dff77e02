#include "updater/update_shown.hpp"

#include <cstdint>
#include <cstdio>

#include "platform/text.hpp"

namespace {

// The code point of the well-formed UTF-8 sequence at s[at] and its length; 0 when there is none.
size_t utf8_at(const std::string& s, size_t at, uint32_t* cp) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || at + len > s.size()) return 0;
    uint32_t v = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t i = 1; i < len; i++) {
        unsigned char t = static_cast<unsigned char>(s[at + i]);
        if ((t & 0xC0) != 0x80) return 0;
        v = (v << 6) | (t & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kLeast[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

void append_hex(uint32_t v, std::string* out) {
    char buf[8];
    std::snprintf(buf, sizeof(buf), "\\x%02X", static_cast<unsigned>(v));
    *out += buf;
}

} // namespace

std::string update_shown_text(std::string_view cp932) {
    // Checked on the text as the terminal receives it, after the conversion to UTF-8.
    const std::string utf8 = plat::cp932_to_utf8(cp932);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        size_t len = utf8_at(utf8, i, &cp);
        if (len == 0) {
            append_hex(static_cast<unsigned char>(utf8[i]), &out);
            i++;
            continue;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
            append_hex(cp, &out);
        else
            out.append(utf8, i, len);
        i += len;
    }
    return plat::utf8_to_cp932(out);
}

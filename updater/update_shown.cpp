/*
 * Makes list text printable by decoding it as UTF-8, copying ordinary characters, escaping the
 * rest and converting back to CP932.
 */
#include "updater/update_shown.hpp"

#include <cstdint>
#include <cstdio>

#include "platform/text.hpp"

namespace {

// The buffer fits two hex digits; callers pass at most 0xFF.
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
        size_t len = plat::utf8_sequence(utf8, i, &cp);
        // An undecodable byte is escaped alone, and decoding resumes at the next one.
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

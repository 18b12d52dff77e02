// Text encodings and formatting. Game text is CP932 (Shift-JIS with the vendor rows) throughout; Linux interfaces
// take UTF-8, so text is converted here, at the boundary, and nowhere else.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Both ways are lossless for any name on disk: what CP932 cannot hold (or a byte that is not UTF-8) becomes a pair
// of user-defined characters that the way back turns into the original. CP932 bytes that are not valid become
// U+FFFD.
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);

// The code point of the well-formed UTF-8 sequence at s[at] and its length in bytes; 0 when there is none (a byte
// that is not UTF-8, a cut-off, overlong or surrogate sequence).
size_t utf8_sequence(std::string_view s, size_t at, uint32_t* cp);

// True for a byte that starts a double-byte CP932 character.
constexpr bool sjis_lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// CP932 text cut to at most `limit` bytes, never inside a double-byte character.
std::string cp932_cut(std::string_view cp932, size_t limit);

// The formatting of the game's texts: printf conversions, output cut at 1,023 bytes (plus the NUL) or at the
// buffer's size, whichever is smaller. Returns the number of bytes written without the NUL.
constexpr size_t kFormatLimit = 1024;
int text_vformat(char* out, size_t cap, const char* fmt, va_list args);
int text_format(char* out, size_t cap, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

} // namespace plat

// The characters the font sheets must hold, as Shift-JIS codes (first byte in the high half, so that sorting
// follows the code table).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using CodeSet = std::set<uint16_t>;

// Every double-byte character in the CP932 bytes.
void add_codes(const std::string& cp932, CodeSet& out);
// The characters of a source file: for C++ sources those inside string literals (escapes decoded), for every
// other file all of its UTF-8 text.
void scan_file(const std::string& path, CodeSet& out);
// Full-width digits and letters, kana, the symbols of the first row, the star and the icon characters.
void add_fixed_codes(CodeSet& out);
// The icon characters drawn as small pictures of our own.
constexpr uint16_t kIconFirst = 0x8740, kIconLast = 0x876D;

// Byte files written by hand (tests/fixtures/): a hex dump with a comment per field, so that a format test reads
// what the format says rather than what our own constants say.
//
// Each line holds bytes as pairs of hex digits and quoted ASCII text ("QX_BASE.DAT", escapes \r \n \t \0 \\ \"),
// then an optional comment after '#'. Two words place the bytes: "at <offset>" goes on at a later offset, the gap
// filled with zeros, and "size <bytes>" pads the file with zeros to that size. Numbers are decimal or 0x hex.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bytes of the text; false with a reason ("line 3: ...") when it breaks the rules above.
bool parse_hex_fixture(std::string_view text, std::vector<uint8_t>* out, std::string* error);

// tests/fixtures/<rel> read and parsed; a fixture that does not parse fails the running test.
std::vector<uint8_t> hex_fixture(const std::string& rel);
// The path of tests/fixtures/<rel> in the source tree.
std::string fixture_path(const std::string& rel);

// The hand-written byte files: hex pairs, quoted text, comments, "at" and "size", and the mistakes it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_fixture.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// In the fourth case 01 lands at offset 0, "at 4" fills offsets 1 to 3 with zeros, 02 lands at 4,
// and size 0x08 pads the end to 8 bytes. The last case repeats "at 2" when 2 bytes exist already:
// a place equal to the present length is accepted, and only a smaller one goes back.
TEST(HexFixture, ReadsBytesTextAndPlacement) {
    struct Case {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"01 ff # a comment 02\n\n  0A\n", {0x01, 0xFF, 0x0A}},
        {"\"QX#\\r\\n\" 00 # text keeps its '#'\n", {'Q', 'X', '#', '\r', '\n', 0}},
        {"\"a\\\"b\\\\\\t\\0\"", {'a', '"', 'b', '\\', '\t', 0}},
        {"01\nat 4 # the gap is zeros\n02\nsize 0x08\n", {1, 0, 0, 0, 2, 0, 0, 0}},
        {"at 2\nat 2\n03\r\n", {0, 0, 3}},
    };
    for (const Case& c : cases) {
        Bytes got;
        std::string error;
        EXPECT_TRUE(parse_hex_fixture(c.text, &got, &error)) << c.text << ": " << error;
        EXPECT_EQ(got, c.bytes) << c.text;
    }
}

// Lines count from 1, and the whole message is compared, so a change of its wording must be made
// here too.
TEST(HexFixture, RefusesWhatIsNotAByteOrGoesBack) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"01 2\n", "line 1: \"2\" is not a byte (two hex digits)"},
        {"00\n0x1\n", "line 2: \"0x1\" is not a byte (two hex digits)"},
        {"01 02 03\nat 2\n", "line 2: at 2 lies before the 3 bytes already written"},
        {"01 02\nsize 1\n", "line 2: size 1 lies before the 2 bytes already written"},
        {"size\n", "line 1: \"size\" needs a number"},
        {"\"open\n", "line 1: text without its closing quote"},
        {"\"\\q\"\n", "line 1: an unknown escape \\q"},
        {"\"\xe3\x81\x82\"\n", "line 1: text in quotes must be ASCII (write other bytes in hex)"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one fails.
    for (const Case& c : cases) {
        Bytes got;
        std::string error;
        EXPECT_FALSE(parse_hex_fixture(c.text, &got, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace

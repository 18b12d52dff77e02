// Game text literals become CP932 bytes at compile time, and the platform converts them for Linux interfaces.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.hpp"

namespace {

std::string hex(const std::string& s) {
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof(b), "%02X ", c);
        out += b;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(Charset, LiteralsAreShiftJisBytes) {
    EXPECT_EQ(hex("①"), "87 40");
    EXPECT_EQ(hex("表"), "95 5C");
    EXPECT_EQ(hex("ゲーム"), "83 51 81 5B 83 80");
    EXPECT_EQ(hex("①テスト表ソ＋２★"), "87 40 83 65 83 58 83 67 95 5C 83 5C 81 7B 82 51 81 9A");
}

TEST(Charset, ConvertsBothWaysIncludingVendorRows) {
    const std::string utf8 = "\xE2\x91\xA0\xE8\xA1\xA8"; // ① 表
    EXPECT_EQ(plat::cp932_to_utf8("①表"), utf8);
    EXPECT_EQ(plat::utf8_to_cp932(utf8), "①表");
    EXPECT_EQ(plat::cp932_to_utf8("abc"), "abc");
}

TEST(Charset, BadBytesAreReplacedNotDropped) {
    EXPECT_EQ(plat::cp932_to_utf8(std::string("a\x81", 2)), "a\xEF\xBF\xBD");
}

// Names on disk survive the way through CP932 and back, whatever they hold: characters CP932 lacks or would change
// ("¥" would become a backslash), private-use characters, control characters and bytes that are not UTF-8.
TEST(Charset, NamesOnDiskComeBackUnchanged) {
    const char* const names[] = {
        "Jeu \xC3\xA9t\xC3\xA9", // é
        "a\xC2\xA5"
        "b",                        // ¥
        "\xC3\xBC\xC3\xB1\xC2\xA2", // ü ñ ¢
        "\xEE\x80\x80\xEE\x9D\x97", // U+E000, U+E757: the user-defined area's own characters
        "\xC2\x85"
        "x",                // a C1 control
        "\xF0\x9F\x98\x80", // beyond the basic plane
        "raw\xFF\xE9"
        "x",                                             // not UTF-8
        "\xE3\x82\xB2\xE3\x83\xBC \xC3\xA9\xE2\x91\xA0", // ゲー é ①
    };
    for (const char* utf8 : names) {
        std::string cp = plat::utf8_to_cp932(utf8);
        EXPECT_EQ(plat::cp932_to_utf8(cp), utf8) << hex(utf8);
        EXPECT_EQ(cp.find_first_of("?\\/"), std::string::npos) << hex(cp);
    }
    // What CP932 holds is converted as before, without pairs.
    EXPECT_EQ(plat::utf8_to_cp932("/home/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 x"), "/home/ゲーム x");
    EXPECT_EQ(plat::utf8_to_cp932("\xE3\x82\xB2 \xC3\xA9").substr(0, 3), "ゲ ");
    // A pair that would stand for ASCII is not one: no separator comes out of CP932 text that holds none.
    EXPECT_EQ(plat::cp932_to_utf8("\xF0\x80\xF0\xAF").find('/'), std::string::npos); // the value 0x2F
}

TEST(Format, CutsAtTheLimitAndTheBuffer) {
    std::string big(3000, 'x');
    char out[2000];
    int n = plat::text_format(out, sizeof(out), "%s", big.c_str());
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(std::string(out).size(), 1023u);
    char small[8];
    n = plat::text_format(small, sizeof(small), "%d-%s", 42, "abcdef");
    EXPECT_EQ(std::string(small), "42-abcd");
    EXPECT_EQ(n, 7);
}

} // namespace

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
    EXPECT_EQ(plat::utf8_to_cp932("a\xFF"
                                  "b"),
              "a?b");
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

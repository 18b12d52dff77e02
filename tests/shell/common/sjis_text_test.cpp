// Full-width numbers and padding, byte for byte.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "shell/common/sjis_text.hpp"

namespace {

// The functions append to a terminated string, so the buffer has to start out empty.
std::string num(int32_t v, int width) {
    char buf[128] = "";
    sjis_cat_num(buf, v, width);
    return buf;
}
std::string num64(int64_t v, int width) {
    char buf[128] = "";
    sjis_cat_num64(buf, v, width);
    return buf;
}
std::string num2(int32_t v) {
    char buf[128] = "";
    sjis_cat_num2(buf, v);
    return buf;
}
std::string pad(const char* text, int width) {
    char buf[128] = "";
    sjis_cat_pad(buf, text, width);
    return buf;
}

TEST(SjisNumbers, PaddedToTheWidthWithoutSign) {
    // Ten bytes for five characters: three full-width spaces (81 40), then the two digits.
    EXPECT_EQ(num(42, 5), "\x81\x40\x81\x40\x81\x40\x82\x53\x82\x51");
    EXPECT_EQ(num(42, 5), "　　　４２");
    EXPECT_EQ(num(-42, 5), "　　　４２");
    // The width is a minimum; longer numbers are not cut.
    EXPECT_EQ(num(123456, 3), "１２３４５６");
    EXPECT_EQ(num(0, 1), "０");
    EXPECT_EQ(num64(9999999999999999LL, 18), "　　９９９９９９９９９９９９９９９９");
}

// 2147483648 does not fit a signed 32-bit value, so negating INT32_MIN in its own type would
// overflow.
TEST(SjisNumbers, SmallestSignedValuesGiveTheirMagnitude) {
    EXPECT_EQ(num(INT32_MIN, 0), "２１４７４８３６４８");
    EXPECT_EQ(num64(INT64_MIN, 0), "９２２３３７２０３６８５４７７５８０８");
    char out[64];
    // Writes from the start of the buffer instead of appending, so out needs no starting value.
    sjis_i64toa(INT64_MAX, out);
    EXPECT_EQ(std::string(out), "９２２３３７２０３６８５４７７５８０７");
}

TEST(SjisNumbers, TwoDigitForm) {
    EXPECT_EQ(num2(7), "０７");
    EXPECT_EQ(num2(12), "１２");
    EXPECT_EQ(num2(0), "００");
    EXPECT_EQ(num2(123), "１２３");
}

TEST(SjisPad, CountsDoubleByteCharacters) {
    EXPECT_EQ(pad("ゲーム", 5), "ゲーム　　");
    EXPECT_EQ(pad("abc", 5), "abc　　　　"); // 3 bytes count as one character
    EXPECT_EQ(pad("ゲーム", 2), "ゲーム");
    char buf[16] = "x";
    // With either pointer null, nothing is written.
    sjis_cat_pad(buf, nullptr, 4);
    sjis_cat_pad(nullptr, "a", 4);
    EXPECT_STREQ(buf, "x");
    sjis_cat_num(buf, 5, 2);
    // The width covers only the number; the x in front does not count.
    EXPECT_EQ(std::string(buf), "x　５"); // appends behind what is there
}

} // namespace

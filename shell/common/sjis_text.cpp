/*
 * Turns integers into full-width digits and appends them, or a given text, to a caller's line with
 * full-width spaces as padding. Numbers are first built in a local buffer, because their length
 * decides how much padding goes in front. The appending functions use strcat, so the line must
 * already end in a zero byte and have room for the result.
 */
#include "shell/common/sjis_text.hpp"

#include <cstring>

namespace {

constexpr char kSpace[] = "\x81\x40";

// Digits of a magnitude; the smallest signed values have no positive counterpart, so work unsigned.
void digits(uint64_t magnitude, char* out) {
    // The largest 64-bit value has 20 decimal digits. They come out lowest first, and the loop
    // below writes them reversed.
    char rev[20];
    int n = 0;
    do {
        rev[n++] = static_cast<char>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    for (int i = 0; i < n; i++) {
        out[2 * i] = '\x82';
        // Full-width 0 is 82 4F and 9 is 82 58, so the second byte is 4F plus the digit.
        out[2 * i + 1] = static_cast<char>(0x4F + rev[n - 1 - i]);
    }
    out[2 * n] = 0;
}

uint64_t magnitude(int64_t v) {
    // Unsigned subtraction wraps, so -5 gives 5 and the smallest int64_t gives 2^63 without signed
    // overflow.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

void cat_padded(char* buf, const char* num, int width) {
    int len = static_cast<int>(std::strlen(num)) / 2;
    // A number wider than the width gets no padding and is appended whole.
    for (int i = 0; i < width - len; i++) std::strcat(buf, kSpace);
    std::strcat(buf, num);
}

} // namespace

void sjis_itoa(int32_t value, char* out) {
    digits(magnitude(value), out);
}
void sjis_i64toa(int64_t value, char* out) {
    digits(magnitude(value), out);
}

void sjis_cat_num(char* buf, int32_t value, int width) {
    char num[48];
    sjis_itoa(value, num);
    cat_padded(buf, num, width);
}

void sjis_cat_num64(char* buf, int64_t value, int width) {
    char num[48];
    sjis_i64toa(value, num);
    cat_padded(buf, num, width);
}

void sjis_cat_num2(char* buf, int32_t value) {
    char num[48];
    sjis_itoa(value, num);
    if (std::strlen(num) == 2) std::strcat(buf, "\x82\x4F");
    std::strcat(buf, num);
}

void sjis_cat_pad(char* buf, const char* text, int width) {
    if (!buf || !text) return;
    std::strcat(buf, text);
    // An odd byte count rounds down: 3 bytes count as 1, so width 4 adds three spaces.
    int len = static_cast<int>(std::strlen(text)) / 2;
    for (int i = 0; i < width - len; i++) std::strcat(buf, kSpace);
}

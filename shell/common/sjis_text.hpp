// Full-width (double-byte Shift-JIS) numbers and padding appended to the game's text lines. Widths count
// double-byte characters; a half-width byte counts as half.
#pragma once
#include <cstdint>

// The magnitude of the value in full-width digits, most significant first; no sign.
void sjis_itoa(int32_t value, char* out);
void sjis_i64toa(int64_t value, char* out);
// Appends the digits, preceded by full-width spaces up to the width.
void sjis_cat_num(char* buf, int32_t value, int width);
void sjis_cat_num64(char* buf, int64_t value, int width);
// Appends the digits with a leading full-width zero when there is only one.
void sjis_cat_num2(char* buf, int32_t value);
// Appends the text, then full-width spaces up to the width.
void sjis_cat_pad(char* buf, const char* text, int width);

// Shift-JIS texts cut at a byte count: always at a character boundary, never through a double-byte character.
#pragma once
#include <cstddef>
#include <cstdint>

// The length of the longest start of the text that is at most `limit` bytes and ends on a character boundary.
size_t text_cut_len(const char* text, size_t limit);
// Copies that start of the text, at most cap - 1 bytes, and ends it with a zero byte.
void text_copy_cut(char* dst, size_t cap, const char* text);

// Line n of the text cut into lines of at most 32 bytes, in a buffer kept for n (the last line returned for that
// number); empty when the text has no such line or n is beyond the kept buffers.
const char* text_line_slice(const char* text, int32_t n);

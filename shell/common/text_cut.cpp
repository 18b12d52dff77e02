// Cutting Shift-JIS text on character boundaries.
#include "shell/common/text_cut.hpp"

#include <cstring>

#include "platform/text.hpp"

size_t text_cut_len(const char* text, size_t limit) {
    if (!text) return 0;
    size_t at = 0;
    while (text[at]) {
        // A lead byte right before the terminator counts as one byte, so the scan never steps over
        // the zero.
        const bool pair = plat::sjis_lead(static_cast<unsigned char>(text[at])) && text[at + 1];
        const size_t next = at + (pair ? 2 : 1);
        // With two double-byte characters and a limit of 3, the second would end at 4, so the
        // result is 2.
        if (next > limit) break;
        at = next;
    }
    return at;
}

void text_copy_cut(char* dst, size_t cap, const char* text) {
    if (!dst || cap == 0) return;
    // One byte of cap is kept for the terminator; a null text gives length 0 and so an empty dst.
    const size_t n = text_cut_len(text, cap - 1);
    if (n) std::memcpy(dst, text, n);
    dst[n] = 0;
}

namespace {

constexpr int32_t kSliceLines = 16;
constexpr size_t kSliceBytes = 32;
char slices[kSliceLines][1024];

} // namespace

const char* text_line_slice(const char* text, int32_t n) {
    static const char empty[1] = {0};
    if (!text || n < 0 || n >= kSliceLines) return empty;
    const char* at = text;
    // Lines are walked from the start because their lengths vary: one ends at 31 bytes when a
    // double-byte character would cross the 32nd, so line n need not begin at n * 32.
    for (int32_t i = 0; i < n && *at; i++) at += text_cut_len(at, kSliceBytes);
    const size_t len = text_cut_len(at, kSliceBytes);
    std::memcpy(slices[n], at, len);
    slices[n][len] = 0;
    return slices[n];
}

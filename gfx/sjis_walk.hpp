// The engine's walk over Shift-JIS text: a byte 0x81-0x9F or 0xE0-0xFE leads a double-byte code (lead byte in the
// high half), every other byte is a code of its own. A lead byte at the very end forms its code with the terminator
// and ends the walk there, so nothing past the terminator is ever read.
#pragma once
#include <cstdint>

constexpr bool sjis_walk_lead(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE);
}

class SjisWalk {
public:
    explicit SjisWalk(const char* text) : p_(reinterpret_cast<const uint8_t*>(text)) {}

    // The next code; false at the end of the text.
    bool next(uint32_t* code) {
        if (!p_ || *p_ == 0) return false;
        const uint8_t c = *p_++;
        if (!sjis_walk_lead(c)) {
            *code = c;
            return true;
        }
        *code = (static_cast<uint32_t>(c) << 8) | *p_;
        if (*p_ == 0)
            p_ = nullptr;
        else
            ++p_;
        return true;
    }

private:
    const uint8_t* p_;
};

// The text entries a menu window holds, read from its text buffer: where each stands, the width it is squeezed to,
// its colour, its text and its size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.hpp"
#include "ui/toolkit/waku_window.hpp"

// A text entry of a menu window: where it stands, the width it is squeezed to (0 none), its colour, text and size.
struct WakuEntry {
    int32_t x, y, fit;
    uint8_t r, g, b;
    std::string text;
    int32_t font;
};

inline std::vector<WakuEntry> waku_entries(const WAKU_WINDOW* w) {
    std::vector<WakuEntry> out;
    if (!w || !w->buf) return out;
    uint32_t pos = 0;
    for (int32_t i = 0; i < w->entry_count; i++) {
        const uint8_t* e = w->buf + pos;
        const uint32_t size = plat::rd_u32(e, 0);
        if (size == 0 || pos + size > static_cast<uint32_t>(w->buf_size)) break;
        out.push_back({plat::rd_i32(e, 8), plat::rd_i32(e, 12), plat::rd_i32(e, 24), e[28], e[29], e[30],
                       reinterpret_cast<const char*>(e + 32), plat::rd_i32(e, 4)});
        pos += size;
    }
    return out;
}

// The texts of the entries, in order.
inline std::vector<std::string> waku_texts(const WAKU_WINDOW* w) {
    std::vector<std::string> out;
    for (const WakuEntry& e : waku_entries(w)) out.push_back(e.text);
    return out;
}

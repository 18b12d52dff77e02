// The structural check of a message file, shared by the game's loader and the message compiler: the script table
// and every script's run of line offsets lie inside the file, and every line and name ends inside it. Header-only,
// so that the compiler, which links no game code, checks what it writes by the same rules.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/bytes.hpp"
#include "ui/event/mes_file_layout.hpp"

namespace mesf {

// True when a NUL-terminated text starts at off and ends inside the file.
inline bool text_inside(const uint8_t* data, uint32_t size, uint32_t off) {
    return off < size && std::memchr(data + off, 0, size - off) != nullptr;
}

// Checks the file; on failure writes the reason into why (cap bytes) and returns false.
inline bool check_file(const uint8_t* data, uint32_t size, char* why, size_t cap) {
    if (!data || size < MESF::HEADER_SIZE) {
        std::snprintf(why, cap, "file of %u bytes is shorter than its header", data ? size : 0);
        return false;
    }
    const int32_t scripts = plat::rd_i32(data, MESF::OFF_SCRIPT_COUNT);
    const uint64_t table = plat::rd_u32(data, MESF::OFF_SCRIPT_TABLE);
    if (scripts < 0 || table + uint64_t{MESS::SIZE} * static_cast<uint32_t>(scripts) > size) {
        std::snprintf(why, cap, "script table of %d entries at %llu leaves the file", scripts,
                      static_cast<unsigned long long>(table));
        return false;
    }
    for (int32_t i = 0; i < scripts; i++) {
        const uint32_t e = static_cast<uint32_t>(table) + MESS::SIZE * static_cast<uint32_t>(i);
        const uint64_t first = plat::rd_u32(data, e + MESS::OFF_FIRST_LINE);
        const int32_t count = plat::rd_i32(data, e + MESS::OFF_LINE_COUNT);
        const uint64_t end = MESF::OFF_LINES + (first + static_cast<uint64_t>(count < 0 ? 0 : count)) * 4;
        if (count < 0 || end > size) {
            std::snprintf(why, cap, "script %d: %d lines from line %llu leave the file", i, count,
                          static_cast<unsigned long long>(first));
            return false;
        }
        if (!text_inside(data, size, plat::rd_u32(data, e + MESS::OFF_NAME))) {
            std::snprintf(why, cap, "script %d: its name does not end inside the file", i);
            return false;
        }
        for (int32_t n = 0; n < count; n++) {
            const uint32_t line = plat::rd_u32(data, MESF::OFF_LINES + static_cast<uint32_t>((first + n) * 4));
            if (!text_inside(data, size, line)) {
                std::snprintf(why, cap, "script %d: line %d does not end inside the file", i, n);
                return false;
            }
        }
    }
    return true;
}

} // namespace mesf

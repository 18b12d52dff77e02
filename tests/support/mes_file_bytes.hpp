// A message file for tests, written from the format: the 16-byte header (script count at 4, script table offset at
// 12), the line offsets from byte 16, the 12-byte script entries (first line, line count, name offset), then the
// names and lines, each ending with a zero byte. Texts are taken as the bytes given (CP932 in the test programs).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MesScript {
    std::string name;
    std::vector<std::string> lines;
};

inline std::vector<uint8_t> mes_file_bytes(const std::vector<MesScript>& scripts) {
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    uint32_t lines = 0;
    for (const MesScript& s : scripts) lines += static_cast<uint32_t>(s.lines.size());
    const uint32_t table = 16 + 4 * lines;
    std::vector<uint8_t> b(table + 12 * scripts.size(), 0);
    put32(b, 0, 0x3053454D);
    put32(b, 4, static_cast<uint32_t>(scripts.size()));
    put32(b, 8, lines);
    put32(b, 12, table);
    auto text = [&](const std::string& t) {
        const uint32_t at = static_cast<uint32_t>(b.size());
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
        return at;
    };
    uint32_t line = 0;
    for (size_t i = 0; i < scripts.size(); i++) {
        const size_t e = table + 12 * i;
        put32(b, e, line);
        put32(b, e + 4, static_cast<uint32_t>(scripts[i].lines.size()));
        put32(b, e + 8, text(scripts[i].name));
        for (const std::string& l : scripts[i].lines) put32(b, 16 + 4 * line++, text(l));
    }
    return b;
}

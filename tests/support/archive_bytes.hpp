// Archive images built in memory for the tests, entries in the given order, the table behind the header and the
// data behind the table; damaged variants are made by changing the returned bytes. And a label's bytes as text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"

struct ArcEntry {
    std::string label;
    std::string data;
    uint8_t kind = ARCHIVE_KIND_DATA;
};

inline std::vector<unsigned char> archive_bytes(const std::vector<ArcEntry>& entries) {
    std::vector<unsigned char> out(SIZE_ARCHIVE_HEADER + entries.size() * SIZE_ARCHIVE_ENTRY, 0);
    plat::wr_u32(out.data(), OFF_ARCHIVE_ENTRY_COUNT, static_cast<uint32_t>(entries.size()));
    plat::wr_u32(out.data(), OFF_ARCHIVE_TABLE_OFFSET, SIZE_ARCHIVE_HEADER);
    for (size_t i = 0; i < entries.size(); i++) {
        const ArcEntry& e = entries[i];
        size_t rec = SIZE_ARCHIVE_HEADER + i * SIZE_ARCHIVE_ENTRY;
        for (size_t k = 0; k < e.label.size() && k < SIZE_ARCHIVE_ENTRY_LABEL; k++) out[rec + k] = e.label[k];
        out[rec + OFF_ARCHIVE_ENTRY_KIND] = e.kind;
        plat::wr_u32(out.data(), rec + OFF_ARCHIVE_ENTRY_OFFSET, static_cast<uint32_t>(out.size()));
        plat::wr_u32(out.data(), rec + OFF_ARCHIVE_ENTRY_SIZE, static_cast<uint32_t>(e.data.size()));
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

// A link entry's data: the word at +20 gives x, the word at x gives y, the path starts at y.
inline std::string link_bytes(const std::string& path, uint32_t x = 24, uint32_t y = 28, size_t pad = 0) {
    std::string d(28 + path.size() + 1 + pad, '\0');
    plat::wr_u32(d.data(), OFF_ARCHIVE_LINK_POINTER, x);
    plat::wr_u32(d.data(), 24, y);
    d.replace(28, path.size(), path);
    return d;
}

// The label's bytes loaded into a new allocation, or "<null>".
inline std::string load_text(const char* label) {
    void* p = cls_filectrl_load(label);
    if (!p) return "<null>";
    std::string s(static_cast<const char*>(p), cls_filectrl_size(label));
    mem_free(p);
    return s;
}

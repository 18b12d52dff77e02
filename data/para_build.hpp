// Lays out a PARA_DAT image: the directory, then every table in directory order with its records zeroed. Used by
// the data tool and by the tests' fixtures; header-only, so the tool links no game code.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/para_layout.hpp"
#include "platform/bytes.hpp"

namespace para {

struct TableCounts {
    uint32_t n[PAIR_LAST + 1] = {};
};

// The smallest image the game accepts: full-size tables where ids are used unchecked, nothing else.
inline TableCounts full_size_counts() {
    TableCounts c;
    for (uint32_t k = PAIR_FIRST; k <= PAIR_LAST; k++) c.n[k] = min_count(k);
    return c;
}

class Builder {
public:
    explicit Builder(const TableCounts& counts) {
        uint32_t end = DIR_BYTES;
        uint32_t offsets[PAIR_LAST + 1] = {};
        for (uint32_t k = PAIR_FIRST; k <= PAIR_LAST; k++) {
            offsets[k] = end;
            end += counts.n[k] * record_size(k);
        }
        image.assign(end, 0);
        for (uint32_t k = PAIR_FIRST; k <= PAIR_LAST; k++) {
            plat::wr_u32(image.data(), count_word(k) * 4, record_size(k) ? counts.n[k] : 0);
            plat::wr_u32(image.data(), offset_word(k) * 4, offsets[k]);
        }
    }
    uint32_t count(uint32_t k) const { return plat::rd_u32(image.data(), count_word(k) * 4); }
    // Record i of table k, or null outside the table.
    uint8_t* rec(uint32_t k, uint32_t i) {
        if (k < PAIR_FIRST || k > PAIR_LAST || i >= count(k)) return nullptr;
        return image.data() + plat::rd_u32(image.data(), offset_word(k) * 4) + i * record_size(k);
    }
    std::vector<uint8_t> image;
};

// Copies text (already CP932) into a field of len bytes, cut to leave room for the NUL; false when cut.
inline bool put_text(uint8_t* rec, uint32_t off, uint32_t len, std::string_view text) {
    if (!rec || len == 0) return false;
    size_t n = text.size() < len ? text.size() : len - 1;
    std::memset(rec + off, 0, len);
    std::memcpy(rec + off, text.data(), n);
    return n == text.size();
}

} // namespace para

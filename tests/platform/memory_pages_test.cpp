// Clearing large blocks: every byte reads zero afterwards, the bytes around the block are untouched, and the whole
// pages inside it stop being resident.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/memory_pages.hpp"

namespace {

// Resident pages among the whole pages of [p, p + n).
size_t resident_pages(const uint8_t* p, size_t n) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(p) + n) & ~(page - 1);
    std::vector<unsigned char> in((last - first) / page);
    if (mincore(reinterpret_cast<void*>(first), last - first, in.data()) != 0) return SIZE_MAX;
    size_t count = 0;
    for (unsigned char c : in) count += c & 1;
    return count;
}

TEST(ClearMemory, ZeroesExactlyTheBlockAndGivesBackItsWholePages) {
    for (size_t size : {size_t{100}, size_t{3} << 20}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> around(size + 64, 0xAB);
        uint8_t* block = around.data() + 7; // neither end on a page boundary
        plat::clear_memory(block, size);
        for (size_t i = 0; i < around.size(); i++) {
            const bool inside = i >= 7 && i < 7 + size;
            ASSERT_EQ(around[i], inside ? 0 : 0xAB) << "byte " << i;
        }
        if (size >= (size_t{1} << 20)) {
            std::fill(around.begin(), around.end(), 0xCD);
            plat::clear_memory(block, size);
            EXPECT_EQ(resident_pages(block, size), 0u);
            EXPECT_EQ(around[3], 0xCD);
            EXPECT_EQ(around[7 + size], 0xCD);
            block[size / 2] = 1; // written again: an ordinary page once more
            EXPECT_EQ(block[size / 2], 1);
        }
    }
}

} // namespace

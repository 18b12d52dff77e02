// Large pixel blocks given back are kept for the next block of their size: it must still start as zeros, and
// neither the kept block nor the end of a block is open to a stray access.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/zeroed_bytes.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace zeroed_bytes_test {

using plat::free_zeroed_bytes;
using plat::zeroed_bytes;

constexpr size_t kLarge = 1280 * 720 * 4 + 12; // a window's picture and a few bytes: its last page is not full

bool all_zero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (p[i]) return false;
    return true;
}

TEST(ZeroedBytes, ABlockGivenBackComesBackClearedForItsSizeOnly) {
    auto* first = static_cast<uint8_t*>(zeroed_bytes(kLarge));
    ASSERT_TRUE(all_zero(first, kLarge));
    std::memset(first, 0x5A, kLarge);
    free_zeroed_bytes(first, kLarge);

    auto* other = static_cast<uint8_t*>(zeroed_bytes(kLarge * 2)); // another size takes a block of its own
    EXPECT_NE(other, first);
    auto* again = static_cast<uint8_t*>(zeroed_bytes(kLarge));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(all_zero(again, kLarge));
    free_zeroed_bytes(again, kLarge);
    free_zeroed_bytes(other, kLarge * 2);

    // Small blocks come from the heap, zeroed all the same.
    auto* small = static_cast<uint8_t*>(zeroed_bytes(100));
    EXPECT_TRUE(all_zero(small, 100));
    free_zeroed_bytes(small, 100);
}

// A block given back is kept a while for the next of its size, then given back to the system: what a screen stands
// on holds nothing its loads no longer need.
TEST(ZeroedBytes, AKeptBlockNothingTakesIsGivenBackToTheSystem) {
    plat::zeroed_bytes_trim(0); // whatever an earlier test left kept
    ASSERT_EQ(plat::zeroed_bytes_kept(), 0u);
    void* p = zeroed_bytes(kLarge);
    free_zeroed_bytes(p, kLarge);
    const size_t kept = plat::zeroed_bytes_kept();
    EXPECT_GE(kept, kLarge);
    plat::zeroed_bytes_trim(); // given back a moment ago: kept still
    EXPECT_EQ(plat::zeroed_bytes_kept(), kept);
    plat::zeroed_bytes_trim(0);
    EXPECT_EQ(plat::zeroed_bytes_kept(), 0u);
    auto* fresh = static_cast<uint8_t*>(zeroed_bytes(kLarge));
    EXPECT_TRUE(all_zero(fresh, kLarge));
    free_zeroed_bytes(fresh, kLarge);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(ZeroedBytes, AKeptBlockAndTheBytesPastAnEndAreShut) {
    auto* p = static_cast<uint8_t*>(zeroed_bytes(kLarge));
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    EXPECT_FALSE(__asan_address_is_poisoned(p + kLarge - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(p + kLarge));
    free_zeroed_bytes(p, kLarge);
    EXPECT_TRUE(__asan_address_is_poisoned(p));
    EXPECT_TRUE(__asan_address_is_poisoned(p + kLarge / 2));

    auto* again = static_cast<uint8_t*>(zeroed_bytes(kLarge));
    ASSERT_EQ(again, p);
    EXPECT_FALSE(__asan_address_is_poisoned(again + kLarge - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(again + kLarge));
    free_zeroed_bytes(again, kLarge);
}
#endif

} // namespace zeroed_bytes_test

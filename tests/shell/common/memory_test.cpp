// The allocation registry and the deferred releases.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/common/memory.hpp"

namespace {

// Finds the live record of a block by its address, or null if it has none. A record counts only
// while marked used, so an address left in a free slot does not match. The result points into the
// registry itself.
const MEM_ENTRY* record_of(const void* p) {
    const MEM_ENTRY* t = mem_registry_table();
    for (int i = 0; i < kMemEntryCount; i++)
        if (t[i].used && t[i].ptr == p) return &t[i];
    return nullptr;
}

TEST(MemRegistry, RecordsTagsAndSizesAndGivesThemBack) {
    // The registry is shared by the whole process and may already hold blocks, so the checks
    // compare against these starting values instead of 0.
    int count = mem_registry_count();
    uint32_t bytes = mem_registry_bytes();
    void* a = mem_alloc(100, "act_mes");
    // A null tag is allowed and recorded as "dummy".
    void* b = mem_alloc(2048, nullptr);
    std::string long_tag(63, 'L');
    void* c = mem_alloc(1, long_tag.c_str());
    EXPECT_EQ(mem_registry_count(), count + 3);
    // 100 + 2048 + 1 bytes: the sizes are counted as asked for, without rounding.
    EXPECT_EQ(mem_registry_bytes(), bytes + 2149);
    EXPECT_STREQ(record_of(a)->tag, "act_mes");
    EXPECT_STREQ(record_of(b)->tag, "dummy");
    EXPECT_EQ(record_of(c)->tag, long_tag);
    mem_free(b);
    // Only the address is compared here; the freed block is not read.
    EXPECT_EQ(record_of(b), nullptr);
    EXPECT_EQ(mem_registry_count(), count + 2);
    mem_free(a);
    mem_free(c);
    // Freeing null is accepted and changes no count.
    mem_free(nullptr);
    EXPECT_EQ(mem_registry_count(), count);
    EXPECT_EQ(mem_registry_bytes(), bytes);
}

TEST(MemRegistry, BlocksBeyondTheRegistryWorkUncounted) {
    // Fills whatever is still free, however many blocks were live before.
    std::vector<void*> blocks;
    while (mem_registry_count() < kMemEntryCount) blocks.push_back(mem_alloc(8, "fill"));
    void* extra = mem_alloc(16, "extra");
    ASSERT_NE(extra, nullptr);
    std::memset(extra, 0xAB, 16);
    EXPECT_EQ(mem_registry_count(), kMemEntryCount);
    EXPECT_EQ(record_of(extra), nullptr);
    mem_free(extra);                          // never recorded: freed, no record changes
    void* big = mem_alloc(1u << 20, "extra"); // a big block, unrecorded too, goes back as the big one it is
    ASSERT_NE(big, nullptr);
    std::memset(big, 0xAB, 1u << 20);
    mem_free(big);
    EXPECT_EQ(mem_registry_count(), kMemEntryCount);
    // Gives the records back, or later tests would find the registry full.
    for (void* p : blocks) mem_free(p);
}

// A big block (a file's image, an expanded picture) is counted while in use, and freed is handed out again:
// cleared when asked so.
TEST(MemRegistry, BigBlocksAreRecordedAndComeBackCleared) {
    const int count = mem_registry_count();
    // Three bytes past 1 MiB, so a size rounded to a word or page would show in the checks.
    constexpr uint32_t kBig = (1u << 20) + 3;
    const size_t big_bytes = mem_big_block_bytes();
    auto* big = static_cast<unsigned char*>(mem_alloc(kBig, "tga"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(record_of(big)->size, kBig);
    EXPECT_EQ(mem_big_block_bytes(), big_bytes + kBig);
    // Leaves a pattern behind: if the same memory is handed out again, bytes that were not cleared
    // are caught below.
    std::memset(big, 0xCD, kBig);
    mem_free(big);
    EXPECT_EQ(mem_registry_count(), count);
    EXPECT_EQ(mem_big_block_bytes(), big_bytes);
    auto* again = static_cast<unsigned char*>(mem_alloc_zeroed(kBig, "tga"));
    ASSERT_NE(again, nullptr);
    for (uint32_t i = 0; i < kBig; i++) ASSERT_EQ(again[i], 0) << i;
    mem_free(again);
    EXPECT_EQ(mem_registry_count(), count);
}

TEST(MemRegistry, EngineBlocksAreClearedAndNotRecorded) {
    int count = mem_registry_count();
    auto* p = static_cast<unsigned char*>(EngineAlloc(64));
    for (int i = 0; i < 64; i++) ASSERT_EQ(p[i], 0);
    // These blocks pass the registry by and go back through EngineFree, not mem_free.
    EXPECT_EQ(mem_registry_count(), count);
    EngineFree(p);
}

// The order in which the callbacks ran. They take no arguments and capture nothing, so they can
// report only through a variable outside the test.
std::vector<int> calls;
void first() {
    calls.push_back(1);
}
void second() {
    calls.push_back(2);
    entryfree_add(+[] { calls.push_back(3); }); // registered during the run: runs in the same run
}

TEST(EntryFree, RunsInOrderIncludingCallbacksAddedMeanwhile) {
    entryfree_init();
    calls.clear();
    entryfree_run(); // empty: nothing
    EXPECT_EQ(entryfree_count(), 0);
    entryfree_add(first);
    entryfree_add(second);
    entryfree_run();
    // first adds 1, second adds 2 and registers the third callback, which adds 3 before the run
    // ends.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(entryfree_count(), 0);
    calls.clear();
    // A callback runs once: the run before has emptied the list.
    entryfree_run();
    EXPECT_TRUE(calls.empty());
}

TEST(EntryFree, The81stIsIgnored) {
    entryfree_init();
    calls.clear();
    for (int i = 0; i < kEntryFreeCapacity; i++) entryfree_add(first);
    // Would leave a 99 in calls if it were kept; the full list drops it without disturbing the
    // ones already there.
    entryfree_add(+[] { calls.push_back(99); });
    EXPECT_EQ(entryfree_count(), kEntryFreeCapacity);
    entryfree_run();
    EXPECT_EQ(calls.size(), static_cast<size_t>(kEntryFreeCapacity));
    EXPECT_EQ(calls.back(), 1);
}

} // namespace

// The shared sort buffer in which every sorted list of the game is built: entries appended in call order, then
// linked into descending key order, equal keys keeping their order.
#pragma once
#include <cstdint>

constexpr int32_t kSortBufEntries = 12000;

struct SORT_ENTRY {
    SORT_ENTRY* next;
    uint32_t id;
    int64_t key;
    uint8_t unused[8];
    int64_t value;
    int64_t value2;
};

// Count 0, no chain; every entry's link, id and values 0 and its key -1,000,000.
void sort_buf_reset();
// Appends an entry; false (nothing added) when the buffer is full.
bool sort_buf_add(uint32_t id, int32_t value, int64_t key);
bool sort_buf_add2(uint32_t id, int32_t value, int64_t key, int32_t value2);
// Links the entries by descending key (signed, or unsigned) and returns the head of the chain.
SORT_ENTRY* sort_buf_sort();
SORT_ENTRY* sort_buf_sort_fwd();
SORT_ENTRY* sort_buf_sort_unsigned();
// The n-th entry of the sorted chain, null past its end.
SORT_ENTRY* sort_buf_nth(int32_t n);
int32_t sort_buf_count();

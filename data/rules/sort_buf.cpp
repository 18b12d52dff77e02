#include "data/rules/sort_buf.hpp"

#include <algorithm>

namespace {

SORT_ENTRY entries[kSortBufEntries];
int32_t count = 0;
SORT_ENTRY* head = nullptr;
// The chain as an array, made by each sort, so that reading the n-th entry is one step rather than a walk.
SORT_ENTRY* order[kSortBufEntries];
int32_t order_count = 0;

SORT_ENTRY* index_chain() {
    order_count = 0;
    for (SORT_ENTRY* e = head; e && order_count < kSortBufEntries; e = e->next) order[order_count++] = e;
    return head;
}

bool add(uint32_t id, int64_t value, int64_t key, int64_t value2) {
    // The callers stay below the size; one past it is refused rather than written beyond the buffer.
    if (count >= kSortBufEntries) return false;
    SORT_ENTRY& e = entries[count++];
    e.next = nullptr;
    e.id = id;
    e.key = key;
    e.value = value;
    e.value2 = value2;
    return true;
}

// Insertion into the chain in the order the entries were added: each goes in front of the first entry with a
// nonzero id and a smaller key, so equal keys keep their order and id 0 never stops the walk. Without id-0
// entries that is a stable sort by descending key, done in n log n steps instead of the walk's n squared.
template <typename Less> SORT_ENTRY* sort_by(Less less) {
    head = nullptr;
    bool any_zero = std::any_of(entries, entries + count, [](const SORT_ENTRY& e) { return e.id == 0; });
    if (!any_zero) {
        for (int32_t i = 0; i < count; i++) order[i] = &entries[i];
        std::stable_sort(order, order + count,
                         [&](const SORT_ENTRY* a, const SORT_ENTRY* b) { return less(b->key, a->key); });
        for (int32_t i = count - 1; i >= 0; i--) {
            order[i]->next = head;
            head = order[i];
        }
        order_count = count;
        return head;
    }
    for (int32_t i = 0; i < count; i++) {
        SORT_ENTRY* e = &entries[i];
        SORT_ENTRY** at = &head;
        while (*at && !((*at)->id != 0 && less((*at)->key, e->key))) at = &(*at)->next;
        e->next = *at;
        *at = e;
    }
    return index_chain();
}

} // namespace

void sort_buf_reset() {
    for (SORT_ENTRY& e : entries) e = SORT_ENTRY{nullptr, 0, -1000000, {}, 0, 0};
    count = 0;
    head = nullptr;
    order_count = 0;
}

bool sort_buf_add(uint32_t id, int32_t value, int64_t key) {
    return add(id, value, key, 0);
}

bool sort_buf_add2(uint32_t id, int32_t value, int64_t key, int32_t value2) {
    return add(id, value, key, value2);
}

SORT_ENTRY* sort_buf_sort() {
    return sort_by([](int64_t a, int64_t b) { return a < b; });
}

SORT_ENTRY* sort_buf_sort_fwd() {
    return sort_buf_sort();
}

SORT_ENTRY* sort_buf_sort_unsigned() {
    return sort_by([](int64_t a, int64_t b) { return static_cast<uint64_t>(a) < static_cast<uint64_t>(b); });
}

SORT_ENTRY* sort_buf_nth(int32_t n) {
    return n >= 0 && n < order_count ? order[n] : nullptr;
}

int32_t sort_buf_count() {
    return count;
}

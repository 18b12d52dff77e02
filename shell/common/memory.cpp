/*
 * Hands out heap blocks and keeps account of them: mem_alloc and mem_alloc_zeroed go through
 * recorded, which notes the block in a fixed registry while that has room, and mem_free releases
 * the block and its record. Blocks from plat::kZeroedBigBytes up come from the platform layer and
 * are also held in a map that tells mem_free how to release them. EngineAlloc blocks bypass both.
 * The callback list is itself a mem_alloc block, so entryfree_init must run before entryfree_add
 * has any effect.
 */
#include "shell/common/memory.hpp"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/zeroed_bytes.hpp"

namespace {

// A freed record keeps its old tag, pointer and size; only used tells whether they count.
MEM_ENTRY registry[kMemEntryCount];
bool registry_cleared = false;

struct ENTRYFREE {
    void (*callback)();
    uint8_t unused[8];
};
ENTRYFREE* entryfree_list = nullptr;
int entryfree_used = 0;

void registry_touch() {
    if (!registry_cleared) {
        std::memset(registry, 0, sizeof(registry));
        registry_cleared = true;
    }
}

void registry_add(void* ptr, uint32_t size, const char* tag) {
    registry_touch();
    for (MEM_ENTRY& e : registry) {
        if (e.used) continue;
        e.used = 1;
        e.ptr = ptr;
        e.size = size;
        const char* name = tag ? tag : "dummy";
        std::strncpy(e.tag, name, sizeof(e.tag) - 1);
        e.tag[sizeof(e.tag) - 1] = 0;
        return;
    }
    // A full registry is not reported: the block works but is not counted.
}

// Big blocks (file images, expanded pictures) are the system's zeroed blocks, kept for the next of their size when
// freed; their sizes are held here, as the registry may be full.
std::unordered_map<void*, uint32_t>& big_blocks() {
    static auto* blocks = new std::unordered_map<void*, uint32_t>; // outlives every static that frees a block
    return *blocks;
}
size_t big_bytes = 0;

void* recorded(uint32_t size, const char* tag, bool zeroed) {
    void* p;
    {
        plat::LockGuard guard(heap_lock());
        if (size >= plat::kZeroedBigBytes) {
            try {
                p = plat::zeroed_bytes(size);
                big_blocks().emplace(p, size);
                big_bytes += size;
            } catch (const std::bad_alloc&) {
                p = nullptr;
            }
        } else {
            // A zero size asks for one byte, so a null result means failure and not an empty
            // request; the registry still records 0.
            p = zeroed ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
        }
    }
    if (p) registry_add(p, size, tag);
    return p;
}
} // namespace

plat::CriticalSection& heap_lock() {
    static plat::CriticalSection lock;
    return lock;
}

void* mem_alloc(uint32_t size, const char* tag) {
    return recorded(size, tag, false);
}

void* mem_alloc_zeroed(uint32_t size, const char* tag) {
    return recorded(size, tag, true);
}

void mem_free(void* ptr) {
    if (!ptr) return;
    {
        plat::LockGuard guard(heap_lock());
        auto big = big_blocks().find(ptr);
        if (big != big_blocks().end()) {
            // The size comes from the map, so it is used before the erase that invalidates the
            // iterator.
            plat::free_zeroed_bytes(ptr, big->second);
            big_bytes -= big->second;
            big_blocks().erase(big);
        } else {
            std::free(ptr);
        }
    }
    registry_touch();
    for (MEM_ENTRY& e : registry)
        if (e.used && e.ptr == ptr) e.used = 0;
}

size_t mem_big_block_bytes() {
    plat::LockGuard guard(heap_lock());
    return big_bytes;
}

int mem_registry_count() {
    registry_touch();
    int n = 0;
    for (const MEM_ENTRY& e : registry) n += e.used ? 1 : 0;
    return n;
}

uint32_t mem_registry_bytes() {
    registry_touch();
    uint32_t total = 0;
    for (const MEM_ENTRY& e : registry)
        if (e.used) total += e.size;
    return total;
}

const MEM_ENTRY* mem_registry_table() {
    registry_touch();
    return registry;
}

namespace {
int engine_alloc_countdown = 0;
} // namespace

// With n = 3 the next two calls count 3 down to 1 and succeed, the third reaches 0 and returns
// null, and the countdown then stays off.
void engine_alloc_fail_at(int n) {
    engine_alloc_countdown = n > 0 ? n : 0;
}

void* EngineAlloc(uint32_t size) {
    plat::LockGuard guard(heap_lock());
    if (engine_alloc_countdown > 0 && --engine_alloc_countdown == 0) return nullptr;
    return std::calloc(size ? size : 1, 1);
}

// Only for EngineAlloc blocks: one from mem_alloc would keep its registry record, and a big one is
// not the C heap's to free.
void EngineFree(void* ptr) {
    plat::LockGuard guard(heap_lock());
    std::free(ptr);
}

void entryfree_init() {
    // Callbacks still waiting in the old list are dropped without being run.
    mem_free(entryfree_list); // an earlier boot's, in this process
    entryfree_list = static_cast<ENTRYFREE*>(mem_alloc(sizeof(ENTRYFREE) * kEntryFreeCapacity, "entryfree"));
    if (entryfree_list) std::memset(entryfree_list, 0, sizeof(ENTRYFREE) * kEntryFreeCapacity);
    entryfree_used = 0;
}

void entryfree_add(void (*callback)()) {
    // An 81st callback is dropped without notice.
    if (!entryfree_list || entryfree_used >= kEntryFreeCapacity) return;
    ENTRYFREE& e = entryfree_list[entryfree_used++];
    e.callback = callback;
    std::memset(e.unused, 0, sizeof(e.unused));
}

void entryfree_add_once(void (*callback)()) {
    for (int i = 0; entryfree_list && i < entryfree_used; i++)
        if (entryfree_list[i].callback == callback) return;
    entryfree_add(callback);
}

void entryfree_run() {
    if (!entryfree_list) return;
    // The count is read again after each call: a callback may register another, which runs in this pass.
    for (int i = 0; i < entryfree_used; i++)
        if (entryfree_list[i].callback) entryfree_list[i].callback();
    // Reset only after the loop: during the pass the callbacks already run stay listed, so
    // entryfree_add_once called from one of them does not add them again.
    entryfree_used = 0;
}

int entryfree_count() {
    return entryfree_used;
}

// Game-side heap blocks, each recorded with its size and a tag name so that the live count and total can be shown,
// and the list of release callbacks run when a scene is left and at exit.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/lock.hpp"

struct MEM_ENTRY {
    char tag[64];
    void* ptr;
    uint32_t size;
    uint32_t reserved; // kept at 0
    uint32_t used;     // 1 = record in use
};

constexpr int kMemEntryCount = 8000;
constexpr int kEntryFreeCapacity = 80;

void* mem_alloc(uint32_t size, const char* tag);
// As mem_alloc, the block cleared to zero (a big one is the system's zeroed block, with no clearing pass here).
void* mem_alloc_zeroed(uint32_t size, const char* tag);
void mem_free(void* ptr);
// The bytes of the big blocks in use: they come from the system, outside the C heap's count.
size_t mem_big_block_bytes();
int mem_registry_count();
uint32_t mem_registry_bytes();
// The registry records, for the debug views.
const MEM_ENTRY* mem_registry_table();

// Engine-side blocks: cleared to zero, not recorded.
void* EngineAlloc(uint32_t size);
void EngineFree(void* ptr);
// Test seam: the n-th engine allocation from now fails (1 the next one); 0 lets every allocation succeed.
void engine_alloc_fail_at(int n);

// The lock around the heap (also held by the engine's log while it writes).
plat::CriticalSection& heap_lock();

void entryfree_init();
void entryfree_add(void (*callback)());
// Adds the callback unless the list holds it already: for what a screen registers each time it is built.
void entryfree_add_once(void (*callback)());
void entryfree_run();
int entryfree_count();

// Blocks that start as zeros. Small ones come from the heap; large ones are mapped from the system, and the last
// few given back are kept for a block of the same size: on a virtual machine a fresh page costs the first write to
// it some fifty times what clearing a resident page costs, and the game loads pictures and files of the same sizes
// over and over (each screen's on entering it, each frame's copies of a target).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include "platform/clock.hpp"
#include "platform/zeroed_bytes.hpp"

namespace plat {

namespace {

// What is kept: enough for a screen's pictures in flight, little beside what the game holds.
constexpr size_t kKeptBlocks = 64;
constexpr size_t kKeptBytes = 128u << 20;

struct Block {
    void* p;
    size_t bytes;
    uint64_t kept_at = 0; // when it was given back (ms)
};

struct Kept {
    std::mutex lock;
    std::vector<Block> blocks; // oldest first
    size_t bytes = 0;
};

Kept& kept() {
    static Kept* k = new Kept; // never destroyed: blocks may be given back while the program ends
    return *k;
}

// The block's pages and one more past them, never touched: under the address sanitizer a run past the end is
// caught there as on its own heap, whatever lies mapped after the block.
size_t mapped_size(size_t n) {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (n + page - 1) / page * page + page;
}

void unmap(Block b) {
    ASAN_UNPOISON_MEMORY_REGION(b.p, b.bytes); // the addresses may be mapped again for anything
    munmap(b.p, b.bytes);
}

} // namespace

void* zeroed_bytes(size_t n) {
    if (n < kZeroedBigBytes) {
        void* p = std::calloc(n ? n : 1, 1);
        if (!p) throw std::bad_alloc();
        return p;
    }
    const size_t bytes = mapped_size(n);
    Kept& k = kept();
    {
        std::lock_guard<std::mutex> hold(k.lock);
        for (size_t i = k.blocks.size(); i-- > 0;) {
            if (k.blocks[i].bytes != bytes) continue;
            void* p = k.blocks[i].p;
            k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(i));
            k.bytes -= bytes;
            ASAN_UNPOISON_MEMORY_REGION(p, n);
            std::memset(p, 0, n);
            return p; // the pages past it stay poisoned
        }
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + n, bytes - n); // a write past the end is caught
    return p;
}

void free_zeroed_bytes(void* p, size_t n) {
    if (!p) return;
    if (n < kZeroedBigBytes) {
        std::free(p);
        return;
    }
    const Block given{p, mapped_size(n), static_cast<uint64_t>(clock_look_ms())};
    if (given.bytes > kKeptBytes / 4) {
        unmap(given);
        return;
    }
    std::vector<Block> dropped;
    Kept& k = kept();
    {
        std::lock_guard<std::mutex> hold(k.lock);
        ASAN_POISON_MEMORY_REGION(given.p, given.bytes); // a read through a stale pointer is still caught
        k.blocks.push_back(given);
        k.bytes += given.bytes;
        size_t oldest = 0;
        while (k.blocks.size() - oldest > kKeptBlocks || k.bytes > kKeptBytes) {
            k.bytes -= k.blocks[oldest].bytes;
            dropped.push_back(k.blocks[oldest++]);
        }
        k.blocks.erase(k.blocks.begin(), k.blocks.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    for (const Block& b : dropped) unmap(b);
}

void zeroed_bytes_trim(uint64_t idle_ms) {
    std::vector<Block> dropped;
    Kept& k = kept();
    {
        std::lock_guard<std::mutex> hold(k.lock);
        if (k.blocks.empty()) return;
        const uint64_t now = static_cast<uint64_t>(clock_look_ms());
        // Oldest first: the blocks idle that long are a run at the front.
        size_t idle = 0;
        while (idle < k.blocks.size() && now - k.blocks[idle].kept_at >= idle_ms) {
            k.bytes -= k.blocks[idle].bytes;
            dropped.push_back(k.blocks[idle++]);
        }
        k.blocks.erase(k.blocks.begin(), k.blocks.begin() + static_cast<std::ptrdiff_t>(idle));
    }
    for (const Block& b : dropped) unmap(b);
}

size_t zeroed_bytes_kept() {
    Kept& k = kept();
    std::lock_guard<std::mutex> hold(k.lock);
    return k.bytes;
}

} // namespace plat

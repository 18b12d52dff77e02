#include "platform/memory_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace plat {

namespace {
// Below this, writing the zeros costs less than asking the system for new pages.
constexpr size_t kReplaceFrom = size_t{1} << 20;
} // namespace

void clear_memory(void* block, size_t size) {
    auto* bytes = static_cast<uint8_t*>(block);
    if (!bytes || size == 0) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(bytes), end = begin + size;
    const uintptr_t first = (begin + page - 1) & ~(page - 1), last = end & ~(page - 1);
    if (size < kReplaceFrom || last <= first) {
        std::memset(bytes, 0, size);
        return;
    }
    std::memset(bytes, 0, first - begin);
    // A private anonymous mapping laid over the pages: they read as zeros from here on.
    void* fresh = mmap(reinterpret_cast<void*>(first), last - first, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (fresh == MAP_FAILED) std::memset(reinterpret_cast<void*>(first), 0, last - first);
    std::memset(reinterpret_cast<void*>(last), 0, end - last);
}

} // namespace plat

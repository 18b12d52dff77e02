// The bytes the program's heap holds for it at the moment: the address sanitizer's count where it runs (its
// allocator serves every allocation then), else the C allocator's, and the game's big blocks, which come from the
// system beside the heap.
#pragma once
#include <cstddef>

#include <malloc.h>

#include "shell/common/memory.hpp"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

inline size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes() + mem_big_block_bytes();
#else
    return mallinfo2().uordblks + mem_big_block_bytes();
#endif
}

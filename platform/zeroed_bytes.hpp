// Bytes that start as zeros without being written: large blocks come from the system as untouched zero pages, or
// are one of the last few of the same size given back, cleared (far cheaper than fresh pages that are written).
#pragma once
#include <cstddef>

namespace plat {

// Blocks of kZeroedBigBytes and more are mapped (and kept when given back); smaller ones come from the heap.
constexpr size_t kZeroedBigBytes = 256 * 1024;

void* zeroed_bytes(size_t n);
// n is the size the block was asked with.
void free_zeroed_bytes(void* p, size_t n);

} // namespace plat

// Bytes that start as zeros without being written: large blocks come from the system as untouched zero pages, or
// are one of the last few of the same size given back, cleared (far cheaper than fresh pages that are written).
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// Blocks of kZeroedBigBytes and more are mapped (and kept when given back); smaller ones come from the heap.
constexpr size_t kZeroedBigBytes = 256 * 1024;

void* zeroed_bytes(size_t n);
// n is the size the block was asked with.
void free_zeroed_bytes(void* p, size_t n);

// How long a block given back is kept when nothing takes it: a screen's loads reuse what the last one gave back
// within a moment, and a screen that stands still (the idle title) holds none of it.
constexpr uint64_t kZeroedKeptMs = 2000;
// Gives back to the system the kept blocks nothing has taken for idle_ms; called once a frame.
void zeroed_bytes_trim(uint64_t idle_ms = kZeroedKeptMs);
// The bytes kept for reuse.
size_t zeroed_bytes_kept();

} // namespace plat

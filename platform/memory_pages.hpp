// Clearing large blocks of the process's own memory (its heap and static storage; never a file or shared mapping).
#pragma once
#include <cstddef>

namespace plat {

// Sets the block to zeros. The whole pages inside a large block are not written but replaced by fresh zero pages:
// a block of tens of megabytes is cleared in a fraction of a millisecond, and what it held stops costing resident
// memory until it is written again.
void clear_memory(void* block, size_t size);

} // namespace plat

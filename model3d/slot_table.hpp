// The engine's fixed tables: one zeroed heap block of slots, as many as a host preset or else the default.
#pragma once
#include <cstdint>

#include "shell/common/memory.hpp"

// Null when the heap refuses, also for a size that one heap block cannot have.
template <class Slot> Slot* slot_table_alloc(uint32_t preset, uint32_t fallback, uint32_t* count) {
    const uint32_t n = preset ? preset : fallback;
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(Slot);
    Slot* table = bytes <= 0xFFFFFFFFu ? static_cast<Slot*>(EngineAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    *count = table ? n : 0;
    return table;
}

// Every slot let go at shutdown whatever its holders, then the block.
template <class Slot, class ReleaseOne> void slot_table_free_all(Slot*& table, uint32_t* count, ReleaseOne release) {
    if (!table) return;
    for (uint32_t i = 0; i < *count; i++) {
        table[i].refCount = 1;
        release(static_cast<int32_t>(i));
    }
    EngineFree(table);
    table = nullptr;
    *count = 0;
}

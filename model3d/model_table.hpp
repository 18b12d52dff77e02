// The table of models whose frame hierarchy the platform's hierarchy loader builds.
#pragma once
#include <cstdint>

#include "platform/gpu/device.hpp"
#include "platform/xfile/hierarchy.hpp"

struct ModelSlot {
    uint8_t used;
    uint32_t refCount;
    plat::gpu::Unknown* animController; // released with the slot
    plat::xfile::Frame* frameRoot;      // the root of the slot's hierarchy, made by CModelAlloc
    void* scratch;                      // EngineAlloc'd, freed with the slot
};

namespace ModelTable {
// Slots the table takes at start; 0 means 64. A host may preset it.
extern uint32_t modelCapacity;
extern ModelSlot* table;

bool Initialize();
// Every slot goes, whatever its holders.
void Release();
// Drops one holder; frees the slot at the last. False for -1 or a free slot.
bool ReleaseModel(int32_t index);
} // namespace ModelTable

// Where a mesh's device buffers live: in the device's own memory when it runs the effect's vertex-shader version in
// hardware, else in system memory for software vertex processing.
#pragma once
#include <cstdint>

#include "platform/gpu/gpu_types.hpp"

struct BufferPlace {
    bool software;        // the device cannot run the version: software processing
    plat::gpu::Pool pool; // default or system memory
    uint32_t usage;       // write-only, with dynamic use or software processing
};

BufferPlace buffer_place(uint16_t vsMajor, uint16_t vsMinor);

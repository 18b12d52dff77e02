// Collision records kept in four parallel arrays of vectors.
#include "model3d/collision_buffer.hpp"

#include <cstring>

#include "shell/common/memory.hpp"

// Allocates four arrays of n three-float vectors, where record i occupies floats 3i to 3i + 2 of
// each. Add appends at count and Get reads below it, so both stay inside the arrays as long as
// count does not pass capacity.
CCollisionBuffer::CCollisionBuffer(uint32_t n) : capacity(n), count(0) {
    // Worked out in 64 bits: 400,000,000 records need 4,800,000,000 bytes, which would wrap to
    // 505,032,704 in 32 bits and pass for a valid size.
    const uint64_t bytes = static_cast<uint64_t>(n) * 3 * sizeof(float);
    float** arrays[] = {&vectors0, &vectors1, &vectors2, &vectors3};
    for (float** a : arrays)
        *a = bytes <= 0xFFFFFFFFu ? static_cast<float*>(EngineAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    // A buffer whose arrays could not all be had takes no records, rather than writing through a null array.
    for (float** a : arrays)
        if (!*a) capacity = 0;
}

CCollisionBuffer::~CCollisionBuffer() {
    EngineFree(vectors0);
    EngineFree(vectors1);
    EngineFree(vectors2);
    EngineFree(vectors3);
}

bool CCollisionBuffer::Add(const float* v0, const float* v1, const float* v2, const float* v3) {
    if (count >= capacity) return false;
    std::memcpy(vectors0 + 3 * count, v0, 3 * sizeof(float));
    std::memcpy(vectors1 + 3 * count, v1, 3 * sizeof(float));
    std::memcpy(vectors2 + 3 * count, v2, 3 * sizeof(float));
    std::memcpy(vectors3 + 3 * count, v3, 3 * sizeof(float));
    count++;
    return true;
}

bool CCollisionBuffer::Get(uint32_t index, float* v0, float* v1, float* v2, float* v3) {
    if (index >= count) return false;
    if (v0) std::memcpy(v0, vectors0 + 3 * index, 3 * sizeof(float));
    if (v1) std::memcpy(v1, vectors1 + 3 * index, 3 * sizeof(float));
    if (v2) std::memcpy(v2, vectors2 + 3 * index, 3 * sizeof(float));
    if (v3) std::memcpy(v3, vectors3 + 3 * index, 3 * sizeof(float));
    return true;
}

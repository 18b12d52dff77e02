// A fixed-capacity store of collision records, each four 3-float vectors whose meaning is the caller's.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"

class CCollisionBuffer : public CBaseObject {
public:
    explicit CCollisionBuffer(uint32_t capacity);
    ~CCollisionBuffer() override;

    virtual void Reset() { count = 0; }
    // False when full: nothing is overwritten.
    virtual bool Add(const float* v0, const float* v1, const float* v2, const float* v3);
    // Outputs may be null; false past the stored records.
    virtual bool Get(uint32_t index, float* v0, float* v1, float* v2, float* v3);
    virtual uint32_t GetCount() { return count; }

    uint32_t capacity;
    uint32_t count;
    float* vectors0;
    float* vectors1;
    float* vectors2;
    float* vectors3;
};

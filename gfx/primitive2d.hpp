// The 2D primitive batch: pre-transformed triangles collected into one dynamic vertex buffer and drawn in one
// call; optionally clipped against a rectangle, pushed through a pseudo-perspective and a zoom, and sorted back to
// front by depth into 8,191 buckets.
#pragma once
#include <cstdint>

#include "gfx/primitive2d_base.hpp"

constexpr int kSortBuckets = 8191;

class CPrimitive2D : public CPrimitive2DBase {
public:
    explicit CPrimitive2D(CBaseMgr* manager) : CPrimitive2DBase(manager) {}
    ~CPrimitive2D() override;

    // Vertex type 0-4: position, rhw and colour with 0-4 texture-coordinate pairs.
    virtual bool Create(uint32_t capacity, uint32_t type, bool sort);
    virtual bool Resize(uint32_t capacity);
    // False when a triangle found no room (the triangles before it stay stored).
    bool Push(const ScreenVertex* vertices, uint32_t triangles) override;
    void Clear() override;
    void Flush() override;
    void Render() override;

    // The work of Push, open for the batches built on this one: the screen transform of one triangle, and the
    // clipped triangles (as a vertex list, three a triangle) it becomes; the count of vertices written.
    virtual void Transform(const ScreenVertex in[3], ScreenVertex out[3]);
    virtual uint32_t Clip(const ScreenVertex in[3], ScreenVertex* out);

protected:
    void FreeStore() override;

private:
    struct SortNode {
        ScreenVertex v[3];
        SortNode* next;
    };
    bool make_store();
    // Engine blocks, taken and given back under the heap lock.
    SortNode* nodes_ = nullptr;    // sorted: one node a triangle
    SortNode** buckets_ = nullptr; // sorted: the bucket heads
};

class CPrimitive2DMgr : public CPrimitive2DBaseMgr {
public:
    explicit CPrimitive2DMgr(EngineDevice* device) : CPrimitive2DBaseMgr(device) {}
    // A new batch with one reference, or null; called under the 2D primitive lock.
    virtual CPrimitive2D* Create(uint32_t capacity, uint32_t type, bool sort);
};

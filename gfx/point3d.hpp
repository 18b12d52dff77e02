// World-space points: untransformed vertices (position and colour) drawn as one list of one-pixel points under the
// world matrix of the batch's own style.
#pragma once
#include <cstdint>

#include "gfx/primitive3d_base.hpp"

class CPoint3D : public CPrimitive3DBase, public CStyle {
public:
    explicit CPoint3D(CBaseMgr* manager) : CPrimitive3DBase(manager) {}
    ~CPoint3D() override;

    // False when a point did not fit (earlier ones stay); a batch of capacity n holds n - 1 points.
    bool Push(const Vertex3D* records, uint32_t points) override;
    void Clear() override;
    void Flush() override;
    void Render() override;
    virtual bool Create(uint32_t capacity);
};

class CPoint3DMgr : public CPrimitive3DBaseMgr {
public:
    explicit CPoint3DMgr(EngineDevice* device) : CPrimitive3DBaseMgr(device) {}
    // A new batch with one reference, or null.
    virtual CPoint3D* Create(uint32_t capacity);
};

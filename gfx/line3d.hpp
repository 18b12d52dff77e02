// World-space lines: pairs of untransformed vertices (position and colour) drawn as one line list under the world
// matrix of the batch's own style.
#pragma once
#include <cstdint>

#include "gfx/primitive3d_base.hpp"

class CLine3D : public CPrimitive3DBase, public CStyle {
public:
    explicit CLine3D(CBaseMgr* manager) : CPrimitive3DBase(manager) {}
    ~CLine3D() override;

    // lines: pairs of records. False when one did not fit (earlier ones stay); a batch takes a line only while its
    // vertex total stays below the capacity.
    bool Push(const Vertex3D* records, uint32_t lines) override;
    // The used counts back to 0; the pushed count stays.
    void Clear() override;
    void Flush() override;
    void Render() override;
    virtual bool Create(uint32_t capacity);
};

class CLine3DMgr : public CPrimitive3DBaseMgr {
public:
    explicit CLine3DMgr(EngineDevice* device) : CPrimitive3DBaseMgr(device) {}
    // A new batch with one reference, or null.
    virtual CLine3D* Create(uint32_t capacity);
};

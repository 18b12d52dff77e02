// The 3D primitive batch: untransformed, coloured and optionally textured triangles drawn as one triangle list
// under the world matrix of the batch's own style. A frame's use: Clear, Push as often as needed, Flush, Render
// (with the camera's view and projection, the states and the textures set beforehand).
#pragma once
#include <cstdint>

#include "gfx/primitive3d_base.hpp"

class CPrimitive3D : public CPrimitive3DBase, public CStyle {
public:
    explicit CPrimitive3D(CBaseMgr* manager) : CPrimitive3DBase(manager) {}
    ~CPrimitive3D() override;

    // triangles: three records each. False when one did not fit: it and the rest of the call are dropped.
    bool Push(const Vertex3D* records, uint32_t triangles) override;
    void Clear() override;
    void Flush() override;
    void Render() override;
    // type: 0-4 texture-coordinate pairs.
    virtual bool Create(uint32_t capacity, uint32_t type);
};

class CPrimitive3DMgr : public CPrimitive3DBaseMgr {
public:
    explicit CPrimitive3DMgr(EngineDevice* device) : CPrimitive3DBaseMgr(device) {}
    // A new batch with one reference, or null.
    virtual CPrimitive3D* Create(uint32_t capacity, uint32_t type);
};

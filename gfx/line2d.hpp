// Screen-space lines: pairs of pre-transformed vertices, rounded to whole pixels, clipped against the batch's
// rectangle and drawn as one line list.
#pragma once
#include <cstdint>

#include "gfx/primitive2d_base.hpp"

class CLine2D : public CPrimitive2DBase {
public:
    explicit CLine2D(CBaseMgr* manager) : CPrimitive2DBase(manager) {}
    ~CLine2D() override;

    // lines: pairs of vertices. False when one did not fit (earlier ones stay); a batch takes a line only while
    // its vertex total stays below the capacity.
    bool Push(const ScreenVertex* vertices, uint32_t lines) override;
    void Clear() override { ClearStore(); }
    void Flush() override { FlushStore(); }
    void Render() override;

    // The line as it is left after the clip rectangle (0 or 2 vertices written).
    virtual uint32_t Clip(const ScreenVertex in[2], ScreenVertex out[2]);
    virtual void Transform(const ScreenVertex in[2], ScreenVertex out[2]);
    virtual bool Create(uint32_t capacity);
};

class CLine2DMgr : public CPrimitive2DBaseMgr {
public:
    explicit CLine2DMgr(EngineDevice* device) : CPrimitive2DBaseMgr(device) {}
    // A new batch with one reference, or null.
    virtual CLine2D* Create(uint32_t capacity);
};

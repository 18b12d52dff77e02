// Screen-space points: pre-transformed vertices rounded to whole pixels, dropped outside the batch's rectangle
// (its edges count as inside) and drawn as one point list of one-pixel points.
#pragma once
#include <cstdint>

#include "gfx/primitive2d_base.hpp"

class CPoint2D : public CPrimitive2DBase {
public:
    explicit CPoint2D(CBaseMgr* manager) : CPrimitive2DBase(manager) {}
    ~CPoint2D() override;

    // False when a point did not fit (earlier ones stay); a batch of capacity n holds n - 1 points.
    bool Push(const ScreenVertex* vertices, uint32_t points) override;
    void Clear() override { ClearStore(); }
    void Flush() override { FlushStore(); }
    void Render() override;

    virtual void Transform(const ScreenVertex* in, ScreenVertex* out);
    virtual bool Create(uint32_t capacity);
};

class CPoint2DMgr : public CPrimitive2DBaseMgr {
public:
    explicit CPoint2DMgr(EngineDevice* device) : CPrimitive2DBaseMgr(device) {}
    // A new batch with one reference, or null.
    virtual CPoint2D* Create(uint32_t capacity);
};

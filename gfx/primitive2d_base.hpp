// What every 2D batch shares: the clip rectangle, the pseudo-perspective and the zoom, set batch-wide through
// the batch's manager.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"

class CPrimitive2DBase : public CDeviceObject {
public:
    explicit CPrimitive2DBase(CBaseMgr* manager) : CDeviceObject(manager) {}

    // Null switches clipping off; otherwise on, with the values as floats.
    virtual void SetClipRect(const int32_t* ltrb);
    virtual void SetPerspective(bool on, float center_x, float center_y, float depth);
    virtual void SetZoom(bool on, float center_x, float center_y, float factor);

    uint8_t perspectiveOn = 0, zoomOn = 0, clipOn = 0;
    float perspectiveX = 0, perspectiveY = 0, perspectiveDepth = 0;
    float zoomX = 0, zoomY = 0, zoomFactor = 1.0f;
    float clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

// The manager of a 2D batch family: each setter reaches every batch of its list in order.
class CPrimitive2DBaseMgr : public CDeviceObjectMgr {
public:
    explicit CPrimitive2DBaseMgr(EngineDevice* device) : CDeviceObjectMgr(device) {}
    virtual void SetClipRect(const int32_t* ltrb);
    virtual void SetZoom(bool on, float center_x, float center_y, float factor);
    virtual void SetPerspective(bool on, float center_x, float center_y, float depth);
};

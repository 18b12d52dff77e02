#include "gfx/primitive2d_base.hpp"

void CPrimitive2DBase::SetClipRect(const int32_t* ltrb) {
    clipOn = ltrb != nullptr;
    if (!ltrb) return;
    clipLeft = static_cast<float>(ltrb[0]);
    clipTop = static_cast<float>(ltrb[1]);
    clipRight = static_cast<float>(ltrb[2]);
    clipBottom = static_cast<float>(ltrb[3]);
}

void CPrimitive2DBase::SetPerspective(bool on, float center_x, float center_y, float depth) {
    perspectiveOn = on;
    perspectiveX = center_x;
    perspectiveY = center_y;
    perspectiveDepth = depth;
}

void CPrimitive2DBase::SetZoom(bool on, float center_x, float center_y, float factor) {
    zoomOn = on;
    zoomX = center_x;
    zoomY = center_y;
    zoomFactor = factor;
}

void CPrimitive2DBaseMgr::SetClipRect(const int32_t* ltrb) {
    for (CBaseObject* o = head; o; o = o->listNext) static_cast<CPrimitive2DBase*>(o)->SetClipRect(ltrb);
}

void CPrimitive2DBaseMgr::SetZoom(bool on, float center_x, float center_y, float factor) {
    for (CBaseObject* o = head; o; o = o->listNext)
        static_cast<CPrimitive2DBase*>(o)->SetZoom(on, center_x, center_y, factor);
}

void CPrimitive2DBaseMgr::SetPerspective(bool on, float center_x, float center_y, float depth) {
    for (CBaseObject* o = head; o; o = o->listNext)
        static_cast<CPrimitive2DBase*>(o)->SetPerspective(on, center_x, center_y, depth);
}

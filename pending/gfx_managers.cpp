// Empty managers for the batch and text-sprite families until their classes are built: each is a real manager
// on the device with an empty list, and its factory and deletion leave a trace.
#include "gfx/engine_managers.hpp"
#include "pending/call_record.hpp"

// Keeps one global pointer for each manager family, with a Create and a Delete function to fill
// and empty it. Every Create goes through make, which asks stand_in_answer before building
// anything; every Delete goes through drop, which traces, deletes and clears. A pointer is
// therefore null until its Create has succeeded, and null again after its Delete.
CPrimitive2DBaseMgr* point2D_mgr = nullptr;
CDeviceObjectMgr* point3D_mgr = nullptr;
CPrimitive2DBaseMgr* line2D_mgr = nullptr;
CDeviceObjectMgr* line3D_mgr = nullptr;
CDeviceObjectMgr* primitive3D_mgr = nullptr;
CPrimitive2DBaseMgr* sprite2D_mgr = nullptr;
CDeviceObjectMgr* sprite3D_mgr = nullptr;
CBaseMgr* fontSprite2D_mgr = nullptr;
CBaseMgr* fontSprite3D_mgr = nullptr;

namespace {

// A refusal leaves the slot as it was, so the caller must check the result before using the
// pointer. Call it with an empty slot: the assignment replaces the pointer and deletes nothing.
template <typename M> bool make(M*& slot, const char* name) {
    if (!stand_in_answer(name)) return false;
    slot = new M(engine_device());
    return true;
}

template <typename M, typename S> void drop(S*& slot, const char* name) {
    // An empty slot returns before the trace, so a Delete without a successful Create records
    // nothing.
    if (!slot) return;
    stand_in_answer(name);
    delete slot;
    // The null makes a repeated Delete stop at the check above.
    slot = nullptr;
}

} // namespace

bool CreatePoint2DMgr() {
    return make(point2D_mgr, "CreatePoint2DMgr");
}
void DeletePoint2DMgr() {
    drop<CPrimitive2DBaseMgr>(point2D_mgr, "DeletePoint2DMgr");
}
bool CreatePoint3DMgr() {
    return make(point3D_mgr, "CreatePoint3DMgr");
}
void DeletePoint3DMgr() {
    drop<CDeviceObjectMgr>(point3D_mgr, "DeletePoint3DMgr");
}
bool CreateLine2DMgr() {
    return make(line2D_mgr, "CreateLine2DMgr");
}
void DeleteLine2DMgr() {
    drop<CPrimitive2DBaseMgr>(line2D_mgr, "DeleteLine2DMgr");
}
bool CreateLine3DMgr() {
    return make(line3D_mgr, "CreateLine3DMgr");
}
void DeleteLine3DMgr() {
    drop<CDeviceObjectMgr>(line3D_mgr, "DeleteLine3DMgr");
}
bool CreatePrimitive3DMgr() {
    return make(primitive3D_mgr, "CreatePrimitive3DMgr");
}
void DeletePrimitive3DMgr() {
    drop<CDeviceObjectMgr>(primitive3D_mgr, "DeletePrimitive3DMgr");
}
bool CreateSprite2DMgr() {
    return make(sprite2D_mgr, "CreateSprite2DMgr");
}
void DeleteSprite2DMgr() {
    drop<CPrimitive2DBaseMgr>(sprite2D_mgr, "DeleteSprite2DMgr");
}
bool CreateSprite3DMgr() {
    return make(sprite3D_mgr, "CreateSprite3DMgr");
}
void DeleteSprite3DMgr() {
    drop<CDeviceObjectMgr>(sprite3D_mgr, "DeleteSprite3DMgr");
}
bool CreateFontSprite2DMgr() {
    return make(fontSprite2D_mgr, "CreateFontSprite2DMgr");
}
void DeleteFontSprite2DMgr() {
    drop<CBaseMgr>(fontSprite2D_mgr, "DeleteFontSprite2DMgr");
}
bool CreateFontSprite3DMgr() {
    return make(fontSprite3D_mgr, "CreateFontSprite3DMgr");
}
void DeleteFontSprite3DMgr() {
    drop<CBaseMgr>(fontSprite3D_mgr, "DeleteFontSprite3DMgr");
}

// The engine's object model: counted, named objects with list and tree links, the intrusive list, the managers that
// alone make one family's objects, and the device objects that hear of device loss and reset through them.
#pragma once
#include <cstdint>

#include "gfx/engine_device.hpp"
#include "platform/gpu/gpu_types.hpp"

class CTexture;

constexpr int kObjectNameSize = 260; // 259 characters and the terminator

class CBaseObject {
public:
    CBaseObject();
    virtual ~CBaseObject();
    // Kept for the slot layout; every class answers false.
    virtual bool Reserved1(void* a, void* b, void* c);
    virtual bool Reserved2(void* a, void* b, void* c);

    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    int32_t AddRef();
    // Drops one reference; the object is destroyed when none is left. Answers the count left.
    int32_t Release();
    // The parent takes over the caller's reference to the child.
    void AddChild(CBaseObject* child);
    // A name longer than 259 characters is refused: the object keeps its old name and cannot be found by it.
    void SetName(const char* text);

    CBaseObject* listPrev;
    CBaseObject* listNext;
    CBaseObject* parent;
    CBaseObject* firstChild;
    CBaseObject* nextSibling;
    int32_t refCount;
    int32_t childCount;
    char name[kObjectNameSize];
};

// Does not own its members: destroying the list leaves them alone.
class CBaseList : public CBaseObject {
public:
    CBaseList();
    ~CBaseList() override;

    void InsertTail(CBaseObject* object);
    // The object must be in this list; its own link fields are left as they were.
    void Remove(CBaseObject* object);

    CBaseObject* head;
    CBaseObject* tail;
    int32_t count;
};

class CBaseMgr : public CBaseList {
public:
    explicit CBaseMgr(EngineDevice* device);
    // Managers are deleted directly at shutdown: every listed object is released once, then the device.
    ~CBaseMgr() override;

    virtual bool GetDevice(EngineDevice** out);
    virtual EngineDevice* GetDevicePointer();
    virtual void* GetFocusWindow();
    virtual void OnLostDevice();
    virtual void OnResetDevice();

    // The first listed object named key (ASCII case ignored), with its count raised; null when none.
    CBaseObject* FindByName(const char* key);

    EngineDevice* device;
};

class CDeviceObjectMgr : public CBaseMgr {
public:
    explicit CDeviceObjectMgr(EngineDevice* device) : CBaseMgr(device) {}
    // Passed to every listed object in list order.
    void OnLostDevice() override;
    void OnResetDevice() override;
};

class CDeviceObject : public CBaseObject {
public:
    // Joins the manager's list at its tail and holds a reference to the manager (none without one).
    explicit CDeviceObject(CBaseMgr* manager);
    ~CDeviceObject() override;

    // Release what lives in the device's default pool; make it again after the reset.
    virtual void OnLostDevice() = 0;
    virtual void OnResetDevice() = 0;
    // Binds the texture to a device stage (stages 0-3 also in the device layer's bind cache); null unbinds it.
    // Const: batches name their own stage store SetTexture too.
    virtual plat::gpu::Result SetTexture(uint32_t stage, CTexture* texture) const;
    // The device layer's text of a result, copied into a buffer of this class's own.
    virtual const char* GetErrorText(plat::gpu::Result result) const;
    virtual EngineDevice* GetDevicePointer();
    virtual void* GetFocusWindow();

    CBaseMgr* manager; // null once its manager was deleted while this object was still held elsewhere
};

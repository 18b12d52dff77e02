// Reference counts, names, the intrusive list and the managers' life cycle of the engine objects.
#include "gfx/object_model.hpp"

#include "gfx/ascii_case.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

// --- CBaseObject ---------------------------------------------------------------------------------------------------

CBaseObject::CBaseObject()
    : listPrev(nullptr), listNext(nullptr), parent(nullptr), firstChild(nullptr), nextSibling(nullptr), refCount(1),
      childCount(0), name{} {}

// Takes the object out of its parent's child chain first, then gives up the reference held on each
// child.
CBaseObject::~CBaseObject() {
    if (parent) {
        parent->childCount--;
        if (parent->firstChild == this) {
            parent->firstChild = nextSibling;
        } else {
            // Siblings are linked forwards only, so the predecessor has to be found by walking the
            // chain.
            for (CBaseObject* c = parent->firstChild; c; c = c->nextSibling) {
                if (c->nextSibling == this) {
                    c->nextSibling = nextSibling;
                    break;
                }
            }
        }
    }
    CBaseObject* child = firstChild;
    while (child) {
        // Read before the child can be deleted.
        CBaseObject* next = child->nextSibling;
        // Must come before the delete: with a parent still set, the child's destructor would edit
        // the chain and count of this object while it is being walked.
        child->parent = nullptr;
        // A child whose count was 1 dies here; one with other holders lives on without a parent.
        if (--child->refCount == 0) delete child;
        child = next;
    }
}

bool CBaseObject::Reserved1(void*, void*, void*) {
    return false;
}
bool CBaseObject::Reserved2(void*, void*, void*) {
    return false;
}

int32_t CBaseObject::AddRef() {
    return ++refCount;
}

// The count is kept in a local because the members are gone after the delete. A new object starts
// at 1, so one Release without any AddRef destroys it.
int32_t CBaseObject::Release() {
    int32_t left = --refCount;
    if (left == 0) delete this;
    return left;
}

// Appends at the end, so children keep the order they were added in. No reference is added: the
// parent takes over the caller's, and its destructor gives it up. The child must not already
// belong to a parent, whose chain would still lead to it.
void CBaseObject::AddChild(CBaseObject* child) {
    childCount++;
    if (!firstChild) {
        firstChild = child;
    } else {
        CBaseObject* last = firstChild;
        while (last->nextSibling) last = last->nextSibling;
        last->nextSibling = child;
    }
    child->parent = this;
}

void CBaseObject::SetName(const char* text) {
    size_t n = std::strlen(text);
    // A name that does not fit with its terminator is ignored whole, and the previous name stays.
    if (n >= sizeof(name)) return;
    std::memcpy(name, text, n + 1);
}

// --- CBaseList -----------------------------------------------------------------------------------------------------

CBaseList::CBaseList() : head(nullptr), tail(nullptr), count(0) {}

CBaseList::~CBaseList() = default;

// The list takes no reference; it only links the object through the object's own pointers, so an
// object can be in one list at a time.
void CBaseList::InsertTail(CBaseObject* object) {
    if (tail) {
        object->listPrev = tail;
        object->listNext = nullptr;
        tail->listNext = object;
        tail = object;
    } else {
        head = tail = object;
        object->listPrev = object->listNext = nullptr;
    }
    count++;
}

void CBaseList::Remove(CBaseObject* object) {
    CBaseObject* prev = object->listPrev;
    CBaseObject* next = object->listNext;
    // No neighbours is read as being the only entry. The object must therefore be in this list: an
    // unlinked one would empty it.
    if (!prev && !next) {
        head = tail = nullptr;
    } else if (!prev) {
        head = next;
        next->listPrev = nullptr;
    } else if (!next) {
        tail = tail->listPrev;
        tail->listNext = nullptr;
    } else {
        next->listPrev = prev;
        prev->listNext = next;
    }
    count--;
}

// --- CBaseMgr ------------------------------------------------------------------------------------------------------

CBaseMgr::CBaseMgr(EngineDevice* dev) : device(dev) {
    if (device) device->AddRef();
}

CBaseMgr::~CBaseMgr() {
    // Each listed object is released once. An object's destruction may take others of the list with it (its
    // children), so the walk starts again from the head each time and skips the objects that survived.
    std::vector<CBaseObject*> survivors;
    for (;;) {
        CBaseObject* o = head;
        while (o && std::find(survivors.begin(), survivors.end(), o) != survivors.end()) o = o->listNext;
        if (!o) break;
        // A device object destroyed here unlinks itself through Remove, so head is already up to
        // date for the next pass. One with references left stays linked and is skipped from then
        // on.
        if (o->Release() > 0) survivors.push_back(o);
    }
    // Objects still held elsewhere would otherwise point at a deleted manager; they are cut loose.
    for (CBaseObject* o : survivors) {
        // Without a manager, the object's later destruction skips Remove and Release, and its
        // device getters return null.
        if (auto* d = dynamic_cast<CDeviceObject*>(o)) d->manager = nullptr;
        o->listPrev = o->listNext = nullptr;
    }
    head = tail = nullptr;
    count = 0;
    if (device) {
        device->Release();
        device = nullptr;
    }
}

bool CBaseMgr::GetDevice(EngineDevice** out) {
    if (!device) return false;
    // This reference belongs to the caller, who must release it; GetDevicePointer adds none.
    device->AddRef();
    *out = device;
    return true;
}

EngineDevice* CBaseMgr::GetDevicePointer() {
    return device;
}

void* CBaseMgr::GetFocusWindow() {
    return device ? device->GetFocusWindow() : nullptr;
}

void CBaseMgr::OnLostDevice() {}
void CBaseMgr::OnResetDevice() {}

// Compares without regard to case and returns the earliest inserted match when names repeat. The
// object found carries an extra reference that the caller must release.
CBaseObject* CBaseMgr::FindByName(const char* key) {
    if (std::strlen(key) >= static_cast<size_t>(kObjectNameSize)) return nullptr;
    for (CBaseObject* o = head; o; o = o->listNext) {
        if (ascii_equals_nocase(o->name, key)) {
            o->AddRef();
            return o;
        }
    }
    return nullptr;
}

// --- CDeviceObjectMgr ----------------------------------------------------------------------------------------------

void CDeviceObjectMgr::OnLostDevice() {
    // The cast is unchecked, so the list may hold only CDeviceObject instances. The next link is
    // read after the call, so an object must not destroy or unlink itself in its handler.
    for (CBaseObject* o = head; o; o = o->listNext) static_cast<CDeviceObject*>(o)->OnLostDevice();
}

void CDeviceObjectMgr::OnResetDevice() {
    for (CBaseObject* o = head; o; o = o->listNext) static_cast<CDeviceObject*>(o)->OnResetDevice();
}

// --- CDeviceObject -------------------------------------------------------------------------------------------------

CDeviceObject::CDeviceObject(CBaseMgr* mgr) : manager(mgr) {
    // An object made without a manager joins no list, and its destructor then has nothing to undo.
    if (!manager) return;
    manager->AddRef();
    manager->InsertTail(this);
}

CDeviceObject::~CDeviceObject() {
    if (manager) {
        // Remove has to come before Release, since this may be the last reference and Release
        // would then delete the manager together with its list.
        manager->Remove(this);
        manager->Release();
    }
}

EngineDevice* CDeviceObject::GetDevicePointer() {
    return manager ? manager->GetDevicePointer() : nullptr;
}

void* CDeviceObject::GetFocusWindow() {
    return manager ? manager->GetFocusWindow() : nullptr;
}

// How the batch and text-sprite managers make an object: a new object on the manager, its own creation between the
// manager's log lines, and null (the object dropped again) when that creation fails.
#pragma once
#include <new>

#include "gfx/object_model.hpp"
#include "shell/common/log.hpp"

template <typename T, typename Create> T* create_logged(CBaseMgr* manager, const char* name, Create create) {
    T* object = new (std::nothrow) T(manager);
    if (!object) return nullptr;
    LogBlue("%s", name);
    const bool ok = create(object);
    if (ok)
        LogGreen("Success!");
    else
        LogRed("Failed!");
    LogBreak();
    if (ok) return object;
    object->Release();
    return nullptr;
}

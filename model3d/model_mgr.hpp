// The model manager singleton: a device-object manager whose objects are the loaded models.
#pragma once
#include "gfx/object_model.hpp"

class CModelMgr : public CDeviceObjectMgr {
public:
    explicit CModelMgr(EngineDevice* device) : CDeviceObjectMgr(device) {}
};

extern CModelMgr* model_mgr;
// False when the manager cannot be made.
bool CreateModelMgr();
void DeleteModelMgr();
// Test seam: while on, the manager cannot be made (as when its memory is refused).
void model_mgr_refuse(bool on);

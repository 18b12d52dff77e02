// The model manager singleton: the only maker of models, from a model file or from its bytes in memory. It lists
// every model it made and passes device loss and reset on to them.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"

class CModel;

class CModelMgr : public CDeviceObjectMgr {
public:
    explicit CModelMgr(EngineDevice* device) : CDeviceObjectMgr(device) {}

    // A model with one reference for the caller, or null (the debug log says why). vsMajor and vsMinor: the vertex
    // shader version its meshes are built for; formatClass and colorKey go to every texture load. Texture names are
    // looked for in the game folder.
    virtual CModel* CreateFromMemory(const void* data, uint32_t size, uint16_t vsMajor, uint16_t vsMinor,
                                     uint32_t formatClass, uint32_t colorKey);
    // The same from a file of the game folder; its textures are looked for in the file's folder first.
    virtual CModel* CreateFromFile(const char* fileName, uint16_t vsMajor, uint16_t vsMinor, uint32_t formatClass,
                                   uint32_t colorKey);
};

extern CModelMgr* model_mgr;
// False when the manager cannot be made.
bool CreateModelMgr();
void DeleteModelMgr();
// Test seam: while on, the manager cannot be made (as when its memory is refused).
void model_mgr_refuse(bool on);

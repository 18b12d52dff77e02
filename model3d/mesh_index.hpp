// A mesh's 16-bit triangle-list indices: kept in memory for the mesh's life and copied into a device index buffer
// (again after every device reset). The owning mesh tells it of loss and reset.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "platform/gpu/device.hpp"

class CMeshIndex : public CBaseObject {
public:
    // count cleared indices; no device object yet.
    explicit CMeshIndex(uint32_t count);
    ~CMeshIndex() override;

    virtual void OnLostDevice();
    virtual void OnResetDevice();
    // The device index buffer made from the indices; false (logged) when it cannot be.
    virtual bool Create(uint16_t vsMajor, uint16_t vsMinor);
    virtual uint16_t* GetIndices() { return indices; }
    virtual uint32_t GetCount() { return indexCount; }
    // The device's indices.
    virtual void Bind();

    uint32_t indexCount;
    uint16_t* indices; // EngineAlloc'd
    plat::gpu::IndexBuffer* buffer = nullptr;
    uint16_t vsMajor = 0, vsMinor = 0;
};

// A mesh's vertices: the common records kept in memory for the mesh's life, and the device buffer packed from them
// for the mesh's vertex kind, with its declaration (made again after every device reset). The owning mesh tells
// it of loss and reset.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "model3d/vertex_kinds.hpp"
#include "platform/gpu/device.hpp"

class CVertexBuffer : public CBaseObject {
public:
    // count cleared records; no device object yet.
    explicit CVertexBuffer(uint32_t count);
    ~CVertexBuffer() override;

    virtual void OnLostDevice();
    virtual void OnResetDevice();
    // The device buffer and declaration of the kind, made from the records; false (logged) when they cannot be.
    virtual bool Create(uint16_t vsMajor, uint16_t vsMinor, uint32_t kind);
    virtual MeshVertex* GetVertices() { return vertices; }
    virtual uint32_t GetCount() { return vertexCount; }
    // Declaration and stream 0 of the device.
    virtual void Bind();

    uint32_t vertexCount;
    MeshVertex* vertices; // EngineAlloc'd
    plat::gpu::VertexBuffer* buffer = nullptr;
    plat::gpu::VertexDeclaration* declaration = nullptr;
    uint32_t vertexKind = 0;
    uint16_t vsMajor = 0, vsMinor = 0;
};

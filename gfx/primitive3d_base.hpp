// What every 3D batch shares: untransformed vertices (position, colour, 0-4 texture-coordinate pairs) kept in
// memory and copied into a dynamic vertex buffer, which a device loss takes away and the reset brings back filled.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "gfx/style.hpp"
#include "platform/gpu/device.hpp"

// The input record of the 3D batches (48 bytes); a batch keeps the first bytes of each, as its type needs.
struct Vertex3D {
    float x, y, z;
    uint32_t color;
    float uv[4][2];
};
static_assert(sizeof(Vertex3D) == 48);

class CPrimitive3DBase : public CDeviceObject {
public:
    explicit CPrimitive3DBase(CBaseMgr* manager) : CDeviceObject(manager) {}
    ~CPrimitive3DBase() override;

    // Loss drops the vertex buffer; the reset makes it again and flushes the kept vertices into it.
    void OnLostDevice() override;
    void OnResetDevice() override;

    // records: 48 bytes apart; count: triangles, lines or points by the batch.
    virtual bool Push(const Vertex3D* records, uint32_t count) = 0;
    virtual void Clear() = 0;
    virtual void Flush() = 0;
    virtual void Render() = 0;
    // Vertices asked for since the last clear, including those that found no room.
    virtual uint32_t GetVertexCount() { return requestedVertices; }

    plat::gpu::VertexBuffer* vertexBuffer = nullptr; // null while the device is lost
    uint8_t* vertices = nullptr;                     // bufferBytes, the kept copy
    int32_t vertexType = 0;                          // 0-4 texture-coordinate pairs
    uint32_t fvf = 0;
    uint32_t bufferBytes = 0;
    uint32_t vertexSize = 0;
    uint32_t vertexCapacity = 0;
    uint32_t usedVertices = 0;
    uint32_t usedBytes = 0;
    uint32_t requestedVertices = 0;

protected:
    // The buffers of a batch of capacity vertices of the type, with the creation's log lines under the name.
    bool CreateBuffers(const char* class_name, uint32_t capacity, uint32_t type);
    // Copies the first vertexSize bytes of n records.
    void StoreRecords(const Vertex3D* records, uint32_t n);
    // The line and point batches' push: each primitive's vertices counted as asked for, the primitive refused (and
    // the rest of the call with it) when the vertex total would reach the capacity.
    bool PushEach(const Vertex3D* records, uint32_t count, uint32_t per);
    // The kept bytes into the vertex buffer (nothing when empty).
    void FlushStore();
    // Draws the vertex buffer's primitives under the world matrix; false when there was nothing to draw.
    bool DrawStore(plat::gpu::PrimitiveType type, uint32_t primitives, const CMatrix& world);
};

// The manager of a 3D batch family.
class CPrimitive3DBaseMgr : public CDeviceObjectMgr {
public:
    explicit CPrimitive3DBaseMgr(EngineDevice* device) : CDeviceObjectMgr(device) {}
};

// The vertex size and format of a vertex type (0-4).
uint32_t primitive3d_vertex_size(uint32_t type);
uint32_t primitive3d_fvf(uint32_t type);

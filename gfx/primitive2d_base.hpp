// What every 2D batch shares: the vertex buffer with its copy in memory and their restoration after a device loss,
// the counts, and the clip rectangle, the pseudo-perspective and the zoom, set batch-wide through the manager.
#pragma once
#include <cstdint>

#include "gfx/game.hpp"
#include "gfx/object_model.hpp"
#include "platform/gpu/device.hpp"

class CPrimitive2DBase : public CDeviceObject {
public:
    explicit CPrimitive2DBase(CBaseMgr* manager) : CDeviceObject(manager) {}
    ~CPrimitive2DBase() override;

    // Loss drops the vertex buffer; the reset makes it again and flushes the kept vertices into it.
    void OnLostDevice() override;
    void OnResetDevice() override;

    // vertices: 13-float vertices; count: triangles, lines or points by the batch.
    virtual bool Push(const ScreenVertex* vertices, uint32_t count) = 0;
    virtual void Clear() = 0;
    virtual void Flush() = 0;
    virtual void Render() = 0;
    // Vertices pushed since the last clear, including those that found no room.
    virtual uint32_t GetVertexCount() { return pushed; }
    // Null switches clipping off; otherwise on, with the values as floats.
    virtual void SetClipRect(const int32_t* ltrb);
    virtual void SetPerspective(bool on, float center_x, float center_y, float depth);
    virtual void SetZoom(bool on, float center_x, float center_y, float factor);

    plat::gpu::VertexBuffer* buffer = nullptr; // null while the device is lost
    uint32_t vertexType = 0, fvf = 0, byteSize = 0, vertexSize = 0, capacity = 0;
    uint32_t used = 0, written = 0, pushed = 0;
    uint8_t sorting = 0;
    uint8_t perspectiveOn = 0, zoomOn = 0, clipOn = 0;
    float perspectiveX = 0, perspectiveY = 0, perspectiveDepth = 0;
    float zoomX = 0, zoomY = 0, zoomFactor = 1.0f;
    float clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

protected:
    // The vertex buffer of byteSize bytes.
    plat::gpu::Result MakeBuffer();
    // The failure line of a buffer that could not be made; false.
    bool BufferFailed(const char* text, plat::gpu::Result r);
    // The line and point batches' creation: type 0, a buffer and a store of capacity vertices.
    bool CreatePlain(const char* class_name, uint32_t capacity);
    // The store of capacity vertices, an engine block (cleared); false when it cannot be had.
    bool MakeStore();
    virtual void FreeStore();
    // Copies the first vertexSize bytes of each vertex into the store.
    void StoreVertices(const ScreenVertex* v, uint32_t n);
    // The used and written counts back to 0; the pushed count stays.
    void ClearStore();
    // The written bytes into the vertex buffer (nothing when empty).
    void FlushStore();
    // Draws the vertex buffer's primitives; false when there was nothing to draw.
    bool DrawStore(plat::gpu::PrimitiveType type, uint32_t primitives);
    // The line and point transform: rounded to whole pixels, then perspective, zoom and the screen transform.
    ScreenVertex SnapTransform(const ScreenVertex& in) const;

    uint8_t* store_ = nullptr; // capacity x vertex size bytes
    bool has_store_ = false;
};

// The manager of a 2D batch family: each setter reaches every batch of its list in order.
class CPrimitive2DBaseMgr : public CDeviceObjectMgr {
public:
    explicit CPrimitive2DBaseMgr(EngineDevice* device) : CDeviceObjectMgr(device) {}
    virtual void SetClipRect(const int32_t* ltrb);
    virtual void SetZoom(bool on, float center_x, float center_y, float factor);
    virtual void SetPerspective(bool on, float center_x, float center_y, float depth);
};

// The edges of the clip rectangle, and the point where a->b crosses one: every float attribute moves linearly,
// each colour byte on its own (truncated).
enum ClipEdge { kClipLeft, kClipRight, kClipTop, kClipBottom };
bool clip_inside(const ScreenVertex& v, ClipEdge e, float bound);
ScreenVertex clip_cut(const ScreenVertex& a, const ScreenVertex& b, ClipEdge e, float bound);

// The vertex size and format of a vertex type (0-4).
uint32_t primitive2d_vertex_size(uint32_t type);
uint32_t primitive2d_fvf(uint32_t type);

// The shared part of the 3D batches: buffer and kept copy, their restoration, drawing under a world matrix.
#include "gfx/primitive3d_base.hpp"

#include <cstring>

#include "gfx/game3d.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

// Twelve bytes of position and four of colour, then eight for each texture-coordinate pair: type 1
// gives 24 and type 4 gives 48, the whole of a Vertex3D.
uint32_t primitive3d_vertex_size(uint32_t type) {
    return 16 + 8 * type;
}

uint32_t primitive3d_fvf(uint32_t type) {
    return gpu::FVF_XYZ | gpu::FVF_DIFFUSE | gpu::fvf_tex(type);
}

CPrimitive3DBase::~CPrimitive3DBase() {
    if (vertexBuffer) vertexBuffer->Release();
    vertexBuffer = nullptr;
    if (vertices) EngineFree(vertices);
    vertices = nullptr;
}

// A default-pool buffer has to be gone before the device can be reset. The kept copy and
// bufferBytes stay, since OnResetDevice rebuilds from them.
void CPrimitive3DBase::OnLostDevice() {
    if (vertexBuffer) vertexBuffer->Release();
    vertexBuffer = nullptr;
}

void CPrimitive3DBase::OnResetDevice() {
    // Zero means that no creation has succeeded since the last attempt, so there is nothing to
    // bring back.
    if (bufferBytes == 0) return;
    const gpu::Result r = Game3D::device->CreateVertexBuffer(bufferBytes, gpu::USAGE_DYNAMIC | gpu::USAGE_WRITEONLY,
                                                             fvf, gpu::POOL_DEFAULT, &vertexBuffer);
    if (gpu::failed(r)) {
        LogRed("頂点バッファのリストアに失敗 [ %s ]", GetErrorText(r));
        LogBreak();
        return;
    }
    Flush();
}

bool CPrimitive3DBase::CreateBuffers(const char* class_name, uint32_t capacity, uint32_t type) {
    // The type is tested first because the division relies on it. The limit is 64 MiB, which is
    // 4194304 vertices of type 0 or 1398101 of type 4, so size * capacity cannot overflow.
    if (type > 4 || capacity == 0 || capacity > (64u << 20) / primitive3d_vertex_size(type)) return false;
    const uint32_t size = primitive3d_vertex_size(type), bytes = size * capacity;
    OnLostDevice(); // a batch made again lets go of what it had
    if (vertices) EngineFree(vertices);
    vertices = nullptr;
    // Stays zero until both allocations have succeeded, so that a reset after a failed creation
    // makes no buffer.
    bufferBytes = 0;
    LogBlue("%s", class_name);
    LogPrintf("描画用頂点バッファ生成 : ");
    const gpu::Result r = Game3D::device->CreateVertexBuffer(bytes, gpu::USAGE_DYNAMIC | gpu::USAGE_WRITEONLY,
                                                             primitive3d_fvf(type), gpu::POOL_DEFAULT, &vertexBuffer);
    if (gpu::failed(r)) {
        LogRed("頂点バッファの生成に失敗 [ %s ]", GetErrorText(r));
        LogBreak();
        return false;
    }
    LogPrintf("頂点保存用バッファ生成 { ");
    LogBreak();
    LogPrintf("　　");
    vertices = static_cast<uint8_t*>(EngineAlloc(bytes));
    LogPrintf(" } ");
    if (!vertices) {
        LogRed("頂点用メモリの確保に失敗");
        LogBreak();
        return false;
    }
    vertexType = static_cast<int32_t>(type);
    fvf = primitive3d_fvf(type);
    vertexSize = size;
    bufferBytes = bytes;
    vertexCapacity = capacity;
    usedVertices = usedBytes = 0;
    LogPrintf(" VERTEX COUNT [ %4d ] : VERTEX SIZE [ %3dBYTE ] : ", static_cast<int>(capacity), static_cast<int>(size));
    LogGreen("Success!");
    LogBreak();
    return true;
}

void CPrimitive3DBase::StoreRecords(const Vertex3D* records, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        // The source records lie 48 bytes apart but are stored packed: with type 1 the second
        // vertex starts at byte 24. Room is the caller's business; nothing is tested here.
        std::memcpy(vertices + usedBytes, &records[i], vertexSize);
        usedBytes += vertexSize;
    }
    usedVertices += n;
}

bool CPrimitive3DBase::PushEach(const Vertex3D* records, uint32_t count, uint32_t per) {
    if (!vertices) return false;
    for (uint32_t i = 0; i < count; ++i) {
        requestedVertices += per;
        // With capacity 100 and lines (per = 2), 96 kept vertices still take one more line; at 98
        // the next is refused, because 98 + 2 is not below 100. The refused primitive is already
        // counted in requestedVertices, those after it are not.
        if (usedVertices + per >= vertexCapacity) return false;
        StoreRecords(records + per * i, per);
    }
    return true;
}

void CPrimitive3DBase::FlushStore() {
    if (!vertexBuffer || usedBytes == 0) return;
    void* out = nullptr;
    // Discarding gives up the buffer's old contents, so the whole kept copy is written each time
    // and not just what was added.
    if (gpu::failed(vertexBuffer->Lock(0, usedBytes, &out, gpu::LOCK_DISCARD))) return;
    std::memcpy(out, vertices, usedBytes);
    vertexBuffer->Unlock();
}

bool CPrimitive3DBase::DrawStore(gpu::PrimitiveType type, uint32_t primitives, const CMatrix& world) {
    // The test looks at the kept vertices, not at what was copied: the caller must have flushed
    // them and must pass a primitive count that they cover.
    if (usedVertices == 0 || !vertexBuffer) return false;
    Game3D::SelectVertexProcessing(0, 0);
    gpu::Matrix m;
    std::memcpy(m.m, world.matrix, sizeof(m.m));
    Game3D::device->SetTransform(gpu::TS_WORLD, &m);
    Game3D::device->SetFVF(fvf);
    Game3D::device->SetStreamSource(0, vertexBuffer, 0, vertexSize);
    Game3D::device->DrawPrimitive(type, 0, primitives);
    Game3D::primitive3DCount += primitives;
    return true;
}

// Mesh vertices in memory and on the device.
#include "model3d/vertex_buffer.hpp"

#include "gfx/game3d.hpp"
#include "model3d/buffer_pool.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

namespace {

// Packs the mesh's in-memory records into a device buffer and binds it with a matching
// declaration. Create does the packing and remembers the shader version and the kind. Loss
// releases only the device objects, so a reset can call Create again with the remembered values
// and the surviving records. Setting the pointer to null here lets the same member be dropped
// repeatedly.
template <class T> void drop(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

bool failed_with(const char* text, gpu::Result r) {
    LogRed(text, Game3D::GetErrorText(r));
    LogBreak();
    return false;
}

} // namespace

CVertexBuffer::CVertexBuffer(uint32_t count) {
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(MeshVertex);
    // The size is computed in 64 bits and refused past 32: at 76 bytes a record, 56512727 records
    // still fit and one more does not.
    vertices = bytes <= 0xFFFFFFFFu ? static_cast<MeshVertex*>(EngineAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    vertexCount = vertices ? count : 0; // no records that could not be had
}

CVertexBuffer::~CVertexBuffer() {
    EngineFree(vertices);
    drop(declaration);
    drop(buffer);
}

void CVertexBuffer::OnLostDevice() {
    drop(buffer);
    drop(declaration);
}

void CVertexBuffer::OnResetDevice() {
    Create(vsMajor, vsMinor, vertexKind);
}

bool CVertexBuffer::Create(uint16_t major, uint16_t minor, uint32_t kind) {
    drop(buffer);
    drop(declaration);
    // Stored before anything can fail, so OnResetDevice can repeat an attempt that failed here.
    vsMajor = major;
    vsMinor = minor;
    vertexKind = kind;
    gpu::Device* dev = Game3D::device;
    const uint32_t stride = vertex_kind_stride(kind);
    const uint64_t bytes = static_cast<uint64_t>(stride) * vertexCount;
    if (!dev || stride == 0 || bytes > 0xFFFFFFFFu)
        return failed_with("頂点バッファの生成に失敗 [ %s ]", gpu::ERR_INVALIDCALL);
    const BufferPlace place = buffer_place(major, minor);
    gpu::Result r = dev->CreateVertexBuffer(static_cast<uint32_t>(bytes), place.usage, 0, place.pool, &buffer);
    if (gpu::failed(r)) return failed_with("頂点バッファの生成に失敗 [ %s ]", r);
    void* out = nullptr;
    r = buffer->Lock(0, 0, &out, 0);
    if (gpu::failed(r)) {
        drop(buffer);
        return failed_with("頂点バッファのロックに失敗 [ %s ]", r);
    }
    vertex_kind_pack(kind, vertices, vertexCount, static_cast<uint8_t*>(out));
    buffer->Unlock();
    gpu::VertexElement elements[kVertexKindElements];
    vertex_kind_declaration(kind, elements);
    r = dev->CreateVertexDeclaration(elements, &declaration);
    if (gpu::failed(r)) {
        drop(buffer); // a buffer no declaration can read is of no use
        return failed_with("頂点シェーダ宣言の生成に失敗 [ %s ]", r);
    }
    return true;
}

void CVertexBuffer::Bind() {
    gpu::Device* dev = Game3D::device;
    if (!dev) return;
    dev->SetVertexDeclaration(declaration);
    // The stride is worked out from vertexKind again, so that field has to stay the kind the
    // buffer was packed with.
    dev->SetStreamSource(0, buffer, 0, vertex_kind_stride(vertexKind));
}

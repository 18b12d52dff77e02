// Mesh indices in memory and on the device.
#include "model3d/mesh_index.hpp"

#include <cstring>

#include "gfx/game3d.hpp"
#include "model3d/buffer_pool.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

namespace {

// Keeps a mesh's 16-bit indices in memory and a device buffer filled from them. The memory copy
// lasts as long as the object, so the buffer can be dropped at a device loss and made again by
// Create after the reset. Bind hands the current buffer to the device for the draws that follow.
void drop(gpu::IndexBuffer*& b) {
    if (b) b->Release();
    b = nullptr;
}

} // namespace

CMeshIndex::CMeshIndex(uint32_t count) {
    // Computed in 64 bits: 0x80000000 indices need 4 GiB, which would wrap to 0 in 32 bits. Such a
    // count is treated like a failed allocation and leaves indexCount at 0.
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(uint16_t);
    indices = bytes <= 0xFFFFFFFFu ? static_cast<uint16_t*>(EngineAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    indexCount = indices ? count : 0;
}

CMeshIndex::~CMeshIndex() {
    EngineFree(indices);
    drop(buffer);
}

void CMeshIndex::OnLostDevice() {
    drop(buffer);
}

void CMeshIndex::OnResetDevice() {
    Create(vsMajor, vsMinor);
}

bool CMeshIndex::Create(uint16_t major, uint16_t minor) {
    drop(buffer);
    // Stored before anything can fail, so OnResetDevice can try again with the same version even
    // after a failed Create.
    vsMajor = major;
    vsMinor = minor;
    gpu::Device* dev = Game3D::device;
    const BufferPlace place = buffer_place(major, minor);
    const gpu::Result made =
        dev ? dev->CreateIndexBuffer(indexCount * 2, gpu::USAGE_WRITEONLY, gpu::FMT_INDEX16, place.pool, &buffer)
            : gpu::ERR_INVALIDCALL;
    if (gpu::failed(made)) {
        LogRed("インデックスバッファの生成に失敗 [ %s ]", Game3D::GetErrorText(made));
        LogBreak();
        return false;
    }
    void* out = nullptr;
    const gpu::Result locked = buffer->Lock(0, 0, &out, 0);
    if (gpu::failed(locked)) {
        // An unfilled buffer must not stay behind, or Bind would hand it to the device.
        drop(buffer);
        LogRed("インデックスバッファのロックに失敗 [ %s ]", Game3D::GetErrorText(locked));
        LogBreak();
        return false;
    }
    std::memcpy(out, indices, static_cast<size_t>(indexCount) * 2);
    buffer->Unlock();
    return true;
}

void CMeshIndex::Bind() {
    if (Game3D::device) Game3D::device->SetIndices(buffer);
}

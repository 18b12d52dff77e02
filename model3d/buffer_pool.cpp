// The pool and use of mesh buffers from the device's reported abilities.
#include "model3d/buffer_pool.hpp"

#include "gfx/device_caps_layout.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"

namespace gpu = plat::gpu;

// Chooses pool and usage for a mesh's buffers from the device caps: a zero hardware flag byte, or
// a reported vertex-shader version below the requested one, means software placement, while an
// equal version stays in hardware.
BufferPlace buffer_place(uint16_t vsMajor, uint16_t vsMinor) {
    const bool hardware = Game3D::caps[OFF_CAPS_DEVCAPS_FLAGS + 1] != 0;
    const uint32_t vs = plat::rd_u32(Game3D::caps, OFF_CAPS_VS_VERSION);
    BufferPlace p{};
    p.software = !hardware || vs < gpu::shader_version(vsMajor, vsMinor);
    p.pool = p.software ? gpu::POOL_SYSTEMMEM : gpu::POOL_DEFAULT;
    p.usage = gpu::USAGE_WRITEONLY | (p.software ? gpu::USAGE_SOFTWAREPROCESSING : gpu::USAGE_DYNAMIC);
    return p;
}

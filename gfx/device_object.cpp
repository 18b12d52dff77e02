// What device objects do on the device itself: bind a texture to a stage, and name a device result.
#include <cstring>

#include "gfx/game3d.hpp"
#include "gfx/object_model.hpp"
#include "gfx/texture.hpp"

namespace gpu = plat::gpu;

gpu::Result CDeviceObject::SetTexture(uint32_t stage, CTexture* texture) const {
    if (!Game3D::device || !manager) return gpu::ERR_INVALIDCALL;
    gpu::Texture* d3d = texture ? texture->GetTexture() : nullptr;
    const gpu::Result r = Game3D::device->SetTexture(stage, d3d);
    if (d3d) d3d->Release();
    // The blitters compare with the cache before they bind: it must say what the stage now holds.
    if (stage < 4 && gpu::succeeded(r)) Game3D::stageTextures[stage] = texture;
    return r;
}

const char* CDeviceObject::GetErrorText(gpu::Result result) const {
    static char text[256];
    std::strncpy(text, Game3D::GetErrorText(result), sizeof(text) - 1);
    return text;
}

// The device as the managers hold it, and the texture and surface manager singletons made at engine start.
#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "gfx/surface.hpp"
#include "gfx/texture.hpp"

CSurfaceMgr* surface_mgr = nullptr;
CTextureMgr* texture_mgr = nullptr;

namespace {

// Counts through the device's own count; answers 0 once the device is gone.
class GameDevice : public EngineDevice {
public:
    uint32_t AddRef() override { return Game3D::device ? Game3D::device->AddRef() : 0; }
    uint32_t Release() override { return Game3D::device ? Game3D::device->Release() : 0; }
    void* GetFocusWindow() override {
        plat::gpu::CreationParameters p{};
        if (!Game3D::device || plat::gpu::failed(Game3D::device->GetCreationParameters(&p))) return nullptr;
        return p.hFocusWindow;
    }
};
GameDevice game_device;

} // namespace

EngineDevice* engine_device() {
    return &game_device;
}

bool CreateTextureMgr() {
    CTextureMgr::texelOffset = 0.0f;
    texture_mgr = new CTextureMgr(engine_device());
    return true;
}

void DeleteTextureMgr() {
    delete texture_mgr;
    texture_mgr = nullptr;
}

bool CreateSurfaceMgr() {
    surface_mgr = new CSurfaceMgr(engine_device());
    return true;
}

void DeleteSurfaceMgr() {
    delete surface_mgr;
    surface_mgr = nullptr;
}

// Showing the frame once per loop and bringing a lost device back: every holder of device resources hears of the
// loss, the device is reset, they hear of the reset in the same order, and the cached states go to the device again.
#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/line2d.hpp"
#include "gfx/line3d.hpp"
#include "gfx/point2d.hpp"
#include "gfx/point3d.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/primitive3d.hpp"
#include "gfx/sprite2d.hpp"
#include "gfx/sprite3d.hpp"
#include "gfx/surface.hpp"
#include "gfx/texture.hpp"
#include "model3d/model_tables.hpp"
#include "model3d/shader.hpp"
#include "platform/bytes.hpp"
#include "platform/clock.hpp"
#include "platform/window.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace gpu = plat::gpu;

// Presents the finished frame and brings the device back after a loss. Present reads the result of
// each presentation and calls RestoreDevice once the device says it can be reset. RestoreDevice
// makes the holders let go of their resources, resets, and lets them rebuild. broadcast reaches
// the managers and VelaShaderFx the effects in its own list, while the quad buffer, scaling effect
// and back buffer are handled in RestoreDevice itself. The viewport and state caches live through
// the loss and are replayed last.
CBaseList VelaShaderFx::list;
uint32_t Game3D::primitiveCount = 0;
uint32_t Game3D::primitive3DCount = 0;

namespace {

// The ten manager families, in the order of loss and reset, each with its lock.
struct Holder {
    // A function instead of a stored pointer, so each broadcast reads the manager global as it is
    // then, not as it was when the table was initialised.
    CDeviceObjectMgr* (*manager)();
    CCriticalSection* lock;
};
const Holder kHolders[10] = {
    {[]() -> CDeviceObjectMgr* { return texture_mgr; }, &texture_lock},
    {[]() -> CDeviceObjectMgr* { return surface_mgr; }, &surface_lock},
    {[]() -> CDeviceObjectMgr* { return sprite2D_mgr; }, &sprite2d_lock},
    {[]() -> CDeviceObjectMgr* { return sprite3D_mgr; }, &sprite3d_lock},
    {[]() -> CDeviceObjectMgr* { return primitive2D_mgr; }, &primitive2d_lock},
    {[]() -> CDeviceObjectMgr* { return primitive3D_mgr; }, &primitive3d_lock},
    {[]() -> CDeviceObjectMgr* { return line2D_mgr; }, &line2d_lock},
    {[]() -> CDeviceObjectMgr* { return line3D_mgr; }, &line3d_lock},
    {[]() -> CDeviceObjectMgr* { return point2D_mgr; }, &point2d_lock},
    {[]() -> CDeviceObjectMgr* { return point3D_mgr; }, &point3d_lock},
};

// A manager that does not exist is skipped before its lock is taken. Each lock is held for one
// call and dropped before the next family, so this loop holds no two of them together. The model
// manager comes last and gets no lock here.
void broadcast(bool lost) {
    for (const Holder& h : kHolders) {
        CDeviceObjectMgr* m = h.manager();
        if (!m) continue;
        CSectionLock guard(*h.lock);
        if (lost)
            m->OnLostDevice();
        else
            m->OnResetDevice();
    }
    if (model_mgr) {
        if (lost)
            model_mgr->OnLostDevice();
        else
            model_mgr->OnResetDevice();
    }
}

} // namespace

// The list lock is held for the whole walk. The cast is unchecked, so only CShader objects may be
// in the list, and listNext is read after the call, so a handler must not unlink or free its own
// object.
void VelaShaderFx::OnLostDevice() {
    CSectionLock guard(effect_list_lock);
    for (CBaseObject* o = list.head; o; o = o->listNext) static_cast<CShader*>(o)->OnLostDevice();
}

void VelaShaderFx::OnResetDevice() {
    CSectionLock guard(effect_list_lock);
    for (CBaseObject* o = list.head; o; o = o->listNext) static_cast<CShader*>(o)->OnResetDevice();
}

void Game3D::Present() {
    if (!device) return;
    gpu::Rect src{0, 0, disp_width, disp_height}, dst = src;
    const gpu::Rect* ps = nullptr;
    const gpu::Rect* pd = nullptr;
    // Null rectangles present the whole back buffer to the whole window; kind 3 passes the display
    // size explicitly instead.
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND) == 3) {
        ps = &src;
        pd = &dst;
    } else if (!engine_config.windowed && menu_hover) {
        // The source keeps its full height, so with disp_height 480 the 480 rows are squeezed into
        // 460 instead of being cropped.
        dst.bottom = disp_height - 20; // the menu band covers the top of the screen
        ps = &src;
        pd = &dst;
    }
    gpu::Result r = device->Present(ps, pd, nullptr, nullptr);
    // Treated as fatal, but the program is closed by a posted message, so this call still returns
    // normally to the frame loop.
    if (r == gpu::ERR_DRIVERINTERNALERROR) {
        plat::post_message(main_window, plat::kMsgClose, 0, 0);
        LogBreak();
        LogTitle("アプリケーション終了");
        LogBreak();
    } else if (r == gpu::ERR_DEVICELOST) {
        // A lost device cannot be reset yet: sleep briefly so the loop does not spin, and let the
        // next frame's Present ask again. Only ERR_DEVICENOTRESET means that a reset may be tried.
        gpu::Result t = device->TestCooperativeLevel();
        if (t == gpu::ERR_DEVICELOST)
            plat::clock_sleep(10);
        else if (t == gpu::ERR_DEVICENOTRESET)
            RestoreDevice(false);
    }
}

void Game3D::RestoreDevice(bool force) {
    if (!device) return;
    // Without force a healthy device is left alone. With force it is reset anyway, which is how a
    // changed screen size or window mode in engine_config can reach it.
    if (!force && device->TestCooperativeLevel() == gpu::OK) return;

    for (gpu::PresentParameters* p : {&presentWindowed, &presentFull}) {
        p->BackBufferWidth = static_cast<uint32_t>(engine_config.screen_width);
        p->BackBufferHeight = static_cast<uint32_t>(engine_config.screen_height);
    }
    // Reset gets a copy because Direct3D may write actual back buffer values into the structure;
    // the stored sets stay as they were.
    gpu::PresentParameters params = engine_config.windowed ? presentWindowed : presentFull;

    // Direct3D 9 refuses a reset while default-pool resources or references to the back buffer are
    // still held, so all the releasing below has to come before Reset.
    broadcast(true);
    GridMeshTable::OnLostDevice();
    if (Game::quadBuffer) {
        Game::quadBuffer->Release();
        Game::quadBuffer = nullptr;
    }
    VelaShaderFx::OnLostDevice();
    if (Game::scalingEffect) Game::scalingEffect->OnLostDevice();
    if (backBuffer) {
        backBuffer->Release();
        backBuffer = nullptr;
    }

    if (gpu::failed(device->Reset(&params))) ErrorBox(plat::BoxIcon::hand, "ERROR", "デバイスの復帰に失敗");
    // After a reset, target 0 is the back buffer again. Fetch it before RestoreDeviceStates can
    // select a texture instead. The call adds a reference, which the next loss releases above.
    device->GetRenderTarget(0, &backBuffer);

    broadcast(false);
    GridMeshTable::OnResetDevice();
    Game::RestoreVertexBuffer();
    VelaShaderFx::OnResetDevice();
    if (Game::scalingEffect) Game::scalingEffect->OnResetDevice();
    // Last, because the remembered target may be a texture that its manager must bring back first.
    RestoreDeviceStates();
}

void Game3D::ClearTarget(uint32_t color) {
    if (device) device->Clear(0, nullptr, gpu::CLEAR_TARGET, color, 1.0f, 0);
}

bool Game3D::BeginScene() {
    return device && gpu::succeeded(device->BeginScene());
}

void Game3D::EndScene() {
    if (device) device->EndScene();
}

void Game3D::SetDialogBoxMode(bool on) {
    if (device) device->SetDialogBoxMode(on ? 1 : 0);
}

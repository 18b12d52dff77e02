// Render targets and the viewport that goes with each, blit rectangles clipped to the viewport, the back buffer
// locked for direct writes or copied into a new render-target texture.
#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "gfx/texture.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/screen.hpp"

namespace gpu = plat::gpu;

// Selects what is drawn into and which part of it. SetRenderTarget switches between a texture and
// the back buffer, sets a viewport to fit and detaches the depth surface. The viewport and target
// are remembered, so that ClipRects can trim against the one and RestoreDeviceStates can reapply
// both after a reset. LockBackBuffer gives direct access to the back buffer's pixels,
// CaptureBackBuffer a copy of them.
gpu::Viewport Game3D::viewport = {};
// Null stands for the back buffer.
CTexture* Game3D::currentTarget = nullptr;
uint8_t Game3D::backBufferLocked = 0;

// Right and bottom are exclusive: 10 to 110 gives a width of 100. They must not lie below left and
// top, because the differences become unsigned. Null selects the whole configured screen.
void Game3D::SetViewport(const gpu::Rect* r) {
    if (r)
        viewport = {static_cast<uint32_t>(r->left),
                    static_cast<uint32_t>(r->top),
                    static_cast<uint32_t>(r->right - r->left),
                    static_cast<uint32_t>(r->bottom - r->top),
                    0.0f,
                    1.0f};
    else
        viewport = {0,
                    0,
                    static_cast<uint32_t>(engine_config.screen_width),
                    static_cast<uint32_t>(engine_config.screen_height),
                    0.0f,
                    1.0f};
    device->SetViewport(&viewport);
}

// Cuts dst to the viewport and src by the same share, using scales taken before any edge moves.
// With the viewport at 0, dst -10 to 90 and src 0 to 50, sx is 0.5: src starts at 5 and dst at 0.
// Source cuts are truncated to whole texels. False means nothing is left to draw, and both
// rectangles may already have been changed.
bool Game3D::ClipRects(gpu::Rect* dst, gpu::Rect* src) {
    // An empty destination has no scale to clip by.
    if (dst->right <= dst->left || dst->bottom <= dst->top) return false;
    float sx = static_cast<float>(src->right - src->left) / static_cast<float>(dst->right - dst->left);
    float sy = static_cast<float>(src->bottom - src->top) / static_cast<float>(dst->bottom - dst->top);
    // Signed copies, because a negative dst edge compared with the unsigned viewport fields would
    // count as a huge value.
    const int32_t x = static_cast<int32_t>(viewport.X), y = static_cast<int32_t>(viewport.Y);
    const int32_t right = x + static_cast<int32_t>(viewport.Width), bottom = y + static_cast<int32_t>(viewport.Height);
    if (dst->left < x) {
        src->left += static_cast<int32_t>(static_cast<float>(x - dst->left) * sx);
        dst->left = x;
    }
    if (dst->top < y) {
        src->top += static_cast<int32_t>(static_cast<float>(y - dst->top) * sy);
        dst->top = y;
    }
    if (dst->right > right) {
        src->right -= static_cast<int32_t>(static_cast<float>(dst->right - right) * sx);
        dst->right = right;
    }
    if (dst->bottom > bottom) {
        src->bottom -= static_cast<int32_t>(static_cast<float>(dst->bottom - bottom) * sy);
        dst->bottom = bottom;
    }
    return dst->left < dst->right && dst->top < dst->bottom;
}

// If the device refuses, the viewport, the depth setup and currentTarget stay unchanged. The
// viewport is set after the target because Direct3D resets it whenever target 0 changes.
bool Game3D::SetBackBufferTarget() {
    if (gpu::failed(device->SetRenderTarget(0, backBuffer))) return false;
    RestoreDepthStencil();
    gpu::Rect r{0, 0, engine_config.screen_width, engine_config.screen_height};
    SetViewport(&r);
    currentTarget = nullptr;
    return true;
}

// Detaches the depth surface instead of attaching one, and turns off depth test and writes to
// match. The result is false in every case, and the callers here ignore it.
bool Game3D::RestoreDepthStencil() {
    device->SetDepthStencilSurface(nullptr);
    SetRenderState(gpu::RS_ZENABLE, 0);
    SetRenderState(gpu::RS_ZWRITEENABLE, 0);
    return false;
}

bool Game3D::SetRenderTarget(CTexture* texture) {
    if (texture) {
        currentTarget = texture;
        if (!texture->SetRenderTarget()) return false;
        gpu::Rect r{0, 0, static_cast<int32_t>(texture->GetWidth()), static_cast<int32_t>(texture->GetHeight())};
        SetViewport(&r);
        RestoreDepthStencil();
        return true;
    }
    currentTarget = nullptr;
    if (!SetBackBufferTarget()) return false;
    // Replaces the screen-sized viewport that SetBackBufferTarget has just set with one of the
    // virtual size.
    gpu::Rect r{0, 0, virtual_width, virtual_height};
    SetViewport(&r);
    RestoreDepthStencil();
    return true;
}

// While a lock is held the call returns true without writing any output, so the caller must keep
// the pointer and pitch from the first call. Format and size are filled in even if locking then
// fails; bits and pitch only on success.
bool Game3D::LockBackBuffer(void** bits, int32_t* pitch, gpu::Format* format, uint32_t* width, uint32_t* height) {
    if (backBufferLocked) return true;
    gpu::Surface* s = nullptr;
    if (gpu::failed(device->GetBackBuffer(0, 0, gpu::BACKBUFFER_TYPE_MONO, &s))) return false;
    gpu::SurfaceDesc d{};
    s->GetDesc(&d);
    *format = d.Format;
    *width = d.Width;
    *height = d.Height;
    gpu::LockedRect lr{};
    backBufferLocked = gpu::succeeded(s->LockRect(&lr, nullptr, 0));
    if (backBufferLocked) {
        *bits = lr.pBits;
        *pitch = lr.Pitch;
    }
    // Gives back the reference from GetBackBuffer. The swap chain still owns the surface, so the
    // lock stays in force.
    s->Release();
    return backBufferLocked;
}

// The caller receives the new texture. Creation is tried with 7 and then with 12, and null comes
// back if both fail or there is no surface. A failed copy is logged and the texture still
// returned. The texture lock covers the creation and release calls, not the copy.
CTexture* Game3D::CaptureBackBuffer() {
    if (!backBuffer || !texture_mgr) return nullptr;
    gpu::SurfaceDesc d{};
    backBuffer->GetDesc(&d);
    CTexture* t;
    {
        CSectionLock guard(texture_lock);
        t = texture_mgr->CreateRenderTarget(d.Width, d.Height, 7);
    }
    if (!t) {
        CSectionLock guard(texture_lock);
        t = texture_mgr->CreateRenderTarget(d.Width, d.Height, 12);
    }
    if (!t) return nullptr;
    gpu::Surface* s = t->GetSurfaceLevel();
    if (!s) {
        CSectionLock guard(texture_lock);
        t->Release(); // of no use without its surface
        return nullptr;
    }
    // One rectangle for both sides gives a copy at the same size, so no filter is needed.
    gpu::Rect r{0, 0, static_cast<int32_t>(d.Width), static_cast<int32_t>(d.Height)};
    gpu::Result res = device->StretchRect(backBuffer, &r, s, &r, gpu::TEXF_NONE);
    if (gpu::failed(res)) {
        LogBreak();
        LogRed("test テクスチャの生成に失敗しました [ %s ]", GetErrorText(res));
        LogBreak();
    }
    s->Release();
    return t;
}

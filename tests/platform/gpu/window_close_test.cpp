// A window that goes before its device: the device gives up its OpenGL objects while it still can, and its
// resources and the device itself are released afterwards without touching OpenGL.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "gpu_fixture.hpp"
#include "platform/gpu/device_window.hpp"

namespace {

using namespace gpu_test;

class WindowClose : public DeviceTest {};

TEST_F(WindowClose, TheDeviceOutlivesItsWindow) {
    open(64, 32);
    Texture* t = texture(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu});
    ASSERT_NE(t, nullptr);
    VertexBuffer* vb = nullptr;
    ASSERT_EQ(dev_->CreateVertexBuffer(1024, USAGE_DYNAMIC | USAGE_WRITEONLY, FVF13, POOL_DEFAULT, &vb), OK);

    plat::gpu::window_closing(window_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;

    // Nothing reaches OpenGL any more, and nothing fails loudly.
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    vb->Release();
    t->Release();
}

} // namespace

// A hidden OpenGL window and a device on it (or a null device), with helpers to upload pictures and read back
// what was drawn.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gpu/device.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/pixel_format.hpp"

namespace gpu_test {

using namespace plat::gpu;

// The vertex of the 2D paths: position, rhw, colour and four UV pairs (52 bytes).
struct Vertex13 {
    float x, y, z, rhw;
    uint32_t color;
    float uv[4][2];
};
static_assert(sizeof(Vertex13) == 52);
constexpr uint32_t FVF13 = FVF_XYZRHW | FVF_DIFFUSE | fvf_tex(4);

class DeviceTest : public ::testing::Test {
protected:
    void open(uint32_t w, uint32_t h, bool null_device = false) {
        use_null_devices(null_device);
        if (!null_device) {
            // Video stays up for the whole program: unloading the GL driver between tests loses its memory.
            static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
            ASSERT_TRUE(video) << SDL_GetError();
            window_ = SDL_CreateWindow("gpu test", 0, 0, static_cast<int>(w), static_cast<int>(h),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            ASSERT_NE(window_, nullptr) << SDL_GetError();
        }
        d3d_ = create_direct3d(32);
        ASSERT_NE(d3d_, nullptr);
        PresentParameters pp{};
        pp.BackBufferWidth = w;
        pp.BackBufferHeight = h;
        pp.BackBufferFormat = FMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = SWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window_;
        pp.Windowed = 1;
        pp.Flags = PRESENTFLAG_LOCKABLE_BACKBUFFER;
        pp.PresentationInterval = PRESENT_INTERVAL_IMMEDIATE;
        params_ = pp;
        ASSERT_EQ(d3d_->CreateDevice(0, DEVTYPE_HAL, window_, CREATE_MIXED_VERTEXPROCESSING | CREATE_MULTITHREADED, &pp,
                                     &dev_),
                  OK);
    }

    void TearDown() override {
        if (dev_) {
            EXPECT_EQ(dev_->Release(), 0u) << "the test left objects alive";
        }
        if (d3d_) d3d_->Release();
        if (window_) SDL_DestroyWindow(window_);
        use_null_devices(false);
    }

    // A managed texture filled with the given ARGB pixels (rows top first).
    Texture* texture(uint32_t w, uint32_t h, const std::vector<Color>& px, Format f = FMT_A8R8G8B8,
                     Pool pool = POOL_MANAGED) {
        Texture* t = nullptr;
        EXPECT_EQ(dev_->CreateTexture(w, h, 1, 0, f, pool, &t), OK);
        if (!t) return nullptr;
        LockedRect lr{};
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), OK);
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++)
                write_pixel(f, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * format_bytes(f), px[y * w + x]);
        EXPECT_EQ(t->UnlockRect(0), OK);
        return t;
    }

    // The pixels of any render target, through a system-memory copy.
    std::vector<Color> read(Surface* rt) {
        SurfaceDesc d{};
        rt->GetDesc(&d);
        Surface* copy = nullptr;
        EXPECT_EQ(dev_->CreateOffscreenPlainSurface(d.Width, d.Height, d.Format, POOL_SYSTEMMEM, &copy), OK);
        EXPECT_EQ(dev_->GetRenderTargetData(rt, copy), OK);
        std::vector<Color> out(static_cast<size_t>(d.Width) * d.Height);
        LockedRect lr{};
        EXPECT_EQ(copy->LockRect(&lr, nullptr, LOCK_READONLY), OK);
        for (uint32_t y = 0; y < d.Height; y++)
            for (uint32_t x = 0; x < d.Width; x++)
                out[y * d.Width + x] =
                    read_pixel(d.Format, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * format_bytes(d.Format));
        copy->UnlockRect();
        copy->Release();
        return out;
    }

    std::vector<Color> read_back_buffer() {
        Surface* bb = nullptr;
        EXPECT_EQ(dev_->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb), OK);
        auto px = read(bb);
        bb->Release();
        return px;
    }

    // A quad from (x0, y0) to (x1, y1) in pixels with UVs 0..1, drawn as a fan of two triangles.
    static void quad(Vertex13 v[4], float x0, float y0, float x1, float y1, Color c) {
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1}, us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; i++) {
            v[i] = Vertex13{xs[i], ys[i], 0.0f, 1.0f, c, {}};
            for (auto& uv : v[i].uv) uv[0] = us[i], uv[1] = vs[i];
        }
    }

    void draw_quad(float x0, float y0, float x1, float y1, Color c) {
        Vertex13 v[4];
        quad(v, x0, y0, x1, y1, c);
        ASSERT_EQ(dev_->SetFVF(FVF13), OK);
        ASSERT_EQ(dev_->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(Vertex13)), OK);
    }

    // The 2D states the engine sets up: no lighting, no culling, blending on, stage 0 texture x diffuse.
    void states_2d() {
        dev_->SetRenderState(RS_LIGHTING, 0);
        dev_->SetRenderState(RS_CULLMODE, CULL_NONE);
        dev_->SetRenderState(RS_ALPHABLENDENABLE, 1);
        dev_->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
        dev_->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    }

    SDL_Window* window_ = nullptr;
    Direct3D* d3d_ = nullptr;
    Device* dev_ = nullptr;
    PresentParameters params_{};
};

inline Color argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline uint32_t ch(Color c, int shift) {
    return (c >> shift) & 255;
}

} // namespace gpu_test

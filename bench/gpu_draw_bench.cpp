// The per-frame draw path: many small textured quads drawn one by one from user memory, as the sprite pool does,
// on the OpenGL device (headless under SDL_VIDEODRIVER=offscreen) and on the null device.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/gpu/device.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

using namespace plat::gpu;

struct Vertex13 {
    float x, y, z, rhw;
    uint32_t color;
    float uv[4][2];
};

struct Scene {
    SDL_Window* window = nullptr;
    Direct3D* d3d = nullptr;
    Device* dev = nullptr;
    Texture* tex[2] = {};

    explicit Scene(bool null_device) {
        use_null_devices(null_device);
        if (!null_device) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            SDL_GL_LoadLibrary(nullptr);
            window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        }
        d3d = create_direct3d(32);
        PresentParameters pp{};
        pp.BackBufferWidth = 1280;
        pp.BackBufferHeight = 720;
        pp.BackBufferFormat = FMT_X8R8G8B8;
        pp.hDeviceWindow = window;
        pp.Windowed = 1;
        pp.PresentationInterval = PRESENT_INTERVAL_IMMEDIATE;
        if (d3d->CreateDevice(0, DEVTYPE_HAL, window, CREATE_MIXED_VERTEXPROCESSING, &pp, &dev) != OK) return;
        for (auto& t : tex) {
            dev->CreateTexture(64, 64, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &t);
            LockedRect lr{};
            t->LockRect(0, &lr, nullptr, 0);
            for (int i = 0; i < 64 * 64; i++)
                static_cast<uint32_t*>(lr.pBits)[i] = 0x80000000u | (i * 2654435761u >> 8);
            t->UnlockRect(0);
        }
        dev->SetRenderState(RS_LIGHTING, 0);
        dev->SetRenderState(RS_CULLMODE, CULL_NONE);
        dev->SetRenderState(RS_ALPHABLENDENABLE, 1);
        dev->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        dev->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        dev->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        dev->SetFVF(FVF_XYZRHW | FVF_DIFFUSE | fvf_tex(4));
    }
    ~Scene() {
        for (auto& t : tex)
            if (t) t->Release();
        if (dev) dev->Release();
        if (d3d) d3d->Release();
        if (window) SDL_DestroyWindow(window);
        use_null_devices(false);
    }

    // One frame of n 32x32 sprites, alternating between two textures as unsorted sprites do.
    void frame(int n) {
        dev->BeginScene();
        dev->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        Vertex13 v[4] = {};
        for (int i = 0; i < n; i++) {
            float x = static_cast<float>((i * 37) % 1248) - 0.5f, y = static_cast<float>((i * 53) % 688) - 0.5f;
            const float xs[4] = {x, x + 32, x + 32, x}, ys[4] = {y, y, y + 32, y + 32}, us[4] = {0, 1, 1, 0},
                        vs[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; k++) {
                v[k] = {xs[k], ys[k], 0.0f, 1.0f, 0xFFFFFFFFu, {}};
                v[k].uv[0][0] = us[k], v[k].uv[0][1] = vs[k];
            }
            dev->SetTexture(0, tex[(i / 8) % 2]);
            dev->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(Vertex13));
        }
        dev->SetTexture(0, nullptr);
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }
};

void BM_GlFrameOfSprites(benchmark::State& state) {
    Scene s(false);
    if (!s.dev) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state) s.frame(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GlFrameOfSprites)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NullFrameOfSprites(benchmark::State& state) {
    Scene s(true);
    for (auto _ : state) {
        s.frame(static_cast<int>(state.range(0)));
        as_null_device(s.dev)->clear_draws();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NullFrameOfSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

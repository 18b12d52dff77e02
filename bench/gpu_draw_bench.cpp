// The per-frame draw path: many small textured quads drawn one by one, as the sprite pool does (each refilled into
// one small dynamic buffer), on the OpenGL device (headless under SDL_VIDEODRIVER=offscreen) and on the null
// device. The floor: the same quads drawn from one prepared buffer in one call (BM_GlFrameOneCall).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/gpu/device.hpp"
#include "platform/gpu/device_test.hpp"
#include "platform/gpu/null_device.hpp"

namespace gpu_draw_bench {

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
    VertexBuffer* quad_vb = nullptr;
    VertexBuffer* list_vb = nullptr;

    explicit Scene(bool null_device, int width = 1280, int height = 720) {
        use_null_devices(null_device);
        if (!null_device) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            SDL_GL_LoadLibrary(nullptr);
            window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        }
        d3d = create_direct3d(32);
        PresentParameters pp{};
        pp.BackBufferWidth = static_cast<uint32_t>(width);
        pp.BackBufferHeight = static_cast<uint32_t>(height);
        pp.BackBufferFormat = FMT_X8R8G8B8;
        pp.hDeviceWindow = window;
        pp.Windowed = 1;
        pp.PresentationInterval = PRESENT_INTERVAL_IMMEDIATE;
        if (d3d->CreateDevice(0, DEVTYPE_HAL, window, CREATE_MIXED_VERTEXPROCESSING, &pp, &dev) != OK) return;
        hold_repeated_frames(dev, false); // every frame here is the same one: each is to be drawn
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
        for (VertexBuffer* vb : {quad_vb, list_vb})
            if (vb) vb->Release();
        if (dev) dev->Release();
        if (d3d) d3d->Release();
        if (window) SDL_DestroyWindow(window);
        use_null_devices(false);
    }

    static void sprite(Vertex13 v[4], int i) {
        float x = static_cast<float>((i * 37) % 1248) - 0.5f, y = static_cast<float>((i * 53) % 688) - 0.5f;
        const float xs[4] = {x, x + 32, x + 32, x}, ys[4] = {y, y, y + 32, y + 32}, us[4] = {0, 1, 1, 0},
                    vs[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; k++) {
            v[k] = {xs[k], ys[k], 0.0f, 1.0f, 0xFFFFFFFFu, {}};
            v[k].uv[0][0] = us[k], v[k].uv[0][1] = vs[k];
        }
    }

    void begin() {
        dev->BeginScene();
        dev->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    }
    void end() {
        dev->SetTexture(0, nullptr);
        dev->SetStreamSource(0, nullptr, 0, 0);
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // One frame of n 32x32 sprites from user memory, the texture changing every `run` sprites (0: never).
    void frame(int n, int run = 8) {
        begin();
        Vertex13 v[4] = {};
        for (int i = 0; i < n; i++) {
            sprite(v, i);
            dev->SetTexture(0, tex[run ? (i / run) % 2 : 0]);
            dev->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(Vertex13));
        }
        end();
    }

    // The engine's own path: every sprite is written into one four-vertex dynamic buffer and drawn from it.
    void frame_through_buffer(int n) {
        if (!quad_vb)
            dev->CreateVertexBuffer(4 * sizeof(Vertex13), USAGE_DYNAMIC | USAGE_WRITEONLY, 0, POOL_DEFAULT, &quad_vb);
        begin();
        dev->SetTexture(0, tex[0]);
        for (int i = 0; i < n; i++) {
            void* out = nullptr;
            quad_vb->Lock(0, 0, &out, LOCK_DISCARD);
            sprite(static_cast<Vertex13*>(out), i);
            quad_vb->Unlock();
            dev->SetStreamSource(0, quad_vb, 0, sizeof(Vertex13));
            dev->DrawPrimitive(PT_TRIANGLEFAN, 0, 2);
        }
        end();
    }

    // The same n quads as one triangle list, prepared once in one buffer and drawn in one call.
    void frame_one_call(int n) {
        if (!list_vb) {
            dev->CreateVertexBuffer(static_cast<uint32_t>(n) * 6 * sizeof(Vertex13), USAGE_WRITEONLY, 0, POOL_MANAGED,
                                    &list_vb);
            void* out = nullptr;
            list_vb->Lock(0, 0, &out, 0);
            auto* v = static_cast<Vertex13*>(out);
            for (int i = 0; i < n; i++, v += 6) {
                Vertex13 q[4];
                sprite(q, i);
                v[0] = q[0], v[1] = q[1], v[2] = q[2], v[3] = q[0], v[4] = q[2], v[5] = q[3];
            }
            list_vb->Unlock();
        }
        begin();
        dev->SetTexture(0, tex[0]);
        dev->SetStreamSource(0, list_vb, 0, sizeof(Vertex13));
        dev->DrawPrimitive(PT_TRIANGLELIST, 0, static_cast<uint32_t>(n) * 2);
        end();
    }
};

template <class Draw> void gl_frames(benchmark::State& state, Draw draw) {
    Scene s(false);
    if (!s.dev) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state) draw(s, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Sprites of one sheet, as the engine draws them: each through the small dynamic buffer.
void BM_GlFrameOfSprites(benchmark::State& state) {
    gl_frames(state, [](Scene& s, int n) { s.frame_through_buffer(n); });
}
BENCHMARK(BM_GlFrameOfSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same with every draw sent to the driver on its own, as before draws were gathered.
void BM_GlFrameOfSpritesOneByOne(benchmark::State& state) {
    gl_frames(state, [](Scene& s, int n) {
        gather_draws(s.dev, false);
        s.frame_through_buffer(n);
    });
}
BENCHMARK(BM_GlFrameOfSpritesOneByOne)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GlFrameOneCall(benchmark::State& state) {
    gl_frames(state, [](Scene& s, int n) { s.frame_one_call(n); });
}
BENCHMARK(BM_GlFrameOneCall)->Arg(1000)->Unit(benchmark::kMillisecond);

// Unsorted sprites of two sheets, changing every eight, from user memory.
void BM_GlFrameOfTwoSheets(benchmark::State& state) {
    gl_frames(state, [](Scene& s, int n) { s.frame(n); });
}
BENCHMARK(BM_GlFrameOfTwoSheets)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NullFrameOfSprites(benchmark::State& state) {
    Scene s(true);
    for (auto _ : state) {
        s.frame(static_cast<int>(state.range(0)));
        as_null_device(s.dev)->clear_draws();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NullFrameOfSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace gpu_draw_bench

namespace gpu_draw_bench {

// The scaled window's frame at 1920 x 1080: the back buffer is copied into a new 2048 x 2048 target and drawn
// back over itself one and a half times as large (the 1280 x 720 picture filling the window), then shown.
void BM_GlStretchFrame(benchmark::State& state) {
    Scene scene(false, 1920, 1080);
    Device* dev = scene.dev;
    if (!dev) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    bool whole_path = state.range(0) != 0; // else only the clear and the present, the path's floor
    Surface* bb = nullptr;
    dev->GetBackBuffer(0, 0, BACKBUFFER_TYPE_MONO, &bb);
    dev->SetRenderState(RS_CULLMODE, CULL_NONE);
    dev->SetRenderState(RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    dev->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    dev->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
    dev->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
    dev->SetFVF(FVF_XYZRHW | FVF_DIFFUSE | fvf_tex(4));
    for (auto _ : state) {
        dev->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        dev->BeginScene();
        Texture* copy = nullptr;
        if (whole_path) dev->CreateTexture(2048, 2048, 1, USAGE_RENDERTARGET, FMT_X8R8G8B8, POOL_DEFAULT, &copy);
        Surface* s = nullptr;
        if (copy) copy->GetSurfaceLevel(0, &s);
        Rect r{0, 0, 1920, 1080};
        if (s) dev->StretchRect(bb, &r, s, &r, TEXF_NONE);
        if (s) s->Release();
        Vertex13 v[4] = {};
        const float xs[4] = {-0.5f, 3071.5f, 3071.5f, -0.5f}, ys[4] = {-0.5f, -0.5f, 3071.5f, 3071.5f},
                    us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; k++) {
            v[k] = {xs[k], ys[k], 0.0f, 1.0f, 0xFFFFFFFFu, {}};
            v[k].uv[0][0] = us[k], v[k].uv[0][1] = vs[k];
        }
        dev->SetTexture(0, copy);
        if (copy) dev->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, v, sizeof(Vertex13));
        dev->SetTexture(0, nullptr);
        if (copy) copy->Release();
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }
    bb->Release();
}
BENCHMARK(BM_GlStretchFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace gpu_draw_bench

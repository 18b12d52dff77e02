// The drawing device the engine is written against: an adapter object that answers the survey from fixed tables,
// and a device with the classic fixed-function interface (states, textures and surfaces in pools, locks, dynamic
// vertex buffers, pre-transformed vertices, render targets, Present, loss and Reset). Two devices stand behind it:
// the OpenGL one (gl_device.cpp) and a null one that keeps pixels in memory and records draws (null_device.hpp).
//
// In short: create_direct3d(32) gives the adapter object; CreateDevice on an SDL_Window* made with
// SDL_WINDOW_OPENGL gives the device (OpenGL 3.3 core context, back buffer of the given size); textures come from
// CreateTexture (power-of-two sizes, one level) and are filled by LockRect/UnlockRect or image_file.hpp; a frame is
// BeginScene, Clear, states, SetTexture, SetFVF, DrawPrimitive(UP), EndScene, Present. Every object is counted:
// Release what you create or get. Results and values keep the classic device's numbering (gpu_types.hpp).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/gpu/gpu_types.hpp"
#include "platform/zeroed_bytes.hpp"

namespace plat::gpu {

class Device;
class Effect;
class Texture;

template <class T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(plat::zeroed_bytes(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { plat::free_zeroed_bytes(p, n * sizeof(T)); }
    template <class U> void construct(U*) {} // the zeros stand
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    bool operator==(const ZeroedAllocator&) const { return true; }
};
using PixelBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;
// Pictures as colour words: a decoder writes each word, and a zero fill ahead of it would only cost time.
using PixelWords = std::vector<Color, ZeroedAllocator<Color>>;

// Counted objects: every object starts with one reference; Release at zero destroys it.
class Unknown {
public:
    virtual uint32_t AddRef() { return ++refs_; }
    virtual uint32_t Release();
    uint32_t ref_count() const { return refs_; }

protected:
    Unknown() = default;
    virtual ~Unknown() = default;
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;
    uint32_t refs_ = 1;
};

// Where a surface's pixels live: in memory only, on the GPU only (memory is a scratch copy for locks), or in
// memory with a GPU copy refreshed at unlock (the managed pool). A surface on the GPU lets go of its memory once a
// picture file is loaded into it; the next lock fetches the pixels back.
enum class Home : uint8_t { Memory, Gpu, Both };

class Surface : public Unknown {
public:
    uint32_t AddRef() override;
    uint32_t Release() override;
    Result GetDesc(SurfaceDesc* out) const;
    Result LockRect(LockedRect* out, const Rect* rect, uint32_t flags);
    Result UnlockRect();
    Result GetDevice(Device** out);
    // There is no drawing-context layer over surfaces: the answer is ERR_NOTAVAILABLE and no context.
    Result GetDC(void** dc);
    Result ReleaseDC(void* dc);

    // --- the layer's own ---
    Surface(Device* dev, Texture* container, const SurfaceDesc& desc, bool lockable);
    ~Surface() override;
    uint32_t pitch() const;
    uint8_t* ensure_mem();
    bool holds_pixels() const { return home == Home::Memory || (home == Home::Both && !mem.empty()); }
    void let_go_of_pixels(); // on the GPU only: its copy is the surface's picture
    Device* device;          // null once the device is gone
    Texture* container;      // the texture of a texture level, else null
    SurfaceDesc desc;
    bool lockable; // plain locks are allowed
    bool back_buffer = false;
    Home home = Home::Memory;
    PixelBytes mem; // width x height pixels, rows top first, pitch() bytes each
    uint32_t gl_tex = 0, gl_fbo = 0;
    bool locked = false;
    Rect lock_rect{};
    uint32_t lock_flags = 0;
};

class Texture : public Unknown {
public:
    uint32_t GetLevelCount() const { return 1; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* out) const;
    Result GetSurfaceLevel(uint32_t level, Surface** out);
    Result LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);
    Result AddDirtyRect(const Rect* rect);
    Result GetDevice(Device** out);

    // --- the layer's own ---
    Texture(Device* dev, const SurfaceDesc& desc);
    ~Texture() override;
    Surface* level0;
};

class VertexBuffer : public Unknown {
public:
    Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags);
    Result Unlock();
    Result GetDesc(VertexBufferDesc* out) const;
    Result GetDevice(Device** out);

    // --- the layer's own ---
    VertexBuffer(Device* dev, const VertexBufferDesc& desc);
    ~VertexBuffer() override;
    Device* device;
    VertexBufferDesc desc;
    std::vector<uint8_t> mem;
    uint32_t gl_buf = 0;
    uint32_t gl_stale_from = 0, gl_stale_to = 0; // bytes changed since the driver's copy was last refreshed
    bool locked = false;
    uint32_t lock_offset = 0, lock_size = 0, lock_flags = 0;
};

// 16- or 32-bit indices in memory; an indexed draw sends the ones it reads.
class IndexBuffer : public Unknown {
public:
    Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags);
    Result Unlock();

    // --- the layer's own ---
    IndexBuffer(Device* dev, uint32_t length, uint32_t usage, Format format, Pool pool);
    ~IndexBuffer() override;
    Device* device;
    uint32_t usage;
    Format format;
    Pool pool;
    std::vector<uint8_t> mem;
    bool locked = false;
};

// The members of a vertex as a list of elements.
class VertexDeclaration : public Unknown {
public:
    std::vector<VertexElement> elements; // without the end marker
};

// The vertex layout an FVF code describes.
struct VertexLayout {
    bool valid = false;
    bool rhw = false; // pre-transformed: x, y in render-target pixels
    uint32_t stride = 0;
    int32_t diffuse = -1, specular = -1; // byte offsets, -1 when absent
    uint32_t tex_count = 0;
    int32_t tex[8] = {};
    uint32_t tex_dims[8] = {};
};
VertexLayout vertex_layout(uint32_t fvf);
uint32_t vertex_count(PrimitiveType type, uint32_t primitives);

class Device : public Unknown {
public:
    // Resources.
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture** out, void* shared = nullptr);
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** out,
                              void* shared = nullptr);
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** out,
                             void* shared = nullptr);
    Result CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** out);
    Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool, Surface** out,
                                       void* shared = nullptr);
    Result CreateRenderTarget(uint32_t width, uint32_t height, Format format, uint32_t multisample, uint32_t quality,
                              int32_t lockable, Surface** out, void* shared = nullptr);
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multisample,
                                     uint32_t quality, int32_t discard, Surface** out, void* shared = nullptr);
    uint32_t GetAvailableTextureMem() const;
    Result GetCreationParameters(CreationParameters* out) const;
    Result GetDeviceCaps(Caps* out) const;

    // Targets.
    Result GetBackBuffer(uint32_t swap_chain, uint32_t index, BackBufferType type, Surface** out);
    Result GetRenderTarget(uint32_t index, Surface** out);
    Result SetRenderTarget(uint32_t index, Surface* target);
    Result SetDepthStencilSurface(Surface* surface);
    Result GetDepthStencilSurface(Surface** out);
    Result SetViewport(const Viewport* vp);
    Result GetViewport(Viewport* out) const;

    // States.
    Result SetRenderState(RenderState state, uint32_t value);
    Result GetRenderState(RenderState state, uint32_t* out) const;
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value);
    Result GetTextureStageState(uint32_t stage, StageState state, uint32_t* out) const;
    Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
    Result GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* out) const;
    Result SetTexture(uint32_t stage, Texture* texture);
    Result GetTexture(uint32_t stage, Texture** out);
    Result SetTransform(TransformType type, const Matrix* m);
    Result GetTransform(TransformType type, Matrix* out) const;
    Result SetFVF(uint32_t fvf);
    Result GetFVF(uint32_t* out) const;
    Result SetPixelShader(void* shader);
    Result SetVertexShader(void* shader);
    Result SetSoftwareVertexProcessing(int32_t on);
    int32_t GetSoftwareVertexProcessing() const { return software_vp_; }
    Result SetDialogBoxMode(int32_t on);
    Result SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t offset, uint32_t stride);
    // The vertex layout and the indices of indexed draws (SetFVF goes on serving the other draws).
    Result SetVertexDeclaration(VertexDeclaration* declaration);
    Result SetIndices(IndexBuffer* indices);

    // Drawing.
    Result BeginScene();
    Result EndScene();
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, Color color, float z, uint32_t stencil);
    Result DrawPrimitive(PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count);
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitive_count, const void* vertices, uint32_t stride);
    // Triangles of 16-bit indices from start_index on, each index plus base_vertex naming a vertex of stream 0 read
    // through the declaration; every index must lie within min_index .. min_index + num_vertices - 1.
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t base_vertex, uint32_t min_index, uint32_t num_vertices,
                                uint32_t start_index, uint32_t primitive_count);

    // Copies between surfaces.
    Result StretchRect(Surface* src, const Rect* src_rect, Surface* dst, const Rect* dst_rect, TextureFilter filter);
    Result GetRenderTargetData(Surface* target, Surface* dst);
    Result GetFrontBufferData(uint32_t swap_chain, Surface* dst);
    Result UpdateTexture(Texture* src, Texture* dst);
    Result UpdateSurface(Surface* src, const Rect* src_rect, Surface* dst, const Point* dst_point);

    // Showing the frame; loss and reset.
    Result Present(const Rect* src, const Rect* dst, void* window_override, const void* dirty_region);
    Result TestCooperativeLevel();
    Result Reset(PresentParameters* params);

    // --- the layer's own (resources and the test seam in device_test.hpp call these) ---
    virtual bool is_null() const { return false; }
    void resource_born(Surface* s);
    void resource_gone(Surface* s);
    void resource_born(VertexBuffer* vb);
    void resource_gone(VertexBuffer* vb);
    void resource_born(IndexBuffer* ib);
    void resource_gone(IndexBuffer* ib);
    // The n-th vertex buffer, index buffer or declaration made from now is refused (0: none is).
    void refuse_creation_at(uint32_t n) { refuse_countdown_ = n; }
    virtual Home home_of(const SurfaceDesc& desc) const = 0;
    virtual void gpu_create(Surface*) {}
    virtual void gpu_destroy(Surface*) {}
    virtual void gpu_upload(Surface*, const Rect&, const uint8_t* /*data*/, uint32_t /*pitch*/) {}
    virtual void gpu_download(Surface*, uint8_t* /*data*/, uint32_t /*pitch*/) {}
    virtual void gpu_vb_create(VertexBuffer*) {}
    virtual void gpu_vb_destroy(VertexBuffer*) {}
    virtual void gpu_vb_upload(VertexBuffer*, uint32_t /*offset*/, uint32_t /*size*/, bool /*discard*/) {}
    void simulate_loss(uint32_t polls_before_reset);
    void use_effect(const Effect* effect); // between an effect's BeginPass and EndPass
    uint32_t present_count() const { return present_count_; }
    // Render, stage and sampler state calls received, for tests of the callers' caches.
    uint32_t state_calls() const { return state_calls_; }
    // The rectangles of the last Present (the destination all zero when none was given).
    Rect last_present_source() const { return last_present_src_; }
    Rect last_present_destination() const { return last_present_dst_; }
    const PresentParameters& present_parameters() const { return params_; }

protected:
    Device(const CreationParameters& creation, const PresentParameters& params, const Caps& caps);
    ~Device() override;
    void make_back_buffer(); // once the backend knows the window size
    void reset_states();
    void shutdown(); // first thing in a device's destructor: unbinds, frees the back buffer, orphans survivors
    void bind_target(Surface* s);

    // What each device does for real.
    virtual void on_target_changed() {}
    virtual void on_clear(const Rect& r, Color color) = 0;
    // flags: CLEAR_ZBUFFER and/or CLEAR_STENCIL; only called while a depth surface is set.
    virtual void on_clear_depth(const Rect& /*r*/, uint32_t /*flags*/, float /*z*/, uint32_t /*stencil*/) {}
    virtual void on_draw(PrimitiveType type, uint32_t vertices, const uint8_t* data, VertexBuffer* vb,
                         uint32_t byte_offset, uint32_t stride) = 0;
    // An indexed draw that passed the checks: the stream, the declaration and the indices are set.
    virtual void on_draw_indexed(PrimitiveType type, int32_t base_vertex, uint32_t min_index, uint32_t num_vertices,
                                 uint32_t start_index, uint32_t index_count) = 0;
    virtual Result on_stretch(Surface* src, const Rect& sr, Surface* dst, const Rect& dr, TextureFilter f) = 0;
    virtual Result on_present(const Rect& src, const Rect* dst) = 0;
    virtual bool on_reset() { return true; }
    virtual void on_states_changed() {}
    virtual void on_textures_changed() { on_states_changed(); }

    CreationParameters creation_;
    PresentParameters params_;
    Caps caps_;
    uint32_t rs_[RENDER_STATE_SLOTS] = {};
    uint32_t tss_[MAX_STAGES][STAGE_STATE_SLOTS] = {};
    uint32_t samp_[MAX_STAGES][SAMPLER_STATE_SLOTS] = {};
    Texture* textures_[MAX_STAGES] = {};
    Matrix world_{}, view_{}, projection_{};
    Viewport viewport_{};
    Surface* back_buffer_ = nullptr;
    Surface* target_ = nullptr;
    Surface* depth_ = nullptr;
    VertexBuffer* stream_ = nullptr;
    uint32_t stream_offset_ = 0, stream_stride_ = 0;
    uint32_t fvf_ = 0;
    VertexDeclaration* declaration_ = nullptr;
    IndexBuffer* indices_ = nullptr;
    int32_t software_vp_ = 0;
    bool in_scene_ = false;
    uint32_t lost_polls_ = 0; // polls that still answer "lost"
    bool lost_ = false;
    uint32_t present_count_ = 0;
    uint32_t state_calls_ = 0;
    Rect last_present_src_{}, last_present_dst_{};
    int32_t default_pool_live_ = 0;
    uint64_t video_bytes_ = 0;
    const Effect* effect_ = nullptr;
    std::vector<Surface*> surfaces_;
    std::vector<VertexBuffer*> buffers_;
    std::vector<IndexBuffer*> index_buffers_;
    uint32_t refuse_countdown_ = 0;
    bool creation_refused() { return refuse_countdown_ > 0 && --refuse_countdown_ == 0; }
};

// Formats a device accepts for textures (usage 0), render targets and depth buffers.
bool format_supported(uint32_t usage, Format f);

// The adapter object: the survey answers come from fixed tables, so they are ready before any window exists.
class Direct3D : public Unknown {
public:
    uint32_t GetAdapterCount() const { return 1; }
    Result GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* out) const;
    uint32_t GetAdapterModeCount(uint32_t adapter, Format format) const;
    Result EnumAdapterModes(uint32_t adapter, Format format, uint32_t mode, DisplayMode* out) const;
    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) const;
    Result CheckDeviceFormat(uint32_t adapter, DevType type, Format adapter_format, uint32_t usage, ResourceType rtype,
                             Format check) const;
    Result GetDeviceCaps(uint32_t adapter, DevType type, Caps* out) const;
    // focus_window / params->hDeviceWindow: an SDL_Window* made with SDL_WINDOW_OPENGL (unused by the null device).
    Result CreateDevice(uint32_t adapter, DevType type, void* focus_window, uint32_t behaviour,
                        PresentParameters* params, Device** out);

    explicit Direct3D(bool null_devices) : null_devices_(null_devices) {}

private:
    bool null_devices_;
};

// Made with the version number the engine passes (32); null for any other. Devices it creates are OpenGL ones,
// or null ones while use_null_devices (device_test.hpp) is on.
Direct3D* create_direct3d(uint32_t sdk_version);

} // namespace plat::gpu

// The device's bookkeeping shared by the OpenGL and the null device: state storage with the classic defaults,
// resource creation rules, target and viewport rules, copies between surfaces, loss and Reset.
#include <algorithm>
#include <cstring>

#include "platform/gpu/device.hpp"
#include "platform/gpu/pixel_format.hpp"
#include "platform/gpu/state_defaults.hpp"

namespace plat::gpu {

namespace {

// A power of two has a single bit set, so clearing its lowest bit leaves nothing: 64 & 63 is 0,
// while 96 & 95 is 64. Zero is refused separately because 0 & anything is also 0.
bool is_pow2(uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}

Rect whole(const Surface* s) {
    return {0, 0, static_cast<int32_t>(s->desc.Width), static_cast<int32_t>(s->desc.Height)};
}

// Edges are half-open, so a right edge equal to the width still fits: 0..256 is inside a surface
// 256 wide. Empty and inverted rectangles fail too, which lets callers compute sizes from an
// accepted rectangle without a sign check.
bool inside(const Rect& r, const Surface* s) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= static_cast<int32_t>(s->desc.Width) && r.bottom <= static_cast<int32_t>(s->desc.Height);
}

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Matrix identity() {
    Matrix m{};
    for (int i = 0; i < 4; i++) m.m[i][i] = 1.0f;
    return m;
}

// Computed from the description both when a surface is registered and when it goes, so Format,
// Width, Height and Pool must not change in between or video_bytes_ drifts.
uint64_t surface_bytes(const Surface* s) {
    return static_cast<uint64_t>(s->desc.Width) * s->desc.Height * format_bytes(s->desc.Format);
}

// Points a counted slot at another object, taking the new reference before dropping the old one.
// In the other order, storing the object already held could destroy it when the slot has the last
// reference. Null on either side is allowed, so holding nullptr is how a slot is emptied.
template <typename T> void hold(T*& slot, T* next) {
    if (next) next->AddRef();
    if (slot) slot->Release();
    slot = next;
}

} // namespace

// Only stores the settings. The derived device must call make_back_buffer and then reset_states
// before use, since methods such as GetBackBuffer and Present dereference back_buffer_ without a
// test.
Device::Device(const CreationParameters& creation, const PresentParameters& params, const Caps& caps)
    : creation_(creation), params_(params), caps_(caps) {}

// Releases nothing itself. By the time this runs the derived part is gone and its gpu_* overrides
// can no longer be reached, which is why the derived destructor has to call shutdown first.
Device::~Device() = default;

void Device::shutdown() {
    for (auto& t : textures_) hold<Texture>(t, nullptr);
    hold<VertexBuffer>(stream_, nullptr);
    hold<VertexDeclaration>(declaration_, nullptr);
    hold<IndexBuffer>(indices_, nullptr);
    hold<Surface>(depth_, nullptr);
    // Must come while back_buffer_ is still set: bind_target compares the old target with it to
    // decide whether there is a reference to release.
    bind_target(nullptr);
    if (back_buffer_) {
        gpu_destroy(back_buffer_);
        back_buffer_->device = nullptr;
        back_buffer_->Release();
        back_buffer_ = nullptr;
    }
    // Objects the owner never released outlive the device as empty shells.
    for (Surface* s : surfaces_) {
        // The GPU side is freed while the surface still points at its device; after that the null
        // pointer marks it as an orphan.
        gpu_destroy(s);
        s->device = nullptr;
    }
    for (VertexBuffer* vb : buffers_) {
        gpu_vb_destroy(vb);
        vb->device = nullptr;
    }
    // Index buffers have no GPU hook to call, as their data stays in memory and is handed over
    // with each indexed draw.
    for (IndexBuffer* ib : index_buffers_) ib->device = nullptr;
    surfaces_.clear();
    buffers_.clear();
    index_buffers_.clear();
}

// Registers a surface for shutdown and counts it twice over: default-pool objects block Reset, and
// default and managed ones use up the video memory budget. Every call needs one matching
// resource_gone, or Reset keeps failing and the budget stays too low.
void Device::resource_born(Surface* s) {
    surfaces_.push_back(s);
    if (s->desc.Pool == POOL_DEFAULT) default_pool_live_++;
    if (s->desc.Pool == POOL_DEFAULT || s->desc.Pool == POOL_MANAGED) video_bytes_ += surface_bytes(s);
}
void Device::resource_gone(Surface* s) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), s), surfaces_.end());
    if (s->desc.Pool == POOL_DEFAULT) default_pool_live_--;
    if (s->desc.Pool == POOL_DEFAULT || s->desc.Pool == POOL_MANAGED) video_bytes_ -= surface_bytes(s);
}
// Buffers count towards the objects that block Reset, but not towards video_bytes_, so they do not
// change what GetAvailableTextureMem reports.
void Device::resource_born(VertexBuffer* vb) {
    buffers_.push_back(vb);
    if (vb->desc.Pool == POOL_DEFAULT) default_pool_live_++;
}
void Device::resource_gone(VertexBuffer* vb) {
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), vb), buffers_.end());
    if (vb->desc.Pool == POOL_DEFAULT) default_pool_live_--;
}
void Device::resource_born(IndexBuffer* ib) {
    index_buffers_.push_back(ib);
    if (ib->pool == POOL_DEFAULT) default_pool_live_++;
}
void Device::resource_gone(IndexBuffer* ib) {
    index_buffers_.erase(std::remove(index_buffers_.begin(), index_buffers_.end(), ib), index_buffers_.end());
    if (ib->pool == POOL_DEFAULT) default_pool_live_--;
}

// The device holds a reference on its target, except on its own back buffer.
void Device::bind_target(Surface* s) {
    // The new reference is taken before the old one is dropped, so binding the current target
    // again cannot destroy it. The back buffer is left out on both sides to keep its count at 1
    // when nobody outside holds it, which Reset tests.
    if (s && s != back_buffer_) s->AddRef();
    Surface* old = target_;
    target_ = s;
    if (old && old != back_buffer_) old->Release();
}

// Creates the back buffer from params_, with X8R8G8B8 standing in for an unknown format. It is not
// passed to resource_born: as a default-pool surface it would raise default_pool_live_ and make
// every Reset fail.
void Device::make_back_buffer() {
    SurfaceDesc d{};
    d.Format = params_.BackBufferFormat == FMT_UNKNOWN ? FMT_X8R8G8B8 : params_.BackBufferFormat;
    d.Type = RTYPE_SURFACE;
    d.Usage = USAGE_RENDERTARGET;
    d.Pool = POOL_DEFAULT;
    d.Width = params_.BackBufferWidth;
    d.Height = params_.BackBufferHeight;
    back_buffer_ = new Surface(this, nullptr, d, (params_.Flags & PRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
    back_buffer_->back_buffer = true;
    gpu_create(back_buffer_);
}

// Returns states, transforms and bindings to their starting values. A back buffer must exist,
// because it becomes the target and gives the viewport its size. The hooks are called last, when
// the backend can read a complete set of states.
void Device::reset_states() {
    std::memset(rs_, 0, sizeof(rs_));
    for (const StateDefault& d : RENDER_STATE_DEFAULTS) rs_[d.state] = d.value;
    // Has to follow the table of defaults, which would otherwise overwrite it.
    if (params_.EnableAutoDepthStencil) rs_[RS_ZENABLE] = ZB_TRUE;
    for (uint32_t st = 0; st < MAX_STAGES; st++) {
        std::memset(tss_[st], 0, sizeof(tss_[st]));
        for (uint32_t s : STAGE_STATES) tss_[st][s] = stage_state_default(st, s);
        std::memset(samp_[st], 0, sizeof(samp_[st]));
        for (const StateDefault& d : SAMPLER_STATE_DEFAULTS) samp_[st][d.state] = d.value;
        hold<Texture>(textures_[st], nullptr);
    }
    world_ = view_ = projection_ = identity();
    hold<VertexBuffer>(stream_, nullptr);
    stream_offset_ = stream_stride_ = 0;
    fvf_ = 0;
    hold<VertexDeclaration>(declaration_, nullptr);
    hold<IndexBuffer>(indices_, nullptr);
    hold<Surface>(depth_, nullptr);
    bind_target(back_buffer_);
    viewport_ = {0, 0, back_buffer_->desc.Width, back_buffer_->desc.Height, 0.0f, 1.0f};
    in_scene_ = false;
    on_states_changed();
    on_target_changed();
}

// --- resources ---

Result Device::CreateTexture(uint32_t w, uint32_t h, uint32_t, uint32_t usage, Format format, Pool pool, Texture** out,
                             void*) {
    // The out pointer is tested first and then cleared, so a caller that ignores the error finds
    // null and not a stale pointer. The other Create methods do the same.
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (w == 0 || h == 0 || w > caps_.MaxTextureWidth || h > caps_.MaxTextureHeight) return ERR_INVALIDCALL;
    // A format without a byte size is refused here because sizes and pitches are worked out from
    // it.
    if (pool > POOL_SCRATCH || format_bytes(format) == 0) return ERR_INVALIDCALL;
    // Sizes must be powers of two (the device reports that restriction), except for scratch memory.
    if (pool != POOL_SCRATCH && (!is_pow2(w) || !is_pow2(h))) return ERR_INVALIDCALL;
    // Render targets exist in the default pool only, and dynamic textures cannot be managed.
    if ((usage & USAGE_RENDERTARGET) && pool != POOL_DEFAULT) return ERR_INVALIDCALL;
    if ((usage & USAGE_DYNAMIC) && pool == POOL_MANAGED) return ERR_INVALIDCALL;
    // Scratch textures skip this test as they do the power-of-two rule, so they can hold formats
    // the device cannot draw with. Only the render-target bit of usage is passed on.
    if (pool != POOL_SCRATCH && !format_supported(usage & USAGE_RENDERTARGET, format)) return ERR_INVALIDCALL;
    SurfaceDesc d{format, RTYPE_SURFACE, usage, pool, 0, 0, w, h};
    *out = new Texture(this, d);
    return OK;
}

Result Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** out, void*) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (length == 0 || length > (64u << 20) || pool > POOL_SYSTEMMEM) return ERR_INVALIDCALL;
    // Asked only after the arguments pass, so invalid calls do not use up the countdown that
    // vertex buffers, index buffers and declarations share. After refuse_creation_at(2) the first
    // valid creation succeeds (2 to 1), the second is refused (1 to 0), and later ones succeed
    // again.
    if (creation_refused()) return ERR_OUTOFVIDEOMEMORY;
    VertexBufferDesc d{FMT_VERTEXDATA, RTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    *out = new VertexBuffer(this, d);
    return OK;
}

Result Device::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** out, void*) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (length == 0 || length > (64u << 20) || pool > POOL_SYSTEMMEM) return ERR_INVALIDCALL;
    if (format != FMT_INDEX16 && format != FMT_INDEX32) return ERR_INVALIDCALL;
    if (creation_refused()) return ERR_OUTOFVIDEOMEMORY;
    *out = new IndexBuffer(this, length, usage, format, pool);
    return OK;
}

Result Device::CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (!elements) return ERR_INVALIDCALL;
    if (creation_refused()) return ERR_OUTOFVIDEOMEMORY;
    auto* d = new VertexDeclaration();
    // The list must end with an element whose Stream is 0xFF; there is no other bound on the walk.
    // The marker itself is not stored, so readers use the size of the vector. The elements are
    // copied, and the caller's array may go afterwards.
    for (const VertexElement* e = elements; e->Stream != 0xFF; e++) d->elements.push_back(*e);
    *out = d;
    return OK;
}

Result Device::CreateOffscreenPlainSurface(uint32_t w, uint32_t h, Format format, Pool pool, Surface** out, void*) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    // The size limit here is a fixed 16384 and not the texture limit from the caps, and powers of
    // two are not required. The managed pool is refused.
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || pool == POOL_MANAGED || pool > POOL_SCRATCH ||
        format_bytes(format) == 0)
        return ERR_INVALIDCALL;
    // Plain surfaces can always be locked, unlike render targets, where the caller chooses, and
    // depth surfaces, which never allow plain locks.
    auto* s = new Surface(this, nullptr, {format, RTYPE_SURFACE, 0, pool, 0, 0, w, h}, true);
    resource_born(s);
    gpu_create(s);
    *out = s;
    return OK;
}

Result Device::CreateRenderTarget(uint32_t w, uint32_t h, Format format, uint32_t, uint32_t, int32_t lockable,
                                  Surface** out, void*) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (w == 0 || h == 0 || w > caps_.MaxTextureWidth || h > caps_.MaxTextureHeight ||
        !format_supported(USAGE_RENDERTARGET, format))
        return ERR_INVALIDCALL;
    // Always in the default pool, so a render target the caller still holds makes Reset fail. The
    // multisample and quality arguments are ignored.
    auto* s = new Surface(this, nullptr, {format, RTYPE_SURFACE, USAGE_RENDERTARGET, POOL_DEFAULT, 0, 0, w, h},
                          lockable != 0);
    resource_born(s);
    gpu_create(s);
    *out = s;
    return OK;
}

Result Device::CreateDepthStencilSurface(uint32_t w, uint32_t h, Format format, uint32_t, uint32_t, int32_t,
                                         Surface** out, void*) {
    if (!out) return ERR_INVALIDCALL;
    *out = nullptr;
    if (w == 0 || h == 0 || w > caps_.MaxTextureWidth || h > caps_.MaxTextureHeight ||
        !format_supported(USAGE_DEPTHSTENCIL, format))
        return ERR_INVALIDCALL;
    auto* s = new Surface(this, nullptr, {format, RTYPE_SURFACE, USAGE_DEPTHSTENCIL, POOL_DEFAULT, 0, 0, w, h}, false);
    resource_born(s);
    gpu_create(s);
    *out = s;
    return OK;
}

// A fixed budget of video memory less what the default and managed pools hold, in whole megabytes.
uint32_t Device::GetAvailableTextureMem() const {
    constexpr uint64_t budget = 512ull << 20;
    // Tested before subtracting, since the unsigned difference would wrap to a huge value once
    // more than the budget is in use.
    uint64_t left = video_bytes_ >= budget ? 0 : budget - video_bytes_;
    // Clears the low 20 bits to round down: with a single 1024-byte surface alive, the answer is
    // 511 MB, not 512.
    return static_cast<uint32_t>(left & ~((1ull << 20) - 1));
}

Result Device::GetCreationParameters(CreationParameters* out) const {
    if (!out) return ERR_INVALIDCALL;
    *out = creation_;
    return OK;
}

Result Device::GetDeviceCaps(Caps* out) const {
    if (!out) return ERR_INVALIDCALL;
    *out = caps_;
    return OK;
}

// --- targets ---

Result Device::GetBackBuffer(uint32_t swap_chain, uint32_t index, BackBufferType, Surface** out) {
    if (!out || swap_chain != 0 || index != 0) return ERR_INVALIDCALL;
    // The caller owns this reference and must release it before Reset, which refuses while the
    // back buffer's count is above 1.
    back_buffer_->AddRef();
    *out = back_buffer_;
    return OK;
}

Result Device::GetRenderTarget(uint32_t index, Surface** out) {
    if (!out || index != 0 || !target_) return ERR_INVALIDCALL;
    target_->AddRef();
    *out = target_;
    return OK;
}

Result Device::SetRenderTarget(uint32_t index, Surface* target) {
    // Comparing the device also rejects surfaces orphaned by a device that has shut down, as their
    // pointer is null.
    if (index != 0 || !target || !(target->desc.Usage & USAGE_RENDERTARGET) || target->device != this)
        return ERR_INVALIDCALL;
    bind_target(target);
    // Set before the hook runs, so the backend sees the new target and its viewport together. A
    // caller wanting a smaller viewport must set it after the target, not before.
    viewport_ = {0, 0, target->desc.Width, target->desc.Height, 0.0f, 1.0f}; // a new target takes a whole viewport
    on_target_changed();
    return OK;
}

Result Device::SetDepthStencilSurface(Surface* surface) {
    if (surface && !(surface->desc.Usage & USAGE_DEPTHSTENCIL)) return ERR_INVALIDCALL;
    // Null is accepted and leaves no depth surface, after which Clear with depth or stencil flags
    // is an error.
    hold<Surface>(depth_, surface);
    on_target_changed(); // the depth surface goes with the target it is drawn to
    return OK;
}

Result Device::GetDepthStencilSurface(Surface** out) {
    if (!out) return ERR_INVALIDCALL;
    *out = depth_;
    if (!depth_) return ERR_NOTFOUND;
    depth_->AddRef();
    return OK;
}

// The viewport is kept as given; drawing and clearing are limited to its part inside the target.
Result Device::SetViewport(const Viewport* vp) {
    if (!vp) return ERR_INVALIDCALL;
    viewport_ = *vp;
    on_target_changed();
    return OK;
}

Result Device::GetViewport(Viewport* out) const {
    if (!out) return ERR_INVALIDCALL;
    *out = viewport_;
    return OK;
}

// --- states ---

Result Device::SetRenderState(RenderState state, uint32_t value) {
    if (state >= RENDER_STATE_SLOTS) return ERR_INVALIDCALL;
    // Counted before the comparison, so redundant calls show up in state_calls() as well, although
    // they never reach the backend. Calls with an index out of range are not counted.
    state_calls_++;
    if (rs_[state] == value) return OK; // nothing for the device to redo
    rs_[state] = value;
    on_states_changed();
    return OK;
}

Result Device::GetRenderState(RenderState state, uint32_t* out) const {
    if (!out || state >= RENDER_STATE_SLOTS) return ERR_INVALIDCALL;
    *out = rs_[state];
    return OK;
}

Result Device::SetTextureStageState(uint32_t stage, StageState state, uint32_t value) {
    if (stage >= MAX_STAGES || state >= STAGE_STATE_SLOTS) return ERR_INVALIDCALL;
    state_calls_++;
    if (tss_[stage][state] == value) return OK;
    tss_[stage][state] = value;
    on_states_changed();
    return OK;
}

Result Device::GetTextureStageState(uint32_t stage, StageState state, uint32_t* out) const {
    if (!out || stage >= MAX_STAGES || state >= STAGE_STATE_SLOTS) return ERR_INVALIDCALL;
    *out = tss_[stage][state];
    return OK;
}

Result Device::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    if (sampler >= MAX_STAGES || state >= SAMPLER_STATE_SLOTS) return ERR_INVALIDCALL;
    state_calls_++;
    if (samp_[sampler][state] == value) return OK;
    samp_[sampler][state] = value;
    on_states_changed();
    return OK;
}

Result Device::GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* out) const {
    if (!out || sampler >= MAX_STAGES || state >= SAMPLER_STATE_SLOTS) return ERR_INVALIDCALL;
    *out = samp_[sampler][state];
    return OK;
}

Result Device::SetTexture(uint32_t stage, Texture* texture) {
    if (stage >= MAX_STAGES) return ERR_INVALIDCALL;
    // Binding the same texture again returns before the hook, so nothing is refreshed. A change
    // goes through on_textures_changed, which falls back to on_states_changed unless the backend
    // overrides it.
    if (textures_[stage] == texture) return OK;
    hold<Texture>(textures_[stage], texture);
    on_textures_changed();
    return OK;
}

Result Device::GetTexture(uint32_t stage, Texture** out) {
    if (!out || stage >= MAX_STAGES) return ERR_INVALIDCALL;
    *out = textures_[stage];
    // An empty stage is not an error: the result is OK with a null texture, and there is nothing
    // to release.
    if (*out) (*out)->AddRef();
    return OK;
}

Result Device::SetTransform(TransformType type, const Matrix* m) {
    if (!m) return ERR_INVALIDCALL;
    Matrix* slot = type == TS_WORLD        ? &world_
                   : type == TS_VIEW       ? &view_
                   : type == TS_PROJECTION ? &projection_
                                           : nullptr;
    if (!slot) return ERR_INVALIDCALL;
    // Compares bytes, not numbers. A matrix that differs only in the sign of a zero counts as
    // changed, which costs one extra notification and nothing else.
    if (std::memcmp(slot, m, sizeof(Matrix)) == 0) return OK;
    *slot = *m;
    on_states_changed();
    return OK;
}

Result Device::GetTransform(TransformType type, Matrix* out) const {
    if (!out) return ERR_INVALIDCALL;
    switch (type) {
    case TS_WORLD:
        *out = world_;
        return OK;
    case TS_VIEW:
        *out = view_;
        return OK;
    case TS_PROJECTION:
        *out = projection_;
        return OK;
    default:
        return ERR_INVALIDCALL;
    }
}

// No hook is called and no check made: the draw methods decode fvf_ on each call, so an invalid
// code is accepted here and refused by DrawPrimitive or DrawPrimitiveUP.
Result Device::SetFVF(uint32_t fvf) {
    fvf_ = fvf;
    return OK;
}

Result Device::GetFVF(uint32_t* out) const {
    if (!out) return ERR_INVALIDCALL;
    *out = fvf_;
    return OK;
}

// Only the fixed-function pipeline exists: unbinding shaders is all there is to do.
Result Device::SetPixelShader(void* shader) {
    return shader ? ERR_INVALIDCALL : OK;
}
Result Device::SetVertexShader(void* shader) {
    return shader ? ERR_INVALIDCALL : OK;
}

Result Device::SetSoftwareVertexProcessing(int32_t on) {
    software_vp_ = on ? 1 : 0;
    return OK;
}

Result Device::SetDialogBoxMode(int32_t) {
    return OK;
}

// Only stream 0 exists. Offset and stride are stored unchecked, because whether they fit depends
// on the vertices a draw reads; the draw methods test them against the buffer size. A null buffer
// unbinds the stream.
Result Device::SetStreamSource(uint32_t stream, VertexBuffer* vb, uint32_t offset, uint32_t stride) {
    if (stream != 0) return ERR_INVALIDCALL;
    hold<VertexBuffer>(stream_, vb);
    stream_offset_ = offset;
    stream_stride_ = stride;
    return OK;
}

Result Device::SetVertexDeclaration(VertexDeclaration* declaration) {
    hold<VertexDeclaration>(declaration_, declaration);
    return OK;
}

Result Device::SetIndices(IndexBuffer* indices) {
    hold<IndexBuffer>(indices_, indices);
    return OK;
}

// --- drawing ---

Result Device::BeginScene() {
    // The flag enforces pairing only: a second BeginScene without EndScene fails, as does EndScene
    // on its own.
    if (in_scene_) return ERR_INVALIDCALL;
    in_scene_ = true;
    return OK;
}

Result Device::EndScene() {
    if (!in_scene_) return ERR_INVALIDCALL;
    in_scene_ = false;
    return OK;
}

// Clearing covers the viewport (and the given rectangles within it), never the whole target; the depth surface is
// cleared over the same area.
Result Device::Clear(uint32_t count, const Rect* rects, uint32_t flags, Color color, float z, uint32_t stencil) {
    const uint32_t depth_flags = flags & (CLEAR_ZBUFFER | CLEAR_STENCIL);
    // Comes before the test for loss, so a depth clear without a depth surface is reported even on
    // a lost device.
    if (depth_flags && !depth_) return ERR_INVALIDCALL;
    if (lost_ || !(flags & (CLEAR_TARGET | depth_flags)) || !target_) return OK;
    Rect vp{static_cast<int32_t>(viewport_.X), static_cast<int32_t>(viewport_.Y),
            static_cast<int32_t>(viewport_.X + viewport_.Width), static_cast<int32_t>(viewport_.Y + viewport_.Height)};
    // With a viewport of 200x200 at (100, 100) on a 256x256 target, the area is 100..256 both
    // ways; a given rectangle 0..150 then clears only 100..150.
    Rect area = intersect(vp, whole(target_));
    auto clear = [&](const Rect& r) {
        // Intersections that came out empty or inverted stop here and never reach the backend.
        if (r.left >= r.right || r.top >= r.bottom) return;
        if (flags & CLEAR_TARGET) on_clear(r, color);
        if (depth_flags) on_clear_depth(r, depth_flags, z, stencil);
    };
    // A null list counts as no list whatever the count says, and the whole area is cleared.
    if (count == 0 || !rects) {
        clear(area);
        return OK;
    }
    for (uint32_t i = 0; i < count; i++) clear(intersect(area, rects[i]));
    return OK;
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t start, uint32_t primitives) {
    VertexLayout l = vertex_layout(fvf_);
    uint32_t n = vertex_count(type, primitives);
    // The stride may exceed the size of the layout, with extra bytes between vertices, but not
    // fall below it. The limits of 1 << 24 bound the count and the start.
    if (!l.valid || !stream_ || n == 0 || stream_stride_ < l.stride || start > (1u << 24) || n > (1u << 24))
        return ERR_INVALIDCALL;
    uint64_t first = stream_offset_ + static_cast<uint64_t>(start) * stream_stride_;
    // The last vertex needs only its layout bytes, not a full stride. With offset 0, stride 32, a
    // layout of 28 bytes, start 2 and 3 vertices, first is 64 and the end 64 + 64 + 28 = 156, so a
    // 156-byte buffer is enough. Passing this also means first fits the 32-bit argument below.
    if (first + static_cast<uint64_t>(n - 1) * stream_stride_ + l.stride > stream_->desc.Size) return ERR_INVALIDCALL;
    // On a lost device a valid draw is dropped and still reports OK, so callers learn of the loss
    // from Present or TestCooperativeLevel. Invalid arguments have already been refused by then.
    if (lost_ || !target_) return OK;
    on_draw(type, n, nullptr, stream_, static_cast<uint32_t>(first), stream_stride_);
    return OK;
}

Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitives, const void* vertices, uint32_t stride) {
    VertexLayout l = vertex_layout(fvf_);
    uint32_t n = vertex_count(type, primitives);
    if (!l.valid || !vertices || n == 0 || stride < l.stride || n > (1u << 24)) return ERR_INVALIDCALL;
    // Drawing from user memory leaves stream 0 unbound.
    hold<VertexBuffer>(stream_, nullptr);
    // Happens even when the device is lost, but not when the call is refused above. A
    // DrawPrimitive after this needs a new SetStreamSource.
    stream_offset_ = stream_stride_ = 0;
    if (lost_ || !target_) return OK;
    on_draw(type, n, static_cast<const uint8_t*>(vertices), nullptr, 0, stride);
    return OK;
}

Result Device::DrawIndexedPrimitive(PrimitiveType type, int32_t base_vertex, uint32_t min_index, uint32_t num_vertices,
                                    uint32_t start_index, uint32_t primitives) {
    const uint32_t n = vertex_count(type, primitives);
    if (!stream_ || !declaration_ || !indices_ || indices_->format != FMT_INDEX16 || n == 0 || num_vertices == 0 ||
        stream_stride_ == 0 || n > (1u << 24) || num_vertices > (1u << 24))
        return ERR_INVALIDCALL;
    // The indices read, and every vertex they name, lie inside their buffers: nothing is read from beyond them.
    if ((static_cast<uint64_t>(start_index) + n) * 2 > indices_->mem.size()) return ERR_INVALIDCALL;
    // Signed 64-bit, since base_vertex may be negative as long as the sum is not: base -10 with
    // min_index 10 starts at vertex 0. The test below rejects a negative first before end is
    // converted to unsigned.
    const int64_t first = static_cast<int64_t>(base_vertex) + min_index;
    const int64_t end = first + num_vertices;
    if (first < 0 || stream_offset_ + static_cast<uint64_t>(end) * stream_stride_ > stream_->desc.Size)
        return ERR_INVALIDCALL;
    // Each element must read from stream 0, have a type of known size and end within the stride,
    // so that a vertex inside the buffer has all its elements inside it too.
    for (const VertexElement& e : declaration_->elements)
        if (e.Stream != 0 || decl_type_bytes(e.Type) == 0 || e.Offset + decl_type_bytes(e.Type) > stream_stride_)
            return ERR_INVALIDCALL;
    const uint8_t* at = indices_->mem.data() + static_cast<size_t>(start_index) * 2;
    for (uint32_t i = 0; i < n; i++) {
        // Indices are stored low byte first: bytes 0x34, 0x12 give 0x1234. Putting them together
        // from bytes needs no alignment.
        const uint32_t index = at[2 * i] | (at[2 * i + 1] << 8);
        // Relative to min_index and before base_vertex is added. With min_index 4 and num_vertices
        // 3, indices 4 to 6 pass and 7 is refused. The first comparison keeps the unsigned
        // subtraction from wrapping. Together with the range test above, this keeps every vertex
        // fetched inside the stream.
        if (index < min_index || index - min_index >= num_vertices) return ERR_INVALIDCALL;
    }
    if (lost_ || !target_) return OK;
    // The last argument is the number of indices, not of primitives.
    on_draw_indexed(type, base_vertex, min_index, num_vertices, start_index, n);
    return OK;
}

// --- copies ---

Result Device::StretchRect(Surface* src, const Rect* src_rect, Surface* dst, const Rect* dst_rect,
                           TextureFilter filter) {
    // A locked surface is refused on either side, as is a copy within one surface, even between
    // separate rectangles.
    if (!src || !dst || src == dst || src->locked || dst->locked || filter > TEXF_LINEAR) return ERR_INVALIDCALL;
    if (!(dst->desc.Usage & USAGE_RENDERTARGET) || src->desc.Pool != POOL_DEFAULT ||
        (src->desc.Usage & USAGE_DEPTHSTENCIL))
        return ERR_INVALIDCALL;
    Rect sr = src_rect ? *src_rect : whole(src);
    Rect dr = dst_rect ? *dst_rect : whole(dst);
    // The rectangles may differ in size, which is where the filter matters, but each must lie
    // wholly inside its surface; nothing is clipped.
    if (!inside(sr, src) || !inside(dr, dst)) return ERR_INVALIDCALL;
    if (lost_) return OK;
    return on_stretch(src, sr, dst, dr, filter);
}

Result Device::GetRenderTargetData(Surface* target, Surface* dst) {
    if (!target || !dst || !(target->desc.Usage & USAGE_RENDERTARGET) || dst->desc.Pool != POOL_SYSTEMMEM ||
        target->desc.Width != dst->desc.Width || target->desc.Height != dst->desc.Height ||
        target->desc.Format != dst->desc.Format || dst->locked)
        return ERR_INVALIDCALL;
    // Unlike draws and StretchRect, this reports the loss: the caller is about to read pixels, and
    // OK would present old contents as the picture.
    if (lost_) return ERR_DEVICELOST;
    dst->ensure_mem();
    // The source is read from wherever its current pixels are. Equal size and format were checked
    // above, so the memory can be copied whole without converting.
    if (!target->holds_pixels())
        gpu_download(target, dst->mem.data(), dst->pitch());
    else
        dst->mem = target->mem;
    return OK;
}

Result Device::GetFrontBufferData(uint32_t swap_chain, Surface* dst) {
    if (swap_chain != 0 || !dst || dst->desc.Pool != POOL_SYSTEMMEM || dst->desc.Format != FMT_A8R8G8B8 || dst->locked)
        return ERR_INVALIDCALL;
    // The picture last shown is the back buffer as it was presented; copy what fits.
    Surface* bb = back_buffer_;
    // A temporary in the back buffer's own format and pitch, so that the loop below is the same
    // for both sources.
    PixelBytes pixels(static_cast<size_t>(bb->pitch()) * bb->desc.Height);
    if (!bb->holds_pixels())
        gpu_download(bb, pixels.data(), bb->pitch());
    else
        pixels = bb->mem;
    dst->ensure_mem();
    // Only the overlap from the top left corner is written; pixels of a larger destination beyond
    // it keep their contents. Each pixel is converted, as the back buffer's format may differ from
    // A8R8G8B8.
    uint32_t w = std::min(bb->desc.Width, dst->desc.Width), h = std::min(bb->desc.Height, dst->desc.Height);
    uint32_t bpp = format_bytes(bb->desc.Format);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            write_pixel(FMT_A8R8G8B8, &dst->mem[y * dst->pitch() + x * 4],
                        read_pixel(bb->desc.Format, &pixels[y * bb->pitch() + x * bpp]));
    return OK;
}

Result Device::UpdateTexture(Texture* src, Texture* dst) {
    if (!src || !dst) return ERR_INVALIDCALL;
    Surface* s = src->level0;
    Surface* d = dst->level0;
    if (s->desc.Pool != POOL_SYSTEMMEM || d->desc.Pool != POOL_DEFAULT || s->desc.Format != d->desc.Format ||
        s->desc.Width != d->desc.Width || s->desc.Height != d->desc.Height || s->locked || d->locked)
        return ERR_INVALIDCALL;
    // Size and format match, so the whole level is copied in one go and dirty rectangles play no
    // part.
    if (d->home == Home::Memory)
        d->mem = s->mem;
    else
        gpu_upload(d, whole(d), s->mem.data(), s->pitch());
    return OK;
}

Result Device::UpdateSurface(Surface* src, const Rect* src_rect, Surface* dst, const Point* dst_point) {
    if (!src || !dst || src->desc.Pool != POOL_SYSTEMMEM || dst->desc.Pool != POOL_DEFAULT ||
        src->desc.Format != dst->desc.Format || src->locked || dst->locked)
        return ERR_INVALIDCALL;
    Rect sr = src_rect ? *src_rect : whole(src);
    Point p = dst_point ? *dst_point : Point{0, 0};
    // Takes its size from the source rectangle, so nothing is scaled: source columns 10..30 placed
    // at x 5 land in 5..25. A result reaching past the destination is refused, not clipped.
    Rect dr{p.x, p.y, p.x + (sr.right - sr.left), p.y + (sr.bottom - sr.top)};
    if (!inside(sr, src) || !inside(dr, dst)) return ERR_INVALIDCALL;
    uint32_t bpp = format_bytes(src->desc.Format);
    // Points at the top left pixel of the source rectangle. With a pitch of 256 and 4 bytes per
    // pixel, top 2 and left 10 give 512 + 40 = 552.
    const uint8_t* first = src->mem.data() + static_cast<size_t>(sr.top) * src->pitch() + sr.left * bpp;
    // Rows are copied one by one because the two surfaces may have different pitches and the
    // rectangle may be narrower than either.
    if (dst->home == Home::Memory) {
        for (int32_t y = 0; y < dr.bottom - dr.top; y++)
            std::memcpy(&dst->mem[(dr.top + y) * dst->pitch() + dr.left * bpp], first + y * src->pitch(),
                        (dr.right - dr.left) * bpp);
    } else {
        gpu_upload(dst, dr, first, src->pitch());
    }
    return OK;
}

// --- presenting, loss and reset ---

Result Device::Present(const Rect* src, const Rect* dst, void*, const void*) {
    if (lost_) return ERR_DEVICELOST;
    Rect sr = src ? *src : whole(back_buffer_);
    if (!inside(sr, back_buffer_)) return ERR_INVALIDCALL;
    // The destination need only be non-empty. That keeps the all-zero rectangle stored below free
    // to mean that none was given.
    if (dst && (dst->left >= dst->right || dst->top >= dst->bottom)) return ERR_INVALIDCALL;
    // Counted and recorded before the backend runs, so a Present that on_present fails is
    // included, while refused calls and those on a lost device are not.
    present_count_++;
    last_present_src_ = sr;
    last_present_dst_ = dst ? *dst : Rect{0, 0, 0, 0};
    return on_present(sr, dst);
}

Result Device::TestCooperativeLevel() {
    if (!lost_) return OK;
    // Polling is what moves the loss along. After simulate_loss(2), two polls answer lost, and the
    // third and later ones answer not reset until Reset succeeds.
    if (lost_polls_ > 0) {
        lost_polls_--;
        return ERR_DEVICELOST;
    }
    return ERR_DEVICENOTRESET;
}

// Only the pointer is stored, without a reference, so the effect must stay alive until it is
// replaced. The hook runs even when the same effect is set again.
void Device::use_effect(const Effect* effect) {
    effect_ = effect;
    on_states_changed();
}

void Device::simulate_loss(uint32_t polls_before_reset) {
    lost_ = true;
    lost_polls_ = polls_before_reset;
}

// Every default-pool object must be gone, and the back buffer held by nobody but the device.
Result Device::Reset(PresentParameters* params) {
    if (!params) return ERR_INVALIDCALL;
    // Reset does not count down the polls itself; the caller has to go through
    // TestCooperativeLevel until it stops answering lost.
    if (lost_ && lost_polls_ > 0) return ERR_DEVICELOST;
    // The device drops its own references before counting. An object held only by a binding is
    // destroyed here and does not block the reset.
    for (auto& t : textures_) hold<Texture>(t, nullptr);
    hold<VertexBuffer>(stream_, nullptr);
    hold<IndexBuffer>(indices_, nullptr);
    hold<Surface>(depth_, nullptr);
    bind_target(back_buffer_);
    if (default_pool_live_ > 0 || back_buffer_->ref_count() > 1) {
        // A refused reset leaves the device lost even if it was working before.
        // TestCooperativeLevel then answers not reset, and the caller can release what it still
        // holds and try again.
        lost_ = true;
        return ERR_INVALIDCALL;
    }
    // The bindings are already gone at this point, so after this refusal the caller has to set
    // them again.
    if (params->BackBufferFormat != FMT_UNKNOWN && !format_supported(USAGE_RENDERTARGET, params->BackBufferFormat))
        return ERR_INVALIDCALL;
    params_ = *params;
    // Cleared directly, as the bound back buffer has no reference from bind_target. Left in place,
    // the old pointer would no longer equal back_buffer_ when reset_states binds the new one, and
    // a destroyed surface would be released.
    target_ = nullptr;
    gpu_destroy(back_buffer_);
    back_buffer_->Release();
    back_buffer_ = nullptr;
    // Runs between the old back buffer and the new one, so changes the backend makes to params_
    // shape the new buffer and are copied back to the caller.
    if (!on_reset()) return ERR_DRIVERINTERNALERROR;
    *params = params_;
    make_back_buffer();
    reset_states();
    lost_ = false;
    return OK;
}

} // namespace plat::gpu
